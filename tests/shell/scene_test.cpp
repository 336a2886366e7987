// The frame loop every scene runs in: how each way of ending a pass is paced,
// presented and pumped.
#include "shell/scene.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "shell/shell.h"

namespace {

// A scene that ends on its third frame, by its end flag or by what frame()
// answers. Unpaced, so every window pump is one of the loop's own.
class ThreeFrameScene : public Scene {
 public:
  static constexpr bool kPaced = false;
  ThreeFrameScene(bool byFlag, FrameEnd last)
      : Scene(SceneRelease::kNothing), byFlag_(byFlag), last_(last) {}
  FrameEnd frame() {
    ++frames;
    if (frames < 3) return FrameEnd::kNext;
    if (byFlag_) done = true;
    return byFlag_ ? FrameEnd::kNext : last_;
  }
  int frames = 0;

 private:
  bool byFlag_;
  FrameEnd last_;
};

int pumps = 0;

TEST(SceneFrames, EachWayOfEndingIsPresentedAndPumpedAsTheScenesNeedIt) {
  headless::Enable(1);
  ASSERT_EQ(InitLibrary(), 0);
  headless::SetFrameHook([](int, void*) { ++pumps; }, nullptr);
  quitRequested = 0;
  struct Case {
    const char* name;
    bool byFlag;
    FrameEnd last;
    bool escHeld;
    int frames, presents, pumps;
  } cases[] = {
      // The flag is tested after one more pump, like Esc and quitRequested.
      {"end flag", true, FrameEnd::kNext, false, 3, 3, 4},
      // Shown, then left without another pump (the title, the ship settings).
      {"last frame", false, FrameEnd::kLast, false, 3, 3, 3},
      // Never shown (the stage keeps it for its result; the logo's black frame).
      {"cut frame", false, FrameEnd::kCut, false, 3, 2, 3},
      {"Esc held", false, FrameEnd::kLast, true, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::SetKey(Key::Esc, c.escHeld);
    pumps = 0;
    const int before = headless::PresentCount();
    ThreeFrameScene scene(c.byFlag, c.last);
    runSceneFrames(scene);
    EXPECT_EQ(scene.frames, c.frames);
    EXPECT_EQ(headless::PresentCount() - before, c.presents);
    EXPECT_EQ(pumps, c.pumps);
  }
  headless::SetFrameHook(nullptr, nullptr);
  headless::ReleaseAllKeys();
  EndLibrary();
}

}  // namespace
