#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/platform.h"
#include "shell/shell.h"
#include "stage/effects.h"
#include "stage/enemy_shots.h"
#include "stage/player_ship.h"
#include "stage/stage_state.h"
#include "stage_test_support.h"

namespace {

constexpr int kIntroFrames = 200;

class StageSceneTest : public StageDataTest {
 protected:
  // Effects of a type made in the frame just presented (their counter still 0),
  // counted once per present.
  void countNewEffects(int presents, uint8_t type, int* count) {
    if (presents == lastCounted_) return;
    lastCounted_ = presents;
    for (const Effect& e : effects) {
      if (e.type == type && e.counter == 0) ++*count;
    }
  }

 private:
  int lastCounted_ = -1;
};

TEST_F(StageSceneTest, ShipDestroyedSequenceEndsInGameOver) {
  int firstPlayPresent = -1;
  int blasts = 0;
  int xAfterFirstFrame = 0;
  onFrame = [&](int presents) {
    if (firstPlayPresent < 0 && scoreMultiplier != 1.0f) firstPlayPresent = presents;
    if (presents >= kIntroFrames) playerHp = -1.0;
    countNewEffects(presents, 5, &blasts);
    headless::SetKey(Key::Right, true);  // the destroyed ship does not move
    if (presents == kIntroFrames + 1) xAfterFirstFrame = playerX;
  };
  headless::EnableLog(true);
  stageScene();
  collectLog();

  // Play begins right after the introduction's 200 frames.
  EXPECT_EQ(firstPlayPresent, kIntroFrames);
  EXPECT_EQ(currentScene, SceneNumber::GameOver);
  // 52 frames of fade; the last one is not presented.
  EXPECT_EQ(headless::PresentCount(), kIntroFrames + 51);
  EXPECT_EQ(soundPlays[playerExplosionSound], 3);
  EXPECT_EQ(blasts, 3);
  EXPECT_EQ(playerX, xAfterFirstFrame);
  EXPECT_GT(playerExplosionSound, 0);
  EXPECT_EQ(invulnerableFrames, 1);
  EXPECT_EQ(bossBodyShielded, 1);
  // The images stay loaded into the game-over scene.
  int w = 0, h = 0;
  EXPECT_EQ(GetGraphDimensions(shipImages[0], &w, &h), 0);
}

TEST_F(StageSceneTest, BossDestroyedSequenceEndsInStageResult) {
  bool bigExplosionSeen = false;
  std::set<int> largeBurstSlots;
  int largeBurstPresent = -1;
  int bursts = 0;
  int firedBefore = -1;
  double shotYBefore = 0.0, shotYAfter = 0.0;
  onFrame = [&](int presents) {
    if (presents == kIntroFrames && bossAlive != 0) bossHp = 0.0;
    countNewEffects(presents, 6, &bursts);
    // The ship still moves but fires nothing; its shots in flight fly on.
    headless::SetKey(Key::Left, true);
    headless::SetKey(Key::C, true);
    if (presents == kIntroFrames) {
      playerShots[0] = PlayerShot{};
      playerShots[0].kind = 1;
      playerShots[0].x = 100.0;
      playerShots[0].y = 400.0;
      playerShots[0].vy = -2.0;
    }
    // The hook runs before and after each frame: the last value seen for a
    // present count is that of the frame after it, here two frames apart.
    if (presents == kIntroFrames + 1) shotYBefore = playerShots[0].y;
    if (presents == kIntroFrames + 3) shotYAfter = playerShots[0].y;
    if (presents == kIntroFrames + 1) firedBefore = shotsFired;
    // The large burst on the boss at fade 205, and only then (the hook also runs
    // while a frame waits, before it is presented).
    for (int i = 0; i < 100; ++i) {
      const Effect& e = effects[i];
      if (e.type == 7 && e.counter == 0 && e.x == bossX && e.y == bossY) {
        if (largeBurstPresent < 0) largeBurstPresent = presents;
        largeBurstSlots.insert(i);
      }
    }
    if (presents == kIntroFrames + 210) {
      for (const Effect& e : effects) {
        if (e.type == 9 && e.image == &explode2Image) bigExplosionSeen = true;
      }
    }
  };
  headless::EnableLog(true);
  stageScene();
  collectLog();

  EXPECT_EQ(currentScene, SceneNumber::StageResult);
  EXPECT_EQ(bossAlive, 0);
  EXPECT_EQ(headless::PresentCount(), kIntroFrames + 354);
  EXPECT_EQ(soundPlays[bossExplosionSound], 34);
  EXPECT_EQ(bursts, 34);
  EXPECT_EQ(shotsFired, firedBefore);
  EXPECT_LT(playerX, 100);
  EXPECT_TRUE(bigExplosionSeen);
  EXPECT_EQ(largeBurstSlots.size(), 1u);
  EXPECT_EQ(largeBurstPresent, kIntroFrames + 204);  // the frame that reached 205
  EXPECT_EQ(shotYAfter, shotYBefore - 4.0);
  EXPECT_EQ(clearTimeSeconds, 0);
  // All stage images released; the last frame kept for the result screen.
  int w = 0, h = 0;
  EXPECT_EQ(GetGraphDimensions(shipImages[0], &w, &h), -1);
  ASSERT_EQ(GetGraphDimensions(resultBackgroundImage, &w, &h), 0);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

TEST_F(StageSceneTest, BossWinsWhenBothAreDestroyedInOneFrame) {
  onFrame = [&](int presents) {
    if (presents == kIntroFrames && bossAlive != 0) {
      bossHp = -5.0;
      playerHp = -5.0;
    }
  };
  stageScene();
  EXPECT_EQ(currentScene, SceneNumber::StageResult);
  EXPECT_EQ(headless::PresentCount(), kIntroFrames + 354);
}

TEST_F(StageSceneTest, ClearTimeCountsFromTheEndOfTheIntroduction) {
  onFrame = [&](int presents) {
    if (presents > kIntroFrames && bossAlive != 0 &&
        GetMilliseconds(0) - stageStartTime >= 2500) {
      bossHp = 0.0;
    }
  };
  stageScene();
  EXPECT_EQ(currentScene, SceneNumber::StageResult);
  // The introduction alone took more than three seconds of the clock.
  EXPECT_GT(stageStartTime, kIntroFrames * 16);
  EXPECT_EQ(clearTimeSeconds, 2);
}

// Holds the guard for 30 play frames at the given energy, then Esc.
void guardFor30Frames(StageSceneTest& test, double energy, float* multiplier,
                      uint8_t* guarding) {
  test.onFrame = [=](int presents) {
    if (presents < kIntroFrames) return;
    headless::SetKey(Key::X, true);
    playerEnergy = energy;
    invulnerableFrames = 100;  // nothing hurts the ship meanwhile
    if (presents == kIntroFrames + 30) {
      *multiplier = scoreMultiplier;
      *guarding = playerGuarding;
      headless::SetKey(Key::Esc, true);
    }
  };
  stageScene();
}

TEST_F(StageSceneTest, GuardBelowOneEnergyDoesNothing) {
  float multiplier = 0.0f;
  uint8_t guarding = 2;
  guardFor30Frames(*this, 0.99, &multiplier, &guarding);
  EXPECT_EQ(currentScene, SceneNumber::Stage);  // Esc ends the stage without a successor
  EXPECT_NEAR(multiplier, 1.06f, 1e-5);
  EXPECT_EQ(guarding, 0);
}

TEST_F(StageSceneTest, GuardingHoldsTheMultiplier) {
  float multiplier = 0.0f;
  uint8_t guarding = 2;
  guardFor30Frames(*this, 1.0, &multiplier, &guarding);
  EXPECT_NEAR(multiplier, 1.0f, 1e-5);
  EXPECT_EQ(guarding, 1);
}

TEST_F(StageSceneTest, EscDuringTheIntroductionEndsWithoutPlay) {
  onFrame = [&](int presents) {
    if (presents >= 50) headless::SetKey(Key::Esc, true);
  };
  stageScene();
  EXPECT_EQ(currentScene, SceneNumber::Stage);
  EXPECT_EQ(scoreMultiplier, 1.0f);
  EXPECT_LT(headless::PresentCount(), kIntroFrames);
}

// Stage numbers outside 1..6 fight the empty boss: nothing is drawn or fired,
// and its body measures 0 x 0.
TEST_F(StageSceneTest, OtherStagesFightTheEmptyBoss) {
  struct Case {
    int stage, difficulty, musicEntry;
  };
  for (const Case& c : {Case{0, 3, 4}, Case{7, 2, 4}}) {
    SCOPED_TRACE(c.stage);
    currentStage = c.stage;
    currentDifficulty = c.difficulty;
    currentScene = SceneNumber::Stage;
    bool sawShot = false;
    const int start = headless::PresentCount();
    onFrame = [&](int presents) {
      for (const auto& s : enemyShots) sawShot = sawShot || s.kind != 0;
      if (presents >= start + kIntroFrames + 30) headless::SetKey(Key::Esc, true);
    };
    headless::EnableLog(true);
    headless::ClearLog();
    musicPlayed.clear();
    stageScene();
    headless::ReleaseAllKeys();
    EXPECT_EQ(currentScene, SceneNumber::Stage);
    ASSERT_FALSE(musicPlayed.empty());
    EXPECT_EQ(musicPlayed.front(), musicFileNames[c.musicEntry]);
    EXPECT_EQ(bossImageWidth, 0);
    EXPECT_EQ(bossImageHeight, 0);
    EXPECT_FALSE(sawShot);
    EXPECT_EQ(bossHp, bossMaxHp);
    EXPECT_EQ(bossPhase, 0);
  }
}

// A player that keeps under the boss and fires wins stage 1 at difficulty 2.
TEST_F(StageSceneTest, ScriptedPlayerDestroysTheStage1Boss) {
  onFrame = [&](int) {
    fireAndSteerUnder(bossX);
  };
  stageScene();
  EXPECT_EQ(currentScene, SceneNumber::StageResult);
  EXPECT_LE(bossHp, 0.0);
  EXPECT_EQ(bossPhase, 1);  // both phases were fought
  EXPECT_GT(playerHp, 0.0);
  EXPECT_GT(score, 0u);
  EXPECT_GT(shotsFired, 0);
}

// A player that does nothing is shot down.
TEST_F(StageSceneTest, IdlePlayerIsShotDown) {
  stageScene();
  EXPECT_EQ(currentScene, SceneNumber::GameOver);
  EXPECT_GT(bossHp, 0.0);
  EXPECT_LE(playerHp, 0.0);
}

}  // namespace
