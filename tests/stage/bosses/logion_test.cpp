#include "stage/bosses/logion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"
#include "stage/enemy_shots.h"
#include "stage/hits.h"
#include "stage/player_ship.h"
#include "stage/stage_state.h"
#include "stage/stage_test_support.h"
#include "stage/subweapon.h"

namespace {

// The stage 6 boss as its load leaves it, without the archive: images are
// blank graphs so that their draws show in the call log.
class LogionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable(21);
    ASSERT_EQ(InitLibrary(), 0);
    currentStage = 6;
    currentDifficulty = 6;
    resetStageState();
    boss.playState = &playState;
    boss.fade = &fade;
    bossHp = bossMaxHp = 4000.0;
    bossBodyShielded = 1;
    bossX = 320.0;
    bossY = 240.0;
    bossBodyTest = hitTestNoBody;
    std::memset(bossParts, 0, sizeof bossParts);
    const double starts[5] = {-1.5707963267945, -0.3141592653589, 0.9424777960767,
                              2.1991148575123, 3.4557519189479002};
    for (int i = 0; i < 5; ++i) {
      bossParts[i].state = 1;
      bossParts[i].angle = starts[i];
      boss.wingImages[i] = CreateBlankGraph(50, 50);
      boss.particleImages[i] = CreateBlankGraph(15, 15);
    }
    boss.wingGlowImage = CreateBlankGraph(50, 50);
  }
  void TearDown() override {
    headless::EnableLog(false);
    EndLibrary();
  }

  std::map<int, int> countSpawns(int frames) { return ::countSpawns(boss, frames); }

  // Ends the running attack on the next update, which picks the next one.
  void endAttack() { boss.frameCounter = 360; }

  LogionBoss boss;
  int8_t playState = kStagePlaying;
  int32_t fade = 0;
};

TEST_F(LogionTest, HitPointsGrowBackToFullAndNoFurther) {
  struct Case {
    double before, after;
  };
  for (const Case& c : {Case{4000.0, 4000.0}, Case{3999.95, 4000.0}, Case{100.0, 100.1},
                        Case{-3.0, -2.9}}) {
    bossHp = c.before;
    boss.update();
    clearEnemyShots();
    EXPECT_NEAR(bossHp, c.after, 1e-9) << c.before;
  }
  bossHp = 4000.0;
  for (int f = 0; f < 1000; ++f) boss.update();
  EXPECT_EQ(bossHp, 4000.0);
}

// The ring turns 1 degree, its tilt 1 degree and every wing 2 degrees a frame;
// draw places the wings from those, and the first draw of the fight shows the
// upright ring with wing 0 at the top.
TEST_F(LogionTest, DrawPlacesTheWingsOnTheTiltedTurnedRing) {
  boss.draw();
  EXPECT_NEAR(bossParts[0].x, 320.0, 1e-9);
  EXPECT_NEAR(bossParts[0].y, 30.0, 1e-9);
  EXPECT_NEAR(bossParts[1].x, 320.0 + 170.0 * std::cos(-0.3141592653589), 1e-9);
  EXPECT_NEAR(bossParts[1].y, 200.0 + 170.0 * std::sin(-0.3141592653589), 1e-9);

  for (int f = 0; f < 30; ++f) boss.update();
  clearEnemyShots();
  EXPECT_NEAR(boss.ringTilt, 30 * kDegToRad, 1e-12);
  EXPECT_NEAR(boss.ringTurn, 30 * kDegToRad, 1e-12);
  EXPECT_NEAR(bossParts[2].angle, 0.9424777960767 + 60 * kDegToRad, 1e-12);
  boss.draw();
  for (int i = 0; i < 5; ++i) {
    const double a = bossParts[i].angle, tilt = boss.ringTilt, turn = boss.ringTurn;
    const double x1 = std::cos(tilt) * std::cos(a) * 170.0, y1 = std::sin(a) * 170.0;
    EXPECT_NEAR(bossParts[i].x, x1 * std::cos(turn) - y1 * std::sin(turn) + 320.0, 1e-9);
    EXPECT_NEAR(bossParts[i].y, x1 * std::sin(turn) + y1 * std::cos(turn) + 200.0, 1e-9);
    // On the ring: never further than its radius from the centre.
    EXPECT_LE(std::hypot(bossParts[i].x - 320.0, bossParts[i].y - 200.0), 170.0 + 1e-9);
    EXPECT_EQ(bossParts[i].state, 1);
  }
}

TEST_F(LogionTest, DrawOrderBlendsAndFade) {
  struct Case {
    int8_t state;
    int fade;
    int wingMode, wingWeight, glowWeight;
  };
  // Outside the destroyed state the wings are drawn in whatever mode is set
  // (none, as every draw leaves it).
  const Case cases[] = {
      {kStagePlaying, 0, 0, 255, 230},        {kStageIntroduction, 0, 0, 255, 230},
      {kStageShipDestroyed, 100, 0, 255, 130}, {kStageBossDestroyed, 100, 1, 155, 130},
      {kStageBossDestroyed, 250, 1, 5, 0},
  };
  headless::EnableLog(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state * 1000 + c.fade);
    playState = c.state;
    fade = c.fade;
    headless::ClearLog();
    boss.draw();
    std::vector<int> wings, glows;
    for (const auto& call : headless::Log()) {
      if (call.op != "DrawGraphAt") continue;
      const int handle = static_cast<int>(call.args[2]);
      EXPECT_EQ(call.args[3], 0);  // not transparent
      if (handle == boss.wingGlowImage) {
        EXPECT_EQ(call.blendMode, 2);
        EXPECT_EQ(call.blendWeight, std::clamp(c.glowWeight, 0, 255));
        glows.push_back(static_cast<int>(call.args[0]) * 1000 + static_cast<int>(call.args[1]));
        continue;
      }
      const int i = static_cast<int>(std::find(boss.wingImages, boss.wingImages + 5, handle) -
                                     boss.wingImages);
      ASSERT_LT(i, 5);
      EXPECT_EQ(i, static_cast<int>(wings.size()));  // wings 0..4 in order
      EXPECT_EQ(call.blendMode, c.wingMode);
      if (c.wingMode != 0) {
        EXPECT_EQ(call.blendWeight, c.wingWeight);
      }
      EXPECT_EQ(call.args[0], static_cast<int>(bossParts[i].x) - 25);
      EXPECT_EQ(call.args[1], static_cast<int>(bossParts[i].y) - 25);
      wings.push_back(static_cast<int>(call.args[0]) * 1000 + static_cast<int>(call.args[1]));
    }
    EXPECT_EQ(wings.size(), 5u);
    EXPECT_EQ(glows, wings);  // one glow on every wing, after all the wings
  }
  // The draw leaves the blend mode at none, and no hit flash is drawn or lowered.
  bossHitFlash = 255;
  playState = kStagePlaying;
  fade = 0;
  headless::ClearLog();
  boss.draw();
  boss.draw();
  EXPECT_EQ(bossHitFlash, 255);
  headless::ClearLog();
  DrawGraphAt(0, 0, boss.wingGlowImage, 0);
  EXPECT_EQ(headless::Log().back().blendMode, 0);
}

// Only while playing, one particle a draw from the wing of the running attack;
// attack 5 belongs to no wing.
TEST_F(LogionTest, TheAttackingWingGlitters) {
  for (int8_t phase = 0; phase <= 5; ++phase) {
    for (int8_t state :
         {kStagePlaying, kStageShipDestroyed, kStageBossDestroyed, kStageIntroduction}) {
      SCOPED_TRACE(phase * 10 + state);
      bossPhase = phase;
      playState = state;
      clearEnemyShots();
      boss.draw();
      std::vector<const EnemyShot*> particles;
      for (const auto& s : enemyShots) {
        if (s.kind != 0) particles.push_back(&s);
      }
      if (state != kStagePlaying || phase == 5) {
        EXPECT_TRUE(particles.empty());
        continue;
      }
      ASSERT_EQ(particles.size(), 1u);
      const EnemyShot& p = *particles[0];
      EXPECT_EQ(p.kind, 66);
      EXPECT_EQ(p.counter, 20);
      EXPECT_EQ(p.images, &boss.particleImages[phase]);
      EXPECT_EQ(p.x, bossParts[phase].x);
      EXPECT_EQ(p.y, bossParts[phase].y);
      EXPECT_NEAR(std::hypot(p.vx, p.vy), 2.0, 1e-9);
    }
  }
}

struct AttackCounts {
  int attack, variant;
  std::map<int, int> shots;  // by kind, over the 360 frames after the choice
};

// Shots of each attack and variant over one run (t = 1..360 after the frame
// that chose the variant).
TEST_F(LogionTest, ShotsOfEachAttackAndVariant) {
  const AttackCounts cases[] = {
      {0, 1, {{7, 360}}},  {0, 2, {{2, 720}}}, {1, 1, {{63, 99}}},  {1, 2, {{56, 180}}},
      {2, 1, {{61, 28}}},  {3, 1, {{59, 3}}},  {3, 2, {{43, 28}}},  {4, 1, {{62, 119}}},
      {4, 2, {{27, 48}}},  {5, 1, {{64, 15}}},
  };
  boss.draw();  // the wings get their places
  clearEnemyShots();
  for (const AttackCounts& c : cases) {
    SCOPED_TRACE(c.attack * 10 + c.variant);
    bossPhase = static_cast<int8_t>(c.attack);
    boss.patternStep = c.variant;
    boss.frameCounter = 0;
    bossHp = 0.0;  // the hit points do not matter to a running attack
    EXPECT_EQ(countSpawns(360), c.shots);
    EXPECT_EQ(bossPhase, c.attack);
    EXPECT_EQ(boss.patternStep, c.variant);
  }
}

// The frame that starts an attack only chooses its variant; a repeated attack
// chooses anew, and the two-variant attacks reach both.
TEST_F(LogionTest, EachAttackStartsByChoosingItsVariant) {
  std::map<int, std::set<int>> variants;
  bossHp = 1000.0;  // below a third: all six attacks
  for (int run = 0; run < 300; ++run) {
    endAttack();
    boss.patternStep = 7;
    boss.update();
    EXPECT_EQ(boss.frameCounter, 0);
    for (const auto& s : enemyShots) EXPECT_EQ(s.kind, 0);
    const bool twoWays = bossPhase == 0 || bossPhase == 1 || bossPhase == 3 || bossPhase == 4;
    if (twoWays) {
      EXPECT_TRUE(boss.patternStep == 1 || boss.patternStep == 2);
    } else {
      EXPECT_EQ(boss.patternStep, 1);
    }
    variants[bossPhase].insert(boss.patternStep);
    bossHp = 1000.0;
  }
  ASSERT_EQ(variants.size(), 6u);
  for (int a : {0, 1, 3, 4}) EXPECT_EQ(variants[a].size(), 2u) << a;

  // The first attack starts on the first update, t = 1.
  boss.frameCounter = 0;
  boss.patternStep = 0;
  bossPhase = 2;
  boss.update();
  EXPECT_EQ(boss.frameCounter, 1);
  EXPECT_EQ(boss.patternStep, 1);
}

// The sixth attack needs the hit points (after this frame's 0.1) strictly below
// a third of the maximum; a running attack 5 finishes even once they climb back.
TEST_F(LogionTest, TheSixthAttackOnlyBelowAThird) {
  struct Case {
    double hpBeforeHeal;
    bool allowsFive;
  };
  const double third = 4000.0 * 0.3333333333333333;
  for (const Case& c : {Case{4000.0, false}, Case{third - 0.1, false}, Case{third, false},
                        Case{third - 0.11, true}, Case{0.0, true}}) {
    SCOPED_TRACE(c.hpBeforeHeal);
    std::set<int> seen;
    for (int run = 0; run < 200; ++run) {
      bossHp = c.hpBeforeHeal;
      endAttack();
      boss.update();
      clearEnemyShots();
      seen.insert(bossPhase);
    }
    EXPECT_EQ(seen.count(5) == 1, c.allowsFive);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), c.allowsFive ? 5 : 4);
  }

  bossPhase = 5;
  boss.patternStep = 1;
  boss.frameCounter = 100;
  bossHp = 4000.0;
  for (int f = 101; f <= 360; ++f) boss.update();
  EXPECT_EQ(bossPhase, 5);
  boss.update();
  EXPECT_LE(bossPhase, 4);
}

// The attacks fire from where the last draw left the wings, one frame old.
TEST_F(LogionTest, AttacksFireFromTheWingsOfTheLastDraw) {
  bossParts[0].x = 100.0;
  bossParts[0].y = 50.0;
  bossPhase = 0;
  boss.patternStep = 1;
  boss.frameCounter = 99;
  playerX = 100;
  playerY = 450;
  boss.update();  // t = 100: counter 360 - 100
  const EnemyShot& delayed = enemyShots[0];
  ASSERT_EQ(delayed.kind, 7);
  EXPECT_EQ(delayed.x, 100.0);
  EXPECT_EQ(delayed.y, 50.0);
  EXPECT_EQ(delayed.counter, 260);
  EXPECT_NEAR(delayed.vx, 0.0, 1e-9);
  EXPECT_NEAR(delayed.vy, 5.0, 1e-9);
  EXPECT_EQ(delayed.images, boss.delayedImage);
  clearEnemyShots();

  boss.frameCounter = 359;
  boss.update();
  EXPECT_EQ(enemyShots[0].counter, 0);  // the last ones set off at once
  clearEnemyShots();

  // Fireballs at the ship and around it, 15..20 pixels a frame.
  boss.patternStep = 2;
  boss.frameCounter = 0;
  for (int f = 0; f < 50; ++f) {
    boss.update();
    for (int k = 0; k < 2; ++k) {
      const EnemyShot& s = enemyShots[k];
      ASSERT_EQ(s.kind, 2);
      EXPECT_EQ(s.counter, 0);
      EXPECT_TRUE(s.images == &boss.fireImages[0] || s.images == &boss.fireImages[1]);
      const double speed = std::hypot(s.vx, s.vy);
      EXPECT_NEAR(speed, std::round(speed), 1e-9);
      EXPECT_GE(speed, 15.0 - 1e-9);
      EXPECT_LE(speed, 20.0 + 1e-9);
      if (k == 0) {
        EXPECT_NEAR(s.vx, 0.0, 1e-9);  // the first straight at the ship
      }
    }
    EXPECT_EQ(enemyShots[2].kind, 0);
    clearEnemyShots();
  }
}

// Ice edges from wing 3 fly faster the higher the wing: 6 + 0.02 x (400 - y).
TEST_F(LogionTest, IceEdgesAreFasterFromAHigherWing) {
  struct Case {
    double wingY, speed;
  };
  for (const Case& c : {Case{300.0, 8.0}, Case{450.0, 5.0}, Case{30.0, 13.4}}) {
    SCOPED_TRACE(c.wingY);
    bossParts[3].x = 200.0;
    bossParts[3].y = c.wingY;
    bossPhase = 3;
    boss.patternStep = 2;
    boss.frameCounter = 24;
    boss.update();
    int edges = 0;
    for (const auto& s : enemyShots) {
      if (s.kind == 0) continue;
      ASSERT_EQ(s.kind, 43);
      EXPECT_EQ(s.images, boss.iceEdgeImages);
      EXPECT_EQ(s.x, 200.0);
      EXPECT_EQ(s.y, c.wingY);
      EXPECT_NEAR(std::hypot(s.vx, s.vy), c.speed, 1e-9);
      EXPECT_GE(s.angle, 60 * kDegToRad - 1e-12);  // downward, 60..120 degrees
      EXPECT_LE(s.angle, 120 * kDegToRad + 1e-12);
      ++edges;
    }
    EXPECT_EQ(edges, 2);
    clearEnemyShots();
  }
}

TEST_F(LogionTest, PatternGeometry) {
  // Attack 1, variant 2: five pairs from wing 1, turning both ways.
  bossParts[1].x = 400.0;
  bossParts[1].y = 150.0;
  bossPhase = 1;
  boss.patternStep = 2;
  boss.frameCounter = 19;
  boss.update();
  for (int i = 0; i < 10; ++i) {
    const EnemyShot& s = enemyShots[i];
    ASSERT_EQ(s.kind, 56);
    EXPECT_EQ(s.counter, i % 2);
    EXPECT_NEAR(s.angle, (36 * (i % 2) + 72 * (i / 2)) * kDegToRad, 1e-9);
    EXPECT_EQ(s.x, 400.0);
    EXPECT_EQ(s.images, &boss.curveImage);
  }
  clearEnemyShots();

  // Attack 1, variant 1: lances from above the screen at x 10..630.
  boss.patternStep = 1;
  for (int f = 0; f < 200; ++f) {
    boss.frameCounter = 0;
    boss.update();
    const EnemyShot& s = enemyShots[0];
    ASSERT_EQ(s.kind, 63);
    EXPECT_EQ(s.y, -200.0);
    EXPECT_GE(s.x, 10.0);
    EXPECT_LE(s.x, 630.0);
    clearEnemyShots();
  }

  // Attack 2: four zigzag shots from wing 2, right, down, left and up.
  bossParts[2].x = 250.0;
  bossParts[2].y = 300.0;
  bossPhase = 2;
  boss.patternStep = 1;
  boss.frameCounter = 49;
  boss.update();
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(enemyShots[i].kind, 61);
    EXPECT_NEAR(enemyShots[i].vx, 6.0 * std::cos(i * 1.5707963267945), 1e-9);
    EXPECT_NEAR(enemyShots[i].vy, 6.0 * std::sin(i * 1.5707963267945), 1e-9);
  }
  clearEnemyShots();

  // Attack 3, variant 1: a bouncing shot aimed at the ship at 25, counting 300.
  bossParts[3].x = 320.0;
  bossParts[3].y = 100.0;
  playerX = 320;
  playerY = 400;
  bossPhase = 3;
  boss.patternStep = 1;
  boss.frameCounter = 99;
  boss.update();
  ASSERT_EQ(enemyShots[0].kind, 59);
  EXPECT_EQ(enemyShots[0].counter, 300);
  EXPECT_NEAR(enemyShots[0].vy, 25.0, 1e-9);
  EXPECT_EQ(enemyShots[0].images, &boss.bounceImage);
  clearEnemyShots();

  // Attack 4, variant 1: braking shots from wing 4 at 10..15.
  bossParts[4].x = 500.0;
  bossParts[4].y = 120.0;
  bossPhase = 4;
  boss.patternStep = 1;
  boss.frameCounter = 0;
  for (int f = 0; f < 29; ++f) {
    boss.update();
    const EnemyShot& s = enemyShots[0];
    ASSERT_EQ(s.kind, 62);
    EXPECT_EQ(s.x, 500.0);
    EXPECT_EQ(s.images, &boss.brakeImage);
    const double speed = std::hypot(s.vx, s.vy);
    EXPECT_GE(speed, 10.0 - 1e-9);
    EXPECT_LE(speed, 15.0 + 1e-9);
    clearEnemyShots();
  }

  // Attack 4, variant 2: twelve shots on a circle of 300 around the ship, each
  // heading for its centre, setting off 5 frames apart, trailing.
  playerX = 200;
  playerY = 380;
  boss.patternStep = 2;
  boss.frameCounter = 119;
  boss.update();
  for (int i = 0; i < 12; ++i) {
    const EnemyShot& s = enemyShots[i];
    ASSERT_EQ(s.kind, 27);
    EXPECT_EQ(s.counter, -5 * i);
    EXPECT_NEAR(std::hypot(s.x - 200.0, s.y - 380.0), 300.0, 1e-9);
    EXPECT_NEAR(s.x + 300.0 * std::cos(s.angle), 200.0, 1e-6);
    EXPECT_NEAR(s.y + 300.0 * std::sin(s.angle), 380.0, 1e-6);
    EXPECT_EQ(s.images, &boss.convergingImage);
    EXPECT_EQ(s.extra[0], &boss.trailImage);
  }
  EXPECT_EQ(enemyShots[12].kind, 0);
  clearEnemyShots();

  // Attack 5: five seed droppers from (320, 195), each with its own seed picture.
  bossPhase = 5;
  boss.patternStep = 1;
  boss.frameCounter = 39;
  boss.update();
  for (int i = 0; i < 5; ++i) {
    const EnemyShot& s = enemyShots[i];
    ASSERT_EQ(s.kind, 64);
    EXPECT_EQ(s.x, 320.0);
    EXPECT_EQ(s.y, 195.0);
    EXPECT_NEAR(s.angle, (40 + 72 * i - 2) * kDegToRad, 1e-9);
    EXPECT_EQ(s.images, &boss.seedImages[i]);
  }
}

// A shot on a wing hurts the boss by its damage times the attack and tension
// factors and is used up; the wing stays. The ring's centre is no body.
TEST_F(LogionTest, WingHitsGoToTheBoss) {
  boss.draw();
  clearEnemyShots();
  attackFactor = 1.3f;
  tensionFactor = 2.0f;
  playerEnergy = 0.0;
  const uint32_t scoreBefore = score;
  std::memset(playerShots, 0, sizeof(PlayerShot) * 300);
  PlayerShot& shot = playerShots[0];
  shot.kind = 1;
  shot.x = bossParts[2].x + 20;  // the wing's box is 35 x 35: 17 either side
  shot.y = bossParts[2].y;
  shot.hitWidth = 20;
  shot.hitHeight = 35;
  shot.damage = 5;
  shot.energyGain = 1.0;
  shot.canHit = 1;
  boss.draw();
  EXPECT_EQ(shot.kind, 0);
  EXPECT_NEAR(bossHp, 4000.0 - 5 * 1.3f * 2.0f, 1e-4);
  EXPECT_EQ(playerEnergy, 1.0);  // the shot's own gain only
  EXPECT_GT(score, scoreBefore);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(bossParts[i].state, 1);

  // Even in the end sequences.
  playState = kStageBossDestroyed;
  fade = 100;
  shot.kind = 1;
  boss.draw();
  EXPECT_EQ(shot.kind, 0);
  EXPECT_NEAR(bossHp, 4000.0 - 2 * 5 * 1.3f * 2.0f, 1e-4);

  // The ring's centre: nothing there to hit, and the body refuses.
  const double hpBefore = bossHp;
  shot.kind = 1;
  shot.x = bossX;
  shot.y = bossY;
  boss.draw();
  EXPECT_EQ(shot.kind, 1);
  EXPECT_FALSE(hitTestBoss(&shot));
  EXPECT_EQ(bossHp, hpBefore);

  // The sub-weapons home on the five wings and never on the body.
  currentStage = 6;
  std::set<double*> targets;
  for (int i = 0; i < 200; ++i) {
    double *x = nullptr, *y = nullptr;
    int32_t* alive = nullptr;
    pickRandomTarget(&x, &y, &alive);
    EXPECT_EQ(*alive, 1);
    targets.insert(x);
  }
  std::set<double*> wings;
  for (int i = 0; i < 5; ++i) wings.insert(&bossParts[i].x);
  EXPECT_EQ(targets, wings);
}

// The load from the archive: start values, the wings, and every image at the
// size of its cells.
class LogionLoadTest : public StageDataTest {};

TEST_F(LogionLoadTest, LoadSetsItsStartAndCutsItsImages) {
  currentStage = 6;
  currentDifficulty = 6;
  std::set<int> firstAttacks;
  for (int run = 0; run < 40; ++run) {
    resetStageState();
    bossImage = 12345;
    bossParts[7].state = 1;
    bossParts[7].mode = 1;
    LogionBoss boss;
    boss.patternStep = boss.spare = boss.frameCounter = 5;
    boss.ringTilt = boss.ringTurn = 1.0;
    int8_t playState = kStageIntroduction;
    int32_t fade = 0;
    boss.load(&playState, &fade);
    firstAttacks.insert(bossPhase);
    if (run > 0) continue;

    expectBaseLoaded(boss, &playState, &fade);
    EXPECT_EQ(boss.ringRadius, 170);
    EXPECT_EQ(boss.ringTilt, 0.0);
    EXPECT_EQ(boss.ringTurn, 0.0);
    EXPECT_EQ(bossHp, 4000.0);
    EXPECT_EQ(bossMaxHp, 4000.0);
    EXPECT_EQ(bossBodyShielded, 1);
    EXPECT_EQ(bossX, 320.0);
    EXPECT_EQ(bossY, 240.0);
    EXPECT_EQ(bossImage, -1);
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(bossParts[i].state, i < 5 ? 1 : 0) << i;
      EXPECT_EQ(bossParts[i].mode, 0) << i;
    }
    EXPECT_NEAR(bossParts[0].angle, -90 * kDegToRad, 1e-12);
    EXPECT_NEAR(bossParts[4].angle, 198 * kDegToRad, 1e-12);

    std::vector<SizedImage> images = {
        {"LBOTTOM", boss.wingGlowImage, 50, 50},   {"ES_GUNG", boss.bounceImage, 30, 30},
        {"ES_SQSHOT", boss.zigzagImage, 30, 30},   {"ES_SDRAIN", boss.brakeImage, 24, 24},
        {"ES_DIVINE", boss.lanceImage, 14, 150},   {"ES_PREV", boss.curveImage, 20, 20},
        {"ES_PRSPEC", boss.trailImage, 20, 20},    {"ES_BINSTALL", boss.convergingImage, 30, 30},
        {"ES_NORMAL2", boss.delayedImage[0], 25, 25},
    };
    for (int h : boss.wingImages) images.push_back({"LOGION", h, 50, 50});
    for (int h : boss.seedImages) images.push_back({"ES_SGARDEN", h, 37, 20});
    for (int h : boss.fireImages) images.push_back({"ES_FIRE", h, 50, 50});
    for (int h : boss.iceEdgeImages) images.push_back({"ES_ICEEDGE", h, 50, 120});
    for (int h : boss.particleImages) images.push_back({"ES_LOGIONPAR", h, 15, 15});
    ASSERT_NO_FATAL_FAILURE(expectSizedDistinctImages(images));
  }
  // The first attack is one of 0..4.
  EXPECT_EQ(firstAttacks, (std::set<int>{0, 1, 2, 3, 4}));
}

}  // namespace

namespace {

// The extra stage played from its set-up to the boss's destruction by a player
// that keeps under the lowest wing and fires. The fight is long (4000 hit points
// that grow back), so the ship has the strong frame and its hit points are
// topped up whenever they fall below half; it is still hit along the way.
class LogionStageTest : public StageDataTest {};

TEST_F(LogionStageTest, ScriptedPlayerDestroysTheStage6Boss) {
  currentStage = 6;
  currentDifficulty = 6;
  shipFrame = 7;
  std::set<int> attacks;
  int topUps = 0;
  onFrame = [&](int) {
    int lowest = 0;
    for (int i = 1; i < 5; ++i) {
      if (bossParts[i].y > bossParts[lowest].y) lowest = i;
    }
    const double target = bossParts[lowest].x;
    fireAndSteerUnder(target);
    attacks.insert(bossPhase);
    if (playerHp < playerMaxHp / 2) {
      playerHp = playerMaxHp;
      ++topUps;
    }
  };
  headless::EnableLog(true);
  stageScene();
  collectLog();
  EXPECT_EQ(currentScene, SceneNumber::StageResult);
  EXPECT_LE(bossHp, 0.0);
  EXPECT_EQ(bossAlive, 0);
  EXPECT_GT(topUps, 0);
  EXPECT_GE(attacks.size(), 4u);
  EXPECT_GT(score, 0u);
  // No body picture: the body measures 0 x 0; the extra stage's own music.
  EXPECT_EQ(bossImageWidth, 0);
  EXPECT_EQ(bossImageHeight, 0);
  ASSERT_FALSE(musicPlayed.empty());
  EXPECT_EQ(musicPlayed.front(), musicFileNames[9]);
}

}  // namespace
