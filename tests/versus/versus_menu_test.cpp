#include "versus/versus_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/archive.h"
#include "shell/shell.h"
#include "stage/stage_test_support.h"

namespace {

// Runs the versus menu on the placeholder data set with a per-frame script,
// and keeps what the tests look at from the call log.
class VersusMenuTest : public StageDataTest {
 protected:
  void SetUp() override {
    StageDataTest::SetUp();
    currentScene = SceneNumber::VersusMenu;
    StopMusicPlayback();
    headless::SetFrameHook(trampoline, this);
    headless::EnableLog(true);
    headless::ClearLog();
  }

  static void trampoline(int presents, void* user) {
    auto* t = static_cast<VersusMenuTest*>(user);
    const int frame = presents - t->base;  // frames of this visit
    t->collect(frame);
    if (frame > 3000) headless::RequestClose();  // a menu that never ends
    if (t->script) t->script(frame);
  }

  // One visit of the menu; the script sees frame numbers counted from its start.
  void runMenu() {
    base = headless::PresentCount();
    versusMenuScene();
    collect(-1);  // what the scene did after its last frame
  }

  void collect(int presents) {
    for (const headless::Call& c : headless::Log()) {
      if (c.op == "LoadSoundFile") {
        soundPaths[static_cast<int>(c.args[0])] = c.text;
      } else if (c.op == "PlaySoundHandle") {
        std::string path = soundPaths[static_cast<int>(c.args[0])];
        sounds.push_back(path.substr(path.find_last_of("/\\") + 1));
      } else if (c.op == "PlayMusicFile") {
        music.push_back(c.text.substr(c.text.find_last_of("/\\") + 1));
      } else if (c.op == "SetMusicVolume") {
        volumes.push_back(static_cast<int>(c.args[0]));
      } else if (c.op == "StopMusicPlayback") {
        ++stops;
      } else if (c.op == "DrawGraphAt" && c.args[0] == 205) {
        rowBrightness[(static_cast<int>(c.args[1]) - 100) / 70] = c.bright[0];
      }
    }
    if (presents == brightnessFrame) brightnessSeen = rowBrightness;
    headless::ClearLog();
  }

  // Presses a key on the given frame only (released on the next).
  static void tap(int presents, int frame, int key) {
    if (presents == frame) headless::SetKey(key, true);
    if (presents == frame + 1) headless::SetKey(key, false);
  }

  int count(const std::vector<std::string>& list, const std::string& what) const {
    int n = 0;
    for (const std::string& s : list) n += s == what;
    return n;
  }

  void resetRecords() {
    sounds.clear();
    music.clear();
    volumes.clear();
    stops = 0;
  }

  std::function<void(int)> script;
  std::map<int, std::string> soundPaths;
  std::vector<std::string> sounds;
  std::vector<std::string> music;
  std::vector<int> volumes;
  int stops = 0;
  std::map<int, int> rowBrightness;
  std::map<int, int> brightnessSeen;
  int brightnessFrame = -1;
  int base = 0;
};

constexpr int kFirstChoosingFrame = 31;  // the fade-in reads no input before

TEST_F(VersusMenuTest, EachRowStartsItsBattleAfterTheFadeOut) {
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    resetRecords();
    currentScene = SceneNumber::VersusMenu;
    const int decideFrame = kFirstChoosingFrame + 2 * row;
    script = [&](int p) {
      for (int k = 0; k < row; ++k) tap(p, kFirstChoosingFrame + 2 * k, Key::Down);
      tap(p, decideFrame, Key::C);
    };
    runMenu();
    EXPECT_EQ(currentScene, SceneNumber::VersusHumanComputer + row);
    // The deciding frame, then 35 frames of fade-out (the last one still drawn).
    EXPECT_EQ(headless::PresentCount() - base, decideFrame + 1 + 35);
    EXPECT_EQ(count(sounds, "cursor.wav"), row);
    EXPECT_EQ(count(sounds, "decide.wav"), 1);
    // The title's music fades by its step (255 / 31 = 8) in every fade-out frame.
    ASSERT_GE(volumes.size(), 36u);
    EXPECT_EQ(volumes.back(), 255 - 35 * 8);
    EXPECT_EQ(volumes[volumes.size() - 35], 247);
    EXPECT_EQ(stops, 0);  // no preview: the battle replaces the music itself
  }
}

TEST_F(VersusMenuTest, HeldDownStopsAtTheLastRowAndDimsTheOthers) {
  brightnessFrame = 60;
  script = [&](int p) {
    if (p == 0) headless::SetKey(Key::Down, true);
    tap(p, 70, Key::C);
  };
  runMenu();
  EXPECT_EQ(currentScene, SceneNumber::VersusTwoComputers);
  EXPECT_EQ(count(sounds, "cursor.wav"), 3);
  const std::map<int, int> expected = {{0, 85}, {1, 85}, {2, 85}, {3, 255}};
  EXPECT_EQ(brightnessSeen, expected);
}

TEST_F(VersusMenuTest, DecideAndDownInOneFrameStartTheRowBelow) {
  script = [&](int p) {
    if (p == kFirstChoosingFrame) {
      headless::SetKey(Key::C, true);
      headless::SetKey(Key::Down, true);
      headless::SetKey(Key::Up, false);
    }
  };
  runMenu();
  EXPECT_EQ(currentScene, SceneNumber::VersusComputerHuman);
}

TEST_F(VersusMenuTest, UpAtTheTopRowAndDecideWithCancelBothCancel) {
  script = [&](int p) {
    tap(p, kFirstChoosingFrame, Key::Up);
    if (p == kFirstChoosingFrame + 3) {
      headless::SetKey(Key::C, true);
      headless::SetKey(Key::X, true);
    }
  };
  runMenu();
  EXPECT_EQ(currentScene, SceneNumber::Title);
  EXPECT_EQ(count(sounds, "cursor.wav"), 0);
  EXPECT_EQ(count(sounds, "decide.wav"), 1);
  EXPECT_EQ(count(sounds, "cancel.wav"), 1);
}

TEST_F(VersusMenuTest, CancelWithoutPreviewLeavesTheTitleMusicAlone) {
  script = [&](int p) { tap(p, 40, Key::X); };
  runMenu();
  EXPECT_EQ(currentScene, SceneNumber::Title);
  // Nothing was playing, so the menu started the title's music at full volume.
  EXPECT_EQ(music, std::vector<std::string>{"title.ogg"});
  EXPECT_EQ(volumes, std::vector<int>{255});
  EXPECT_EQ(stops, 0);

  // Opened again while it still plays: it goes on, not restarted.
  resetRecords();
  runMenu();
  EXPECT_TRUE(music.empty());
}

TEST_F(VersusMenuTest, MusicChoiceStaysInRangeAndPreviewFadesOnCancel) {
  script = [&](int p) {
    for (int k = 0; k < 6; ++k) tap(p, kFirstChoosingFrame + 2 * k, Key::Right);
    tap(p, 50, Key::Z);  // choice 5
    for (int k = 0; k < 6; ++k) tap(p, 60 + 2 * k, Key::Left);
    tap(p, 80, Key::Z);  // choice 1, twice: restarts each time
    tap(p, 82, Key::Z);
    tap(p, 90, Key::X);
  };
  runMenu();
  EXPECT_EQ(currentScene, SceneNumber::Title);
  EXPECT_EQ(versusMusicChoice, 1);
  const std::vector<std::string> expected = {"title.ogg", "stage5.ogg", "stage1.ogg",
                                             "stage1.ogg"};
  EXPECT_EQ(music, expected);
  // After the cancel the preview fades out and is stopped when the menu ends.
  EXPECT_EQ(volumes.back(), 255 - 35 * 8);
  EXPECT_EQ(stops, 1);

  // The next visit starts with the first choice again; Esc leaves the scene as is.
  versusMusicChoice = 4;
  currentScene = SceneNumber::VersusMenu;
  script = [&](int p) {
    if (p == 40) headless::SetKey(Key::Esc, true);
  };
  runMenu();
  EXPECT_EQ(versusMusicChoice, 1);
  EXPECT_EQ(currentScene, SceneNumber::VersusMenu);
}

TEST_F(VersusMenuTest, WindowCloseEndsTheMenuWithoutAScene) {
  script = [&](int p) {
    if (p == 20) headless::RequestClose();
  };
  runMenu();
  EXPECT_EQ(currentScene, SceneNumber::VersusMenu);
}

// The tunnel itself, driven frame by frame.
class VersusTunnelTest : public StageDataTest {};

TEST_F(VersusTunnelTest, ParticlesFadeByAlphaTowardTheCentre) {
  VersusTunnelBackdrop tunnel;
  tunnel.load();
  for (const TunnelParticle& p : tunnel.particles) EXPECT_EQ(p.cell, 0);
  for (GraphHandle h : tunnel.cellImages) EXPECT_GT(h, 0);

  struct Case {
    float x;        // on the centre line, standing still
    int level;
    int weight;     // -1: not drawn (freed in the centre box)
  };
  const Case cases[] = {
      {560.0f, 255, 255},          // 240 pixels out: full weight
      {640.0f, 255, 255},          // beyond: still full
      {560.0f, 256 + 100, 100},    // the level's low 8 bits
      {344.0f, 255, 26},           // 24 pixels: 255 - trunc(0.9 x 255)
      {344.0f, 100, 0},            // below 0 counts as 0
      {325.0f, 255, -1},           // inside the centre box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " level " << c.level);
    tunnel.particles[0] = TunnelParticle{c.x, 240.0f, 0.0f, 0.0f, 0.5f, 2};
    tunnel.particles[1] = TunnelParticle{};
    // Slot 1 receives this frame's new particle; the rest are busy far out.
    for (int i = 2; i < 100; ++i) tunnel.particles[i] = TunnelParticle{2000, 2000, 0, 0, 0, 1};
    headless::EnableLog(true);
    headless::ClearLog();
    tunnel.drawFrame(c.level);
    std::vector<headless::Call> first;
    for (const headless::Call& call : headless::Log()) {
      if (call.op == "DrawGraphRotated" && call.args[0] == std::trunc(c.x) &&
          call.args[1] == 240) {
        first.push_back(call);
      }
    }
    if (c.weight < 0) {
      EXPECT_TRUE(first.empty());
      EXPECT_EQ(tunnel.particles[0].cell, 0);
      continue;
    }
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].blendMode, 1);
    EXPECT_EQ(first[0].blendWeight, c.weight);
    EXPECT_EQ(first[0].args[4], tunnel.cellImages[1]);
    EXPECT_NEAR(first[0].args[2], (c.x - 320.0) / 240.0, 1e-4);
    // The new particle took the one free slot and flies at the centre.
    const TunnelParticle& n = tunnel.particles[1];
    ASSERT_GE(n.cell, 1);
    ASSERT_LE(n.cell, 4);
    const double r = std::hypot(n.x - 320.0, n.y - 240.0);
    EXPECT_GE(r, 369.0);  // started 400..500 out, then one step of 30
    EXPECT_LE(r, 471.0);
  }
}

TEST_F(VersusTunnelTest, EveryParticleReachesTheCentreAndIsFreed) {
  VersusTunnelBackdrop tunnel;
  tunnel.load();
  for (int frame = 0; frame < 400; ++frame) tunnel.drawFrame(255);
  int used = 0;
  for (const TunnelParticle& p : tunnel.particles) {
    if (p.cell == 0) continue;
    ++used;
    EXPECT_LT(std::hypot(p.x - 320.0, p.y - 240.0), 520.0);
  }
  // One particle per frame, each living a bounded time: the pool does not fill.
  EXPECT_LT(used, 100);
  EXPECT_GT(used, 10);
}

}  // namespace
