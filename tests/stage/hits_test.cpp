/*
 * Checks the stage's hit and damage rules by setting shared globals (ship box, HP, energy, boss
 * HP, score multiplier, combo and tension needle), calling one routine and reading the globals
 * back. Sounds are checked through the headless call log, and effects through the effects array.
 * Tests that span several frames run the countdown by hand, lowering invulnerableFrames between
 * calls as the stage scene does.
 */
#include "stage/core_fixture.h"

namespace {

using HitsTest = StageCoreTest;

// Counts this log's PlaySoundHandle calls whose first argument is the given handle.
int soundsPlayed(int handle) {
  int n = 0;
  for (const headless::Call& c : headless::Log()) {
    // Checking for empty args first keeps args[0] from being read on a call logged without
    // arguments.
    if (c.op == "PlaySoundHandle" && !c.args.empty() && c.args[0] == handle) ++n;
  }
  return n;
}

// The ship's box: centre (320, 430), 21 x 12, so halves 10 and 6: x 310..330, y 424..436.
TEST_F(HitsTest, ShipIsHitOnlyByStrictOverlap) {
  struct Case {
    int x, y, w, h;
    int hit;
  };
  // Each pair differs by one pixel across an edge. For example, a 10-wide box at x 335 has its
  // left edge at 330, which only touches the ship's right edge 330, while at 334 it reaches 329
  // and overlaps.
  const Case cases[] = {
      {335, 430, 10, 10, 0}, {334, 430, 10, 10, 1},  // right edge
      {305, 430, 10, 10, 0}, {306, 430, 10, 10, 1},  // left edge
      {320, 441, 10, 10, 0}, {320, 440, 10, 10, 1},  // bottom edge
      {320, 419, 10, 10, 0}, {320, 420, 10, 10, 1},  // top edge
      {335, 430, 11, 11, 0},                         // odd sizes halve down
      {320, 430, 0, 0, 1},                           // a point inside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    // Each case is reset so that invulnerability from an earlier hit cannot hide a later one.
    invulnerableFrames = 0;
    playerHp = 1000.0;
    EXPECT_EQ(hitTestPlayer(c.x, c.y, c.w, c.h, 10, 0, 0), c.hit);
    EXPECT_EQ(playerHp, c.hit ? 990.0 : 1000.0);
  }
}

TEST_F(HitsTest, AHitGivesFourFramesOfInvulnerability) {
  EXPECT_EQ(hitTestPlayer(320, 430, 4, 4, 100, 0, 0), 1);
  EXPECT_EQ(playerHp, 900.0);
  EXPECT_EQ(invulnerableFrames, 4);
  // A second shot in the same frame is consumed (1) but does no damage.
  EXPECT_EQ(hitTestPlayer(320, 430, 4, 4, 100, 0, 0), 1);
  // The first three decrements leave 3, 2 and 1 frames, so each hit is still absorbed. Only the
  // fourth decrement reaches 0 and lets damage land.
  for (int frame = 1; frame <= 3; ++frame) {
    --invulnerableFrames;  // the stage scene's count-down
    damagePlayer(100, 0, 0);
    EXPECT_EQ(playerHp, 900.0) << frame;
  }
  --invulnerableFrames;
  damagePlayer(100, 0, 0);
  EXPECT_EQ(playerHp, 800.0);
}

TEST_F(HitsTest, GuardedHitCostsEnergyOnly) {
  playerGuarding = 1;
  damageTakenFactor = 1.5f;
  scoreMultiplier = 2.5f;
  tensionNeedleVelocity = -3.0f;
  // Energy falls 100 to 85, which matches the third argument 10 times damageTakenFactor 1.5. The
  // needle moves one degree above its rest at 250, and its velocity is zeroed.
  damagePlayer(40, 6, 10);
  EXPECT_EQ(playerHp, 1000.0);
  EXPECT_EQ(playerEnergy, 85.0);
  EXPECT_EQ(scoreMultiplier, 2.5f);
  EXPECT_EQ(comboNoGuard, 0);
  EXPECT_EQ(comboNoDamage, 1);
  EXPECT_EQ(guardUses, 1);
  EXPECT_EQ(tensionNeedleAngle, 251.0f);
  EXPECT_EQ(tensionNeedleVelocity, 0.0f);
  EXPECT_EQ(effects[0].type, 4);  // shield wave at the ship
  EXPECT_EQ(effects[0].x, 320.0);
  EXPECT_EQ(effects[0].y, 430.0);
  EXPECT_EQ(shieldWaveCooldown, 20);
  EXPECT_EQ(soundsPlayed(guardSound), 1);
  EXPECT_EQ(soundsPlayed(damageSound), 0);

  // Five frames on, the wave has not counted back to 0: no second wave.
  invulnerableFrames = 0;
  // A cooldown still above 0 blocks a new wave and is left untouched, though the guard is still
  // counted.
  shieldWaveCooldown = 15;
  damagePlayer(40, 6, 10);
  EXPECT_EQ(guardUses, 2);
  EXPECT_EQ(effects[1].type, 0);
  EXPECT_EQ(shieldWaveCooldown, 15);
}

TEST_F(HitsTest, UnguardedHitCostsHpEnergyAndMultiplier) {
  damageTakenFactor = 1.5f;
  scoreMultiplier = 2.5f;
  // Here 40 times 1.5 comes off HP and 6 times 1.5 comes off energy. The multiplier drops by 0.8,
  // from 2.5 to 1.7.
  damagePlayer(40, 6, 10);
  EXPECT_EQ(playerHp, 940.0);
  EXPECT_EQ(playerEnergy, 91.0);
  EXPECT_FLOAT_EQ(scoreMultiplier, 1.7f);
  EXPECT_EQ(comboNoDamage, 0);
  EXPECT_EQ(comboNoGuard, 1);
  EXPECT_EQ(guardUses, 0);
  EXPECT_EQ(tensionNeedleAngle, 250.0f);
  EXPECT_EQ(countFree(effects, 100), 100);
  EXPECT_EQ(soundsPlayed(damageSound), 1);
}

TEST_F(HitsTest, UnguardedHitNeverTakesTheMultiplierBelowOne) {
  // Pairs of multiplier before and after. The 0.8 drop is clamped at 1, so 1.8 gives 1 and 3.0
  // gives 2.2.
  const float cases[][2] = {{1.5f, 1.0f}, {1.0f, 1.0f}, {1.8f, 1.0f}, {3.0f, 2.2f}};
  for (const auto& c : cases) {
    invulnerableFrames = 0;
    scoreMultiplier = c[0];
    damagePlayer(1, 0, 0);
    EXPECT_FLOAT_EQ(scoreMultiplier, c[1]) << c[0];
  }
}

TEST_F(HitsTest, BodyHitScoresTenPerWholeUnitOfMultiplier) {
  // The score gain is 10 times the multiplier truncated to a whole number, so 1.999 still scores
  // 10.
  const std::pair<float, uint32_t> cases[] = {
      {1.0f, 10}, {1.999f, 10}, {2.0f, 20}, {2.999f, 20}, {3.0f, 30}};
  for (const auto& [multiplier, points] : cases) {
    score = 0;
    scoreMultiplier = multiplier;
    damageBoss(5, 1.0);
    EXPECT_EQ(score, points) << multiplier;
  }
}

TEST_F(HitsTest, DamageBossUsesSinglePrecisionFactors) {
  attackFactor = 1.3f;
  damageBoss(5, 2.0);
  // The second argument, 2.0, is added to energy, and the needle rises 1.5.
  EXPECT_EQ(bossHp, 993.5);  // 5 x 1.3f is 6.5 in single precision
  EXPECT_EQ(playerEnergy, 102.0);  // no cap here
  EXPECT_EQ(tensionNeedleAngle, 251.5f);
  EXPECT_EQ(bossHitFlash, 255);
  attackFactor = 1.0f;
  tensionFactor = 2.0f;
  // With tensionFactor 2, the hit is 5 times 1 times 2, which is 10, so bossHp goes from 993.5 to
  // 983.5.
  damageBoss(5, 0.0);
  EXPECT_EQ(bossHp, 983.5);
}

TEST_F(HitsTest, HitTestBossCountsTheComboOrRefuses) {
  PlayerShot& s = putShot(0, 320, 100);
  // When the combo is already shown (state 2), a hit pops zoom and alpha and keeps the state. When
  // it is hidden (state 0), the state is set to 1.
  comboDisplayState = 2;
  EXPECT_TRUE(hitTestBoss(&s));
  EXPECT_EQ(bossHp, 995.0);
  EXPECT_EQ(comboZoom, 3.0);
  EXPECT_EQ(comboAlpha, 50);
  EXPECT_EQ(comboTimer, 25u);
  EXPECT_EQ(comboCount, 1u);
  EXPECT_EQ(comboDisplayState, 2);
  EXPECT_EQ(soundsPlayed(hitSound), 1);

  comboDisplayState = 0;
  s.kind = 0;  // freed at the screen bounds earlier this frame: still tested
  EXPECT_TRUE(hitTestBoss(&s));
  EXPECT_EQ(comboDisplayState, 1);
  EXPECT_EQ(comboCount, 2u);

  // A shot that cannot hit, or a shielded body, is refused without counting the combo or taking
  // HP. That is why bossHp stays at 990 after two hits.
  s.canHit = 0;
  EXPECT_FALSE(hitTestBoss(&s));
  s.canHit = 1;
  bossBodyShielded = 1;
  EXPECT_FALSE(hitTestBoss(&s));
  EXPECT_EQ(comboCount, 2u);
  EXPECT_EQ(bossHp, 990.0);
}

// Boss at (320, 100), image 100 x 60; the shot 20 x 35 (halves 10 and 17).
TEST_F(HitsTest, BodyTestsFollowEachBossShape) {
  // The image halves are 50 and 30. The bar cases put Zohar's bar ends at x 385 and its bottom at
  // y 110. The Zechariah cases show a circle of radius 45 around the centre, with (347, 136) lying
  // exactly 45 away. The Zoan cases narrow the box to x 280..360, raise its bottom to 115 and keep
  // its top at 70.
  struct Case {
    const char* name;
    bool (*test)(PlayerShot*);
    double x, y;
    bool hit;
  };
  const Case cases[] = {
      {"image box, right edge touches", hitTestBossImageBox, 380.0, 100.0, false},
      {"image box, right edge", hitTestBossImageBox, 379.5, 100.0, true},
      {"image box, bottom edge touches", hitTestBossImageBox, 320.0, 147.0, false},
      {"image box, bottom edge", hitTestBossImageBox, 320.0, 146.9, true},
      {"zohar, bar beyond the image", hitTestZoharBody, 394.0, 100.0, true},
      {"zohar, bar end touches", hitTestZoharBody, 395.0, 100.0, false},
      {"zohar, below the bar", hitTestZoharBody, 394.0, 127.0, false},
      {"zohar, bar bottom", hitTestZoharBody, 394.0, 126.5, true},
      {"zohar, image box", hitTestZoharBody, 320.0, 146.9, true},
      {"zechariah, inside 45", hitTestZechariahBody, 364.99, 100.0, true},
      {"zechariah, exactly 45", hitTestZechariahBody, 347.0, 136.0, false},
      {"zechariah, size plays no part", hitTestZechariahBody, 366.0, 100.0, false},
      {"zoan, narrowed right", hitTestZoanBody, 370.0, 100.0, false},
      {"zoan, narrowed right inside", hitTestZoanBody, 369.9, 100.0, true},
      {"zoan, narrowed left", hitTestZoanBody, 270.0, 100.0, false},
      {"zoan, raised bottom", hitTestZoanBody, 320.0, 132.0, false},
      {"zoan, raised bottom inside", hitTestZoanBody, 320.0, 131.9, true},
      {"zoan, top unchanged", hitTestZoanBody, 320.0, 53.0, false},
      {"zoan, top inside", hitTestZoanBody, 320.0, 53.1, true},
      {"no body", hitTestNoBody, 320.0, 100.0, false},
  };
  for (const Case& c : cases) {
    PlayerShot& s = putShot(0, c.x, c.y);
    // A huge shot box shows that Zechariah's test uses only the shot's centre.
    if (c.test == hitTestZechariahBody) s.hitWidth = s.hitHeight = 200;
    EXPECT_EQ(c.test(&s), c.hit) << c.name;
  }
}

TEST_F(HitsTest, PlayerShotsTestTakesTheFirstOverlappingShot) {
  // Slot 0 is free and slot 1 cannot hit, so slot 2 is the first taken in slot order and its
  // damage 7 is returned. Slot 5 overlaps too but is left alone.
  putShot(5, 100, 100).damage = 9;
  putShot(2, 101, 100).damage = 7;
  putShot(1, 100, 100).canHit = 0;  // a trail: never taken
  playerShots[1].kind = 6;
  putShot(0, 100, 100).kind = 0;  // free
  EXPECT_EQ(hitTestPlayerShots(100, 100, 10, 10, 0), 7);
  EXPECT_EQ(playerShots[2].kind, 0);
  EXPECT_EQ(playerShots[5].kind, 1);
  EXPECT_EQ(playerShots[1].kind, 6);
  EXPECT_EQ(playerEnergy, 101.0);
  EXPECT_EQ(effects[0].type, 1);  // slash, four sparks, wave at the shot
  EXPECT_EQ(effects[0].x, 101.0);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(effects[i].type, 2);
  EXPECT_EQ(effects[5].type, 3);
  EXPECT_EQ(soundsPlayed(hitSound), 1);
  EXPECT_EQ(bossHp, 1000.0);
  EXPECT_EQ(score, 0u);
  EXPECT_EQ(tensionNeedleAngle, 250.0f);
}

TEST_F(HitsTest, PlayerShotsTestNeedsStrictOverlapAndKeepsFractions) {
  // Shot halves 10 x 17 against a 10 x 10 box at (115, 100): edges at 110.
  putShot(0, 100.0, 100.0);
  // The shot's right edge and the box's left edge are both at 110, which only touches. Moving the
  // shot by 0.001 makes them overlap, so fractional positions are not truncated.
  EXPECT_EQ(hitTestPlayerShots(115, 100, 10, 10, 0), 0);
  EXPECT_EQ(playerShots[0].kind, 1);
  EXPECT_EQ(comboCount, 0u);
  playerShots[0].x = 100.001;
  EXPECT_EQ(hitTestPlayerShots(115, 100, 10, 10, 0), 5);
}

TEST_F(HitsTest, BladesAndPiercingArrowsSurvivePlayerShotsTest) {
  struct Case {
    int kind;
    int pierceFlag;
    bool consumed;
  };
  // Kind 4 always survives, and kind 3 survives only when the pierce flag is set. Kinds 1, 5 and 8
  // are consumed either way.
  const Case cases[] = {{1, 0, true}, {1, 1, true}, {3, 0, true}, {3, 1, false},
                        {4, 0, false}, {4, 1, false}, {5, 1, true}, {8, 1, true}};
  for (const Case& c : cases) {
    // Globals are reset per case so that energy, combo and effects from one case do not leak into
    // the next.
    resetGlobals();
    putShot(0, 50, 50, c.kind);
    EXPECT_EQ(hitTestPlayerShots(50, 50, 20, 20, c.pierceFlag), 5);
    EXPECT_EQ(playerShots[0].kind == 0, c.consumed) << c.kind << " " << c.pierceFlag;
  }
}

TEST_F(HitsTest, PlayerShotsTestPopsTheComboOnlyWhenShown) {
  comboZoom = 7.0;
  comboAlpha = 99;
  putShot(0, 50, 50);
  // A first hit on a hidden combo sets state 1 and timer 30 but leaves zoom and alpha alone. The
  // second hit, with the combo now shown, pops them to 3 and 50.
  hitTestPlayerShots(50, 50, 20, 20, 0);
  EXPECT_EQ(comboZoom, 7.0);
  EXPECT_EQ(comboAlpha, 99);
  EXPECT_EQ(comboDisplayState, 1);
  EXPECT_EQ(comboTimer, 30u);
  EXPECT_EQ(comboCount, 1u);
  putShot(0, 50, 50);
  hitTestPlayerShots(50, 50, 20, 20, 0);
  EXPECT_EQ(comboZoom, 3.0);
  EXPECT_EQ(comboAlpha, 50);
  EXPECT_EQ(comboCount, 2u);
}

TEST_F(HitsTest, SpendEnergySucceedsAtExactlyTheCost) {
  playerEnergy = 30.0;
  // Failure returns -1 and leaves the energy untouched. A cost equal to the energy succeeds and
  // leaves 0.
  EXPECT_EQ(spendEnergy(30.0001), -1);
  EXPECT_EQ(playerEnergy, 30.0);
  EXPECT_EQ(spendEnergy(30.0), 0);
  EXPECT_EQ(playerEnergy, 0.0);
}

TEST_F(HitsTest, NeedleRisesWithHitsAndReachesTheRedZoneAbove337) {
  // 58 hits of 1.5 lift the needle from 250 to 337, which is not yet the red zone because that
  // needs more than 337. The factor is 1 plus the angle above 250 divided by 86.
  for (int i = 0; i < 58; ++i) damageBoss(1, 0.0);
  updateTensionMeter();
  EXPECT_EQ(tensionNeedleAngle, 337.0f);
  EXPECT_EQ(redZoneAchieved, 0);
  EXPECT_FLOAT_EQ(tensionFactor, 1.0f + 87.0f / 86.0f);
  tensionFactor = 1.0f;
  damageBoss(1, 0.0);
  updateTensionMeter();
  EXPECT_EQ(tensionNeedleAngle, 338.5f);
  EXPECT_EQ(redZoneAchieved, 1);

  // 40 more hits would pass 398, but the needle stops at 380.
  for (int i = 0; i < 40; ++i) damageBoss(1, 0.0);
  tensionFactor = 1.0f;
  updateTensionMeter();
  EXPECT_EQ(tensionNeedleAngle, 380.0f);
  EXPECT_FLOAT_EQ(tensionFactor, 1.0f + 130.0f / 86.0f);
}

TEST_F(HitsTest, NeedleFallsFasterEachFrameAndRestsAt250) {
  // A downward velocity cannot push the needle below its rest at 250.
  tensionNeedleVelocity = -50.0f;
  updateTensionMeter();
  EXPECT_EQ(tensionNeedleAngle, 250.0f);
  damageBoss(1, 0.0);
  EXPECT_EQ(tensionNeedleAngle, 251.5f);
  // The first update holds 251.5. After that the fall grows by 0.005 each frame: 0.005, then 0.01,
  // then 0.015.
  const float expected[] = {251.5f, 251.495f, 251.485f, 251.47f};
  for (float e : expected) {
    updateTensionMeter();
    EXPECT_NEAR(tensionNeedleAngle, e, 1e-4);
  }
  // The factor adds to what it holds: the stage resets it each play frame.
  tensionFactor = 2.0f;
  tensionNeedleAngle = 336.0f;
  tensionNeedleVelocity = 0.0f;
  // At 336 the share added is 86/86, which is 1, so a factor of 2 becomes 3.
  updateTensionMeter();
  EXPECT_FLOAT_EQ(tensionFactor, 3.0f);
}

}  // namespace
