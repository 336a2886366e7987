// Ship settings by style, frame and difficulty, and the stage reset.
#include <gtest/gtest.h>

#include "stage/boss.h"
#include "stage/effects.h"
#include "stage/enemy_shots.h"
#include "stage/player_ship.h"
#include "stage/stage_state.h"

namespace {

// The settings are globals that outlive a test, so TearDown puts style, frame, difficulty and
// stage back for later tests.
class ShipSettingsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    shipStyle = 0;
    shipFrame = 0;
    currentDifficulty = 2;
    currentStage = 1;
  }
};

TEST_F(ShipSettingsTest, StyleFrameAndDifficultyTable) {
  struct Case {
    int style, frame, difficulty;
    double hp, energy;
    float attack, taken;
  } cases[] = {
      {0, 0, 2, 1000, 100, 1.0f, 1.0f},
      {1, 0, 2, 1500, 150, 1.0f, 1.0f},
      {2, 0, 2, 800, 80, 1.0f, 1.0f},
      {7, 0, 2, 1000, 100, 1.0f, 1.0f},  // unknown style keeps the defaults
      {0, 1, 2, 1000, 100, 1.3f, 1.3f},
      {0, 2, 3, 1000, 100, 0.7f, 0.7f},
      {0, 3, 2, 1300, 70, 1.0f, 1.0f},
      {0, 4, 2, 700, 130, 1.0f, 1.0f},
      {2, 5, 2, 300, 30, 3.0f, 1.5f},
      {1, 6, 2, 2500, 150, 1.0f, 1.0f},
      {0, 7, 5, 1500, 150, 1.5f, 0.5f + 0.2f},
      {0, 1, 4, 1000, 100, 1.3f, 1.3f + 0.1f},
      {0, 0, 6, 1000, 100, 1.0f, 1.0f},  // the extra stage adds nothing
      {0, 9, 2, 1000, 100, 1.0f, 1.0f},  // unknown frame changes nothing
  };
  for (const Case& c : cases) {
    shipStyle = int8_t(c.style);
    shipFrame = int8_t(c.frame);
    currentDifficulty = c.difficulty;
    applyShipSettings();
    SCOPED_TRACE(testing::Message() << c.style << "/" << c.frame << "/" << c.difficulty);
    EXPECT_EQ(playerMaxHp, c.hp);
    EXPECT_EQ(playerMaxEnergy, c.energy);
    EXPECT_EQ(attackFactor, c.attack);
    EXPECT_EQ(damageTakenFactor, c.taken);
  }
}

// Every field is first set away from its reset value, so each expectation proves the reset wrote
// it. Frame 3 at stage 3 gives 1300 hit points, 70 energy and a 1100 boss.
TEST_F(ShipSettingsTest, ResetClearsPoolsAndSetsStartingValues) {
  playerShots[5].kind = 3;
  effects[99].type = 2;
  enemyShots[799].kind = 40;
  bossParts[3].hp = 50;
  bossParts[3].state = 2;
  score = 5000;
  comboTimer = 3;
  comboNoDamage = 0;
  comboZoom = 2.5;
  bossVelX = 4.0;
  quitRequested = 1;
  shotsFired = 9;
  scoreMultiplier = 2.0f;
  tensionNeedleAngle = 300.0f;
  shipFrame = 3;
  currentStage = 3;
  currentDifficulty = 2;

  EXPECT_EQ(resetStageState(), 0);
  EXPECT_EQ(playerShots[5].kind, 0);
  EXPECT_EQ(effects[99].type, 0);
  EXPECT_EQ(enemyShots[799].kind, 0);
  for (const BossPart& p : bossParts) {
    EXPECT_EQ(p.mode, 1);
    EXPECT_EQ(p.state, 0);
    EXPECT_EQ(p.hp, 0);
  }
  EXPECT_EQ(bossMaxHp, 1100.0);
  EXPECT_EQ(bossHp, 1100.0);
  EXPECT_EQ(bossAlive, 3);
  EXPECT_EQ(playerHp, 1300.0);
  EXPECT_EQ(playerEnergy, 70.0);
  EXPECT_EQ(playerX, 320);
  EXPECT_EQ(playerY, 430);
  EXPECT_EQ(bossX, 320.0);
  EXPECT_EQ(bossY, 0.0);
  EXPECT_EQ(score, 0u);
  // This is the largest 32-bit unsigned value.
  EXPECT_EQ(comboTimer, 4294967295u);
  EXPECT_EQ(comboDisplayX, 580);
  EXPECT_EQ(tensionNeedleAngle, 250.0f);
  EXPECT_EQ(quitRequested, 0);
  EXPECT_EQ(shotsFired, 0);
  EXPECT_EQ(scoreMultiplier, 1.0f);
  // What the reset keeps.
  EXPECT_EQ(comboNoDamage, 0);
  EXPECT_EQ(comboZoom, 2.5);
  EXPECT_EQ(bossVelX, 4.0);
  // The reset leaves these three fields alone, so the test restores them by hand.
  comboNoDamage = 1;
  comboZoom = 0.0;
  bossVelX = 0.0;
}

// The rows fit 700 plus 200 per stage above 1, plus 1000 per difficulty above 2. For example,
// stage 4 at difficulty 4 gives 700 + 600 + 2000 = 3300.
TEST_F(ShipSettingsTest, BossHitPointsByStageAndDifficulty) {
  struct Case {
    int stage, difficulty;
    double hp;
  } cases[] = {{1, 2, 700},  {5, 2, 1500}, {1, 3, 1700}, {4, 4, 3300},
               {5, 5, 4500}, {2, 5, 3900}, {6, 6, 5700}};
  for (const Case& c : cases) {
    currentStage = c.stage;
    currentDifficulty = c.difficulty;
    resetStageState();
    EXPECT_EQ(bossMaxHp, c.hp) << c.stage << "/" << c.difficulty;
    EXPECT_EQ(bossHp, c.hp);
  }
}

}  // namespace
