/*
 * Runs the game-over scene headlessly and checks where it leads, how many frames it presents, and
 * what it does to the stage results and the music. run() seeds five stage totals and ranks and
 * sets the scene and stage. It then installs an onFrame hook that passes the script frame numbers
 * counted from the screen's first present, and calls gameOverScene. The helpers that follow
 * compare the arrays against the seeded values, so a test can tell cleared results from untouched
 * ones.
 */
#include "screens/game_over.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/platform.h"
#include "screens/screen_fixture.h"
#include "shell/shell.h"

namespace {

class GameOverTest : public screentest::ResultScreenTest {
 protected:
  // Runs the screen with the keys the script gives for each frame (counted from
  // the screen's first); returns the frames presented.
  int run(std::function<void(int frame)> script) {
    // Totals 1000..5000 and ranks 0..4 are all nonzero and distinct, so totalsKept() and
    // ranksKept() only pass on untouched arrays.
    for (int i = 0; i < 5; ++i) {
      stageTotals[i] = 1000u * (i + 1);
      stageRanks[i] = static_cast<uint8_t>(i);
    }
    currentScene = SceneNumber::GameOver;
    currentStage = 3;
    // PresentCount keeps counting across calls (the first test runs three cases), so frames are
    // measured from this base.
    const int base = headless::PresentCount();
    onFrame = [script, base](int presents) {
      script(presents - base);
      // Stops a screen that never leaves, 3000 frames after its start.
      if (presents - base > 3000) headless::RequestClose();
    };
    gameOverScene();
    finishLog();
    return headless::PresentCount() - base;
  }
  bool totalsCleared() const {
    for (uint32_t t : stageTotals) {
      if (t != 0) return false;
    }
    return true;
  }
  bool totalsKept() const {
    for (int i = 0; i < 5; ++i) {
      if (stageTotals[i] != 1000u * (i + 1)) return false;
    }
    return true;
  }
  bool ranksKept() const {
    for (int i = 0; i < 5; ++i) {
      if (stageRanks[i] != i) return false;
    }
    return true;
  }
};

// Keys down in frame f: C in [cFrom, cUntil), Right in [rightFrom, rightUntil).
struct Keys {
  int cFrom, cUntil, rightFrom, rightUntil;
};

// Expected frames come from the screen timing: held keys are taken at frame 179, giving 179 + 86 =
// 265; a press at 200 gives 200 + 86 = 286. Right pressed at 201 comes after fire was already
// taken, so it changes nothing.
TEST_F(GameOverTest, FireAloneGoesToTheTitleWithRightItPlaysTheStageAgain) {
  struct Case {
    const char* name;
    Keys keys;
    int scene;
    bool cleared;
    int presents;
  };
  // The picture is bright from frame 179; the fade-out then lasts 86 frames.
  const Case cases[] = {
      {"fire with right, held through the fade-in", {100, 9999, 100, 9999},
       SceneNumber::Stage, true, 265},
      {"fire alone", {200, 205, 0, 0}, SceneNumber::Title, false, 286},
      {"right only after fire was taken", {200, 205, 201, 9999}, SceneNumber::Title, false,
       286},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Keys k = c.keys;
    const int presents = run([k](int frame) {
      headless::SetKey(Key::C, frame >= k.cFrom && frame < k.cUntil);
      headless::SetKey(Key::Right, frame >= k.rightFrom && frame < k.rightUntil);
    });
    EXPECT_EQ(currentScene, c.scene);
    EXPECT_EQ(presents, c.presents);
    EXPECT_EQ(totalsCleared(), c.cleared);
    // Going back to the stage clears the totals; going to the title keeps them. The ranks and the
    // stage number survive either way.
    EXPECT_EQ(totalsKept(), !c.cleared);
    EXPECT_TRUE(ranksKept());
    EXPECT_EQ(currentStage, 3);
    EXPECT_EQ(quitRequested, 0);
  }
}

TEST_F(GameOverTest, HeldFireIsTakenOnceReleasedAndPressedAgain) {
  const int presents = run([](int frame) {
    // C held from the first frame is ignored until released at 400; the new press at 450 starts
    // the 86-frame fade.
    headless::SetKey(Key::C, frame < 400 || frame >= 450);
  });
  EXPECT_EQ(currentScene, SceneNumber::Title);
  EXPECT_EQ(presents, 450 + 86);
}

TEST_F(GameOverTest, MusicFadesBySmallStepsAndStops) {
  struct Case { uint32_t volume; int first, last; };
  // Level 255 falls by 1 for each of the 86 fade frames; below 155 it stays.
  for (const Case& c : {Case{10000, 255, 169}, Case{6078, 154, 154}}) {
    SCOPED_TRACE(c.volume);
    bgmVolume = c.volume;
    // The recorders persist across loop iterations, so each case starts empty.
    volumes.clear();
    musicStops = 0;
    run([](int frame) { headless::SetKey(Key::C, frame >= 200); });
    EXPECT_EQ(currentScene, SceneNumber::Title);
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.front(), c.first);
    EXPECT_EQ(volumes.back(), c.last);
    EXPECT_EQ(volumes.size(), 87u);
    EXPECT_EQ(musicStops, 1);
  }
}

// Esc quits without choosing a successor scene and without clearing totals, yet the music is still
// stopped exactly once.
TEST_F(GameOverTest, EscEndsTheGame) {
  run([](int frame) { headless::SetKey(Key::Esc, frame >= 250); });
  EXPECT_EQ(quitRequested, 1);
  EXPECT_EQ(currentScene, SceneNumber::GameOver);
  EXPECT_TRUE(totalsKept());
  EXPECT_EQ(musicStops, 1);
}

}  // namespace
