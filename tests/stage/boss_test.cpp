#include <memory>
#include <type_traits>

#include "stage/core_fixture.h"
#include "stage/stage_test_support.h"

namespace {

using BossTest = StageCoreTest;

static_assert(std::has_virtual_destructor_v<Boss>,
              "bosses are deleted through a Boss pointer");

TEST_F(BossTest, HitFlashShowsOnSixDrawsFrom255Down) {
  const int body = CreateBlankGraph(10, 10);
  bossHitFlash = 255;
  headless::ClearLog();
  for (int i = 0; i < 8; ++i) drawBossHitFlash(40, 50, body, 1);
  const auto draws = calls("DrawGraphAt");
  ASSERT_EQ(draws.size(), 6u);
  const int expected[6] = {255, 205, 155, 105, 55, 5};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(draws[i].blendMode, 2);
    EXPECT_EQ(draws[i].blendWeight, expected[i]);
    EXPECT_EQ(draws[i].args[0], 40);
    EXPECT_EQ(draws[i].args[1], 50);
    EXPECT_EQ(draws[i].args[3], 1);
  }
  // Spent at -45 and not lowered further.
  EXPECT_EQ(bossHitFlash, -45);
  SetBlendMode(0, 0);
}

TEST_F(BossTest, HitFlashAddsAnExtraWeight) {
  bossHitFlash = 5;
  headless::ClearLog();
  drawBossHitFlash(0, 0, CreateBlankGraph(4, 4), 0, 100);
  const auto draws = calls("DrawGraphAt");
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].blendWeight, 105);
  SetBlendMode(0, 0);
}

TEST_F(BossTest, BodyImageCornerTruncatesPositionAndHalves) {
  bossX = 320.9;
  bossY = -10.7;
  bossImageWidth = 101;
  bossImageHeight = 61;
  EXPECT_EQ(bossImageLeft(), 320 - 50);
  EXPECT_EQ(bossImageTop(), -10 - 30);
}

TEST_F(BossTest, EmptyBossHasNoImageDrawsNothingAndCannotBeHit) {
  const int stale = CreateBlankGraph(50, 50);
  ReleaseGraph(stale);
  bossImage = stale;
  int8_t state = kStageIntroduction;
  int32_t fadeCounter = 0;
  std::unique_ptr<Boss> boss = std::make_unique<EmptyBoss>();
  boss->patternStep = 7;
  boss->load(&state, &fadeCounter);
  EXPECT_EQ(bossImage, -1);
  EXPECT_EQ(boss->playState, &state);
  EXPECT_EQ(boss->patternStep, 0);
  int w = 0, h = 0;
  GetGraphDimensions(bossImage, &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  headless::ClearLog();
  for (int i = 0; i < 5; ++i) {
    boss->update();
    boss->draw();
  }
  EXPECT_TRUE(headless::Log().empty());
  bossBodyTest = hitTestNoBody;
  PlayerShot& s = putShot(0, bossX, bossY);
  EXPECT_FALSE(hitTestBoss(&s));
}

// A destroyable part with 200 hp: the 201st hit destroys it, whatever the damage.
TEST_F(BossTest, PartFallsOnThe201stHitWithThreeDelayedBursts) {
  BossPart& part = bossParts[3];
  part.state = 1;
  part.hp = 200;
  part.x = 200.0;
  part.y = 150.0;
  EXPECT_FALSE(hitBossPart(&part, 0));  // a shot without damage costs nothing
  EXPECT_EQ(part.hp, 200);
  for (int i = 1; i <= 200; ++i) ASSERT_FALSE(hitBossPart(&part, i % 2 ? 1 : 50));
  EXPECT_EQ(part.state, 1);
  EXPECT_EQ(countFree(effects, 100), 100);
  EXPECT_TRUE(hitBossPart(&part, 3));
  EXPECT_EQ(part.state, 0);
  EXPECT_EQ(score, 2000u);  // difficulty 2, multiplier 1.0

  // Per burst: a burst wave, an explosion, four pieces of debris.
  const int starts[3] = {0, -10, -20};
  for (int b = 0; b < 3; ++b) {
    SCOPED_TRACE(b);
    const Effect& wave = effects[b * 6];
    const Effect& blast = effects[b * 6 + 1];
    EXPECT_EQ(wave.type, 6);
    EXPECT_EQ(wave.counter, starts[b]);
    EXPECT_EQ(blast.type, 8);
    EXPECT_EQ(blast.counter, starts[b]);
    EXPECT_EQ(blast.image, &explodeImage);
    EXPECT_EQ(blast.x, wave.x);
    EXPECT_EQ(blast.y, wave.y);
    EXPECT_GE(wave.x, 170.0);
    EXPECT_LE(wave.x, 230.0);
    EXPECT_GE(wave.y, 120.0);
    EXPECT_LE(wave.y, 180.0);
    for (int k = 2; k < 6; ++k) EXPECT_EQ(effects[b * 6 + k].type, 10);
  }
  EXPECT_EQ(effects[18].type, 0);
}

TEST_F(BossTest, PartScoreIsDifficultyTimesMultiplierInWholeTens) {
  struct Case {
    int difficulty;
    float multiplier;
    uint32_t points;
  };
  const Case cases[] = {{2, 1.0f, 2000}, {3, 1.5f, 4500}, {2, 1.0037f, 2000},
                        {5, 2.4567f, 12280}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    resetGlobals();
    currentDifficulty = c.difficulty;
    scoreMultiplier = c.multiplier;
    score = 5;
    destroyBossPart(&bossParts[0]);
    EXPECT_EQ(score, 5 + c.points);
  }
}

// The path a stage 3 or 4 boss takes in its draw: the part is tested through
// hitTestPlayerShots, whose result is handed on.
TEST_F(BossTest, PartHitThroughPlayerShotsCostsOneHp) {
  BossPart& part = bossParts[0];
  part.state = 1;
  part.hp = 1;
  part.x = 100;
  part.y = 100;
  putShot(0, 100, 100).damage = 15;
  EXPECT_FALSE(hitBossPart(&part, hitTestPlayerShots(100, 100, 35, 60, 0)));
  EXPECT_EQ(part.hp, 0);  // 0 hp left after one hit...
  EXPECT_EQ(part.state, 1);
  putShot(1, 100, 100);
  EXPECT_TRUE(hitBossPart(&part, hitTestPlayerShots(100, 100, 35, 60, 0)));
  EXPECT_EQ(part.state, 0);  // ...and destroyed by the next
  EXPECT_EQ(score, 2000u);
}

// Every boss starts the fight at full hit points: after the stage reset and
// the boss's load both values hold its start value (the reset's, or the stage
// 6 boss's own), whatever they held before.
class BossLoadTest : public StageDataTest {};

TEST_F(BossLoadTest, EveryBossSetsBothHitPointValues) {
  for (int stage = 1; stage <= 7; ++stage) {
    SCOPED_TRACE(stage);
    currentStage = stage;
    currentDifficulty = stage == 6 ? 6 : 3;
    bossHp = -1.0;
    bossMaxHp = -2.0;
    resetStageState();
    std::unique_ptr<Boss> boss(createBoss(stage));
    int8_t state = kStageIntroduction;
    int32_t fadeCounter = 0;
    boss->load(&state, &fadeCounter);
    const double full = stage == 6 ? 4000.0 : (stage + 5 * 3) * 200 - 1500;
    EXPECT_EQ(bossMaxHp, full);
    EXPECT_EQ(bossHp, full);
  }
}

}  // namespace
