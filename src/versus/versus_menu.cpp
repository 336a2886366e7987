// The versus menu (who steers each side, which music) and the battle's
// particle tunnel.
#include "versus/versus_menu.h"

#include <cmath>

#include "shell/pack_images.h"
#include "shell/scene.h"
#include "shell/shell.h"

// ---- particle tunnel ------------------------------------------------------------

void VersusTunnelBackdrop::load() {
  loadPackImages({{"VSBACK3.bmp", cellImages, 4, 4, 1, 7, 171}});
  for (TunnelParticle& p : particles) p = TunnelParticle{};
}

void VersusTunnelBackdrop::drawFrame(int32_t level) {
  const int light = level & 0xff;

  stepTunnel(particles, [&](const TunnelParticle& p, double scale, int32_t dim) {
    // Near the centre the cells fade out; the library clamps a negative weight to 0.
    SetBlendMode(1, light - dim);
    DrawGraphRotated(static_cast<int>(p.x), static_cast<int>(p.y), scale, p.angle,
                     cellImages[(p.cell - 1) & 3], 0, 0);
    SetBlendMode(0, 0);
  });
}

// ---- the menu -------------------------------------------------------------------

int versusMusicEntry() {
  return (versusMusicChoice >= 1 && versusMusicChoice <= 6) ? 3 + versusMusicChoice : 4;
}

namespace {

enum MenuState : int8_t { kFadingIn = 0, kChoosing = 1, kDecided = 2, kCancelled = 3 };

constexpr int kRowCursorX[4] = {182, 215, 182, 215};
constexpr int kRowCount = 4;

// Who steers each side (four rows) and which music the battle plays (Left and
// Right, heard through the preview on Z).
class VersusMenuScreen : public Scene {
 public:
  VersusMenuScreen();
  ~VersusMenuScreen();
  FrameEnd frame();

 private:
  bool fade();
  void fadeMusic();
  void takeInput();
  void draw();

  int musicVolume = libraryMusicVolume(bgmVolume);
  const int fadeStep = musicVolume / 31;
  int8_t row = 0;
  int8_t state = kFadingIn;
  uint8_t previewStarted = 0;
  int level = 0;

  MenuCursor cursor{182, 105};
  MenuBackdrop backdrop;
  MenuInput input;

  GraphHandle ornamentImage = 0;
  GraphHandle rowImages[5] = {};
  GraphHandle namePlateImages[4] = {};
  SoundHandle sounds[3] = {};  // cursor, decide, cancel: lines 1..3 of the sound list
};

VersusMenuScreen::VersusMenuScreen() : Scene(SceneRelease::kImagesAndSounds) {
  backdrop.load();
  loadPackImages({
      {"TWINGb.bmp", &ornamentImage},
      {"VSMODENAME.bmp", rowImages, 5, 1, 5, 231, 25},
      {"ENAME.bmp", namePlateImages, 4, 1, 4, 201, 33},
  });
  loadSoundList(1, 3, sounds);

  // The title's music goes on when it is still playing.
  playMusicEntryUnlessPlaying(0);
  versusMusicChoice = 1;
}

VersusMenuScreen::~VersusMenuScreen() {
  if (previewStarted) StopMusicPlayback();
  cursor.release();
}

FrameEnd VersusMenuScreen::frame() {
  input.update();
  SetDrawBrightness(level, level, level);
  if (fade()) takeInput();
  draw();
  return FrameEnd::kNext;
}

// Fades in and out by state; true on the frames that read input.
bool VersusMenuScreen::fade() {
  switch (state) {
    case kFadingIn:
      if (!fadeInStep(&level)) return false;
      state = kChoosing;
      return true;
    case kChoosing:
      level = 255;
      return true;
    case kDecided:
      level -= 8;
      if (level < -20) {
        currentScene = SceneNumber::VersusHumanComputer + row;
        done = true;
      }
      fadeMusic();
      return false;
    case kCancelled:
      level -= 8;
      if (level < -20) {
        currentScene = SceneNumber::Title;
        done = true;
      }
      // The title's music goes on unfaded; only a preview fades.
      if (previewStarted) fadeMusic();
      return false;
    default:
      return false;
  }
}

void VersusMenuScreen::fadeMusic() {
  musicVolume -= fadeStep;
  SetMusicVolume(musicVolume);
}

void VersusMenuScreen::takeInput() {
  if (input.cPressed()) {
    PlaySoundHandle(sounds[1], 1, 1);
    state = kDecided;
  }
  if (input.xPressed()) {
    PlaySoundHandle(sounds[2], 1, 1);
    state = kCancelled;
  }
  if (input.upPressed() && row > 0) {
    row -= 1;
    PlaySoundHandle(sounds[0], 1, 1);
  }
  if (input.downPressed() && row < kRowCount - 1) {
    row += 1;
    PlaySoundHandle(sounds[0], 1, 1);
  }
  if (input.rightPressed() && versusMusicChoice < 5) versusMusicChoice += 1;
  if (input.leftPressed() && versusMusicChoice > 1) versusMusicChoice -= 1;
  cursor.setTarget(kRowCursorX[row], 105 + 70 * row);
  if (input.zPressed()) {
    previewStarted = 1;
    playMusicEntry(versusMusicEntry());
  }
}

void VersusMenuScreen::draw() {
  drawMenuTop(backdrop, ornamentImage);
  DrawGraphAt(240, 25, namePlateImages[3], 1);
  for (int i = 0; i < kRowCount; ++i) {
    if (i != row) SetDrawBrightness(level / 3, level / 3, level / 3);
    DrawGraphAt(205, 100 + 70 * i, rowImages[i], 0);
    SetDrawBrightness(level, level, level);
  }
  cursor.update();
}

}  // namespace

void versusMenuScene() {
  VersusMenuScreen screen;
  runSceneFrames(screen);
}
