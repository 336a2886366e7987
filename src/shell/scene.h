// The one shape of every scene. A scene is a class derived from Scene:
//  - the Scene base releases what the scene replaces, before any member loads
//    a picture; the constructor then builds the widgets, loads the images and
//    sounds and starts the music;
//  - frame() is one pass of the frame loop up to (not including) the wait and
//    the present: it updates and draws by phase and says how the pass ends;
//  - the destructor is the leaving (music stopped or kept, pictures released).
// The scene function (titleScene, ...) builds the scene and hands it to
// runSceneFrames, which pumps the window, tests the end, paces and presents.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "shell/shell.h"

// How a pass of a scene's frame loop ends.
enum class FrameEnd : uint8_t {
  kNext,  // present; the next pass pumps the window and tests the end first
  kLast,  // present, then leave without pumping the window again
  kCut,   // leave at once: the frame just drawn is never presented
};

// What a scene releases wholesale when it opens.
enum class SceneRelease : uint8_t { kNothing, kSounds, kImagesAndSounds };

class Scene {
 public:
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The end tests of a pass, made after the window pump: the loop goes on
  // while Esc is up, quitRequested is clear and the end flag is not set.
  bool goesOn() const { return IsKeyDown(Key::Esc) == 0 && quitRequested == 0 && !done; }

  // Set once the scene has stored its successor; the loop ends at its next
  // end test, after one more window pump.
  bool done = false;

  // Every scene but the logo and the game over waits in a FrameLimiter.
  static constexpr bool kPaced = true;

 protected:
  explicit Scene(SceneRelease release) {
    if (release == SceneRelease::kImagesAndSounds) ReleaseAllGraphs();
    if (release != SceneRelease::kNothing) DeleteAllSounds();
  }
  ~Scene() = default;
};

// Runs the frame loop of a scene that has been set up. A scene may hide
// goesOn() with end tests of its own.
template <typename S>
void runSceneFrames(S& scene) {
  FrameLimiter limiter;
  while (ProcessWindowMessages() == 0 && scene.goesOn()) {
    const FrameEnd end = scene.frame();
    if (end == FrameEnd::kCut) break;
    if constexpr (S::kPaced) limiter.waitFrame();
    PresentBackBuffer();
    if (end == FrameEnd::kLast) break;
  }
}

// Music entry i for a menu that the title's music plays through: started only
// when no music plays; the saved volume is set either way.
inline void playMusicEntryUnlessPlaying(int entry) {
  if (IsMusicPlaying() == 0) {
    playMusicEntry(entry);
  } else {
    SetMusicVolume(libraryMusicVolume(bgmVolume));
  }
}
