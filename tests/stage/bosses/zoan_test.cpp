#include "stage/bosses/zoan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "platform/platform.h"
#include "shell/archive.h"
#include "shell/shell.h"
#include "stage/core_fixture.h"
#include "stage/enemy_shots.h"
#include "stage/stage_state.h"
#include "stage/stage_test_pack.h"
#include "stage/stage_test_support.h"

namespace {

constexpr double kDeg = 0.01745329251993889;

// A stage 3 boss set up as its load leaves it, with blank images in place of
// the archive's so that its draws show in the call log.
class ZoanTest : public StageCoreTest {
 protected:
  void SetUp() override {
    StageCoreTest::SetUp();
    currentStage = 3;
    bossBodyTest = hitTestZoanBody;
    // The load's own set-up without the archive: a pack holding only blank
    // pictures of the right sizes.
    stagetest::usePack({{"ZOAN.bmp", 140, 140},      {"ZOAN_SUB.bmp", 118, 60},
                        {"ZOAN_SUB2.bmp", 95, 25},   {"ZOAN2.bmp", 140, 140},
                        {"ES_FPAIN.bmp", 84, 240},   {"ES_ICECLD.bmp", 50, 50},
                        {"ES_FSTOME1.bmp", 20, 20},  {"ES_FSTOME2.bmp", 20, 20},
                        {"ES_IDRIGHT.bmp", 200, 200}, {"ES_IDLASER.bmp", 100, 480},
                        {"ES_SDROP.bmp", 30, 30},    {"ES_ICE.bmp", 63, 21},
                        {"ES_ICEEDGE.bmp", 200, 480}, {"ES_CMINE.bmp", 86, 45},
                        {"ES_ICEROCK.bmp", 60, 15},  {"ES_IDBEEM.bmp", 80, 45},
                        {"ES_ICERIGHT.bmp", 36, 9}});
    loadBoss();
  }

  void loadBoss() {
    bossX = 320.0;
    boss.load(&playState, &fade);
    GetGraphDimensions(bossImage, &bossImageWidth, &bossImageHeight);
    clearEnemyShots();
  }

  std::map<int, int> countSpawns(int frames) { return ::countSpawns(boss, frames); }

  ZoanBoss boss;
  int8_t playState = kStagePlaying;
  int32_t fade = 0;
};

TEST_F(ZoanTest, LoadPlacesArmsAndHazardsAndCutsItsImages) {
  EXPECT_EQ(bossX, 320.0);
  EXPECT_EQ(bossY, 100.0);
  EXPECT_EQ(bossImageWidth, 140);
  const double targets[6] = {225, 180, 135, -45, 0, 45};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const BossPart& arm = bossParts[i];
    EXPECT_EQ(arm.state, 1);
    EXPECT_EQ(arm.hp, 200);
    EXPECT_EQ(arm.mode, 0);
    EXPECT_GE(arm.timer, 100);
    EXPECT_LE(arm.timer, 300);
    EXPECT_EQ(arm.radius, 80.0);
    EXPECT_DOUBLE_EQ(boss.armTargetAngle[i], targets[i] * kDeg);
    EXPECT_NEAR(arm.x, i < 3 ? 240.0 : 400.0, 1e-9);
    EXPECT_NEAR(arm.y, 100.0, 1e-9);
  }
  for (int i = 6; i <= 10; ++i) {
    SCOPED_TRACE(i);
    const BossPart& hazard = bossParts[i];
    EXPECT_EQ(hazard.state, 2);
    EXPECT_EQ(hazard.mode, 1);
    EXPECT_GE(hazard.timer, -100);
    EXPECT_LE(hazard.timer, -60);
    EXPECT_GE(hazard.x, 20.0);
    EXPECT_LE(hazard.x, 620.0);
    EXPECT_GE(hazard.y, 20.0);
    EXPECT_LE(hazard.y, 460.0);
  }
  EXPECT_EQ(bossParts[11].state, 0);

  std::vector<SizedImage> images = {
      {"ZOAN_SUB2", boss.armImage, 95, 25}, {"ZOAN2", boss.backImage, 140, 140},
      {"ZOAN_SUB", boss.subImage, 118, 60}, {"ES_SDROP", boss.dropImage, 30, 30}};
  for (int h : boss.iceImages) images.push_back({"ES_ICE", h, 21, 21});
  for (int h : boss.iceEdgeImages) images.push_back({"ES_ICEEDGE", h, 50, 120});
  for (int h : boss.mineImages) images.push_back({"ES_CMINE", h, 43, 45});
  for (int h : boss.iceRockImages) images.push_back({"ES_ICEROCK", h, 15, 15});
  for (int h : boss.beamSparkImages) images.push_back({"ES_IDBEEM", h, 80, 15});
  for (int h : boss.circlingShotImages) images.push_back({"ES_ICERIGHT", h, 9, 9});
  ASSERT_NO_FATAL_FAILURE(expectSizedDistinctImages(images));
}

// The first leg starts from the load position; every leg glides 199 frames
// and stands 151, and the body never leaves the box of the targets.
TEST_F(ZoanTest, WanderLegsStayInsideTheirTargetBox) {
  bossHp = bossMaxHp;  // phase 0 throughout
  boss.update();
  EXPECT_EQ(boss.wanderCounter, 1);
  const double vx = bossVelX, vy = bossVelY;
  const double tx = 320.0 + vx / 0.005, ty = 100.0 + vy / 0.005;
  EXPECT_GE(tx, 100.0 - 1e-6);
  EXPECT_LE(tx, 540.0 + 1e-6);
  EXPECT_GE(ty, 80.0 - 1e-6);
  EXPECT_LE(ty, 260.0 + 1e-6);
  EXPECT_DOUBLE_EQ(bossX, 320.0 + vx);

  for (int f = 2; f <= 199; ++f) boss.update();
  const double stopX = bossX, stopY = bossY;
  EXPECT_NEAR(stopX, 320.0 + 0.995 * (tx - 320.0), 1e-6);
  EXPECT_NEAR(stopY, 100.0 + 0.995 * (ty - 100.0), 1e-6);
  for (int f = 200; f <= 350; ++f) boss.update();
  EXPECT_EQ(bossX, stopX);
  EXPECT_EQ(bossY, stopY);
  EXPECT_EQ(boss.wanderCounter, 0);
  boss.update();  // a new leg
  EXPECT_NE(bossX, stopX);

  for (int f = 0; f < 350 * 30; ++f) {
    boss.update();
    clearEnemyShots();
    ASSERT_GE(bossX, 100.0);
    ASSERT_LE(bossX, 540.0);
    ASSERT_GE(bossY, 80.0);
    ASSERT_LE(bossY, 260.0);
  }

  // The last phase aims higher from its next leg on.
  bossPhase = 2;
  bossHp = 0.0;
  boss.wanderCounter = 0;
  for (int leg = 0; leg < 20; ++leg) {
    boss.update();
    const double target = bossY - bossVelY + bossVelY / 0.005;
    ASSERT_GE(target, 50.0 - 1e-6);
    ASSERT_LE(target, 200.0 + 1e-6);
    for (int f = 1; f < 350; ++f) boss.update();
  }
}

// Phase 0 runs the records d..d+5 that hold hazards: d of them.
TEST_F(ZoanTest, HazardsRunByDifficultyAndStopInPhaseOne) {
  for (int d = 2; d <= 5; ++d) {
    SCOPED_TRACE(d);
    currentDifficulty = d;
    bossPhase = 0;
    bossHp = bossMaxHp;
    loadBoss();
    int before[11];
    for (int i = 6; i <= 10; ++i) before[i] = bossParts[i].timer;
    boss.update();
    for (int i = 6; i <= 10; ++i) {
      EXPECT_EQ(bossParts[i].timer, before[i] + (i <= d + 5 ? 1 : 0)) << i;
    }
  }

  // Once phase 1 begins no hazard counts on.
  bossHp = 0.5 * bossMaxHp;
  boss.update();
  ASSERT_EQ(bossPhase, 1);
  const int t = bossParts[6].timer;
  for (int f = 0; f < 100; ++f) boss.update();
  EXPECT_EQ(bossParts[6].timer, t);
}

// A hazard waits, charging every other frame over its last 40 frames, then
// strikes with a chain aimed at the ship from its load place.
TEST_F(ZoanTest, HazardChargesThenFiresAnAimedChain) {
  BossPart& h = bossParts[6];
  h.timer = -45;
  h.x = 100.0;
  h.y = 200.0;
  playerX = 400;
  playerY = 200;
  int particles = 0;
  for (int f = 0; f < 44; ++f) {
    clearEnemyShots();
    boss.runHazard(&h);
    for (const EnemyShot& s : enemyShots) {
      if (s.kind == 37) {
        ++particles;
        EXPECT_EQ(s.x, 100.0);
        EXPECT_EQ(s.y, 200.0);
        EXPECT_EQ(s.counter, 40);
        EXPECT_EQ(s.images, boss.iceImages);
      }
    }
    ASSERT_EQ(liveShotsByKind().count(39), 0u);
  }
  EXPECT_EQ(particles, 19);  // at timers -38, -36, ..., -2
  EXPECT_EQ(h.timer, -1);
  clearEnemyShots();
  boss.runHazard(&h);  // the timer reaches 0: strike
  ASSERT_EQ(enemyShots[0].kind, 39);
  EXPECT_EQ(enemyShots[1].kind, 0);
  EXPECT_NEAR(enemyShots[0].vx, 20.0, 1e-9);
  EXPECT_NEAR(enemyShots[0].vy, 0.0, 1e-9);
  EXPECT_EQ(enemyShots[0].x, 100.0);
  EXPECT_EQ(enemyShots[0].counter, 0);
  EXPECT_EQ(h.mode, 0);
  EXPECT_EQ(h.timer, 0);
}

// Each strike pattern with its shots, and the choice of the next one.
TEST_F(ZoanTest, HazardPatternsMakeTheirShots) {
  BossPart& h = bossParts[6];
  playerX = 300;
  playerY = 400;
  auto strike = [&](int mode, double x, double y) {
    clearEnemyShots();
    h.mode = mode;
    h.x = x;
    h.y = y;
    h.timer = -1;
    boss.runHazard(&h);
  };

  strike(1, 300.0, 100.0);
  ASSERT_EQ(enemyShots[0].kind, 39);
  EXPECT_NEAR(enemyShots[0].vx, 0.0, 1e-9);
  EXPECT_NEAR(enemyShots[0].vy, 20.0, 1e-9);
  EXPECT_EQ(enemyShots[0].images, boss.iceEdgeImages);
  EXPECT_EQ(h.mode, 0);

  strike(2, 50.0, 60.0);
  ASSERT_EQ(enemyShots[0].kind, 40);
  EXPECT_EQ(enemyShots[0].counter, 150);
  EXPECT_EQ(enemyShots[0].images, boss.mineImages);
  EXPECT_EQ(enemyShots[0].extra[0], boss.iceRockImages);
  EXPECT_EQ(h.mode, 0);

  strike(4, 300.0, 100.0);
  std::vector<double> angles;
  for (const EnemyShot& s : enemyShots) {
    if (s.kind == 39) angles.push_back(s.angle);
  }
  ASSERT_EQ(angles.size(), 3u);
  const double aim = 1.5707963267948966;
  EXPECT_NEAR(angles[0], aim - 0.392699081698625, 1e-12);
  EXPECT_NEAR(angles[1], aim, 1e-12);
  EXPECT_NEAR(angles[2], aim + 0.392699081698625, 1e-12);
  EXPECT_EQ(h.mode, 0);

  // The pillar stands at timer 0 and the hazard stays in pattern 3 until 100,
  // charging every other frame while it stands.
  strike(3, 200.0, 600.0);
  ASSERT_EQ(enemyShots[0].kind, 36);
  EXPECT_EQ(enemyShots[0].y, 600.0);
  EXPECT_EQ(enemyShots[0].counter, -100);
  EXPECT_EQ(enemyShots[0].images, &boss.pillarImage);
  EXPECT_EQ(enemyShots[0].extra[0], boss.iceImages);
  EXPECT_EQ(enemyShots[0].extra[1], &boss.iceCloudImage);
  int charge = 0;
  for (int f = 1; f <= 100; ++f) {
    clearEnemyShots();
    boss.runHazard(&h);
    for (const EnemyShot& s : enemyShots) {
      if (s.kind == 37) {
        ++charge;
        EXPECT_EQ(s.y, 600.0);  // the charge shows below the screen too
      }
      EXPECT_NE(s.kind, 36);
    }
    EXPECT_EQ(h.mode, f < 100 ? 3 : 0);
  }
  EXPECT_EQ(charge, 50);
}

// A chain struck from the ship's own place has no direction to aim along: it
// still leaves at its step of 20, to the right, and melts away like any other
// chain instead of stacking its links on the ship for the rest of the stage.
TEST_F(ZoanTest, ChainStruckFromTheShipsPlaceStillLeaves) {
  BossPart& h = bossParts[6];
  playerX = 300;
  playerY = 400;
  h.mode = 1;
  h.x = 300.0;
  h.y = 400.0;
  h.timer = -1;
  clearEnemyShots();
  boss.runHazard(&h);
  ASSERT_EQ(enemyShots[0].kind, 39);
  EXPECT_DOUBLE_EQ(enemyShots[0].vx, 20.0);
  EXPECT_DOUBLE_EQ(enemyShots[0].vy, 0.0);
  EXPECT_EQ(enemyShots[0].angle, 0.0);
  EXPECT_EQ(h.mode, 0);
  for (int f = 0; f < 100; ++f) updateEnemyShots();
  EXPECT_EQ(liveShotsByKind().count(39), 0u);
}

// The choice: patterns 1-2, 1-3 or 1-4 by difficulty, a new place, a wait of
// 100 to 200 frames; a pillar's place is below the screen.
TEST_F(ZoanTest, HazardChoosesPatternsByDifficulty) {
  const int highest[] = {0, 0, 2, 3, 4, 4};
  for (int d = 2; d <= 5; ++d) {
    SCOPED_TRACE(d);
    currentDifficulty = d;
    std::set<int> modes;
    BossPart& h = bossParts[7];
    for (int i = 0; i < 400; ++i) {
      h.mode = 0;
      h.timer = -1;
      boss.runHazard(&h);
      modes.insert(h.mode);
      ASSERT_GE(h.timer, -200);
      ASSERT_LE(h.timer, -100);
      ASSERT_GE(h.x, 20.0);
      ASSERT_LE(h.x, 620.0);
      if (h.mode == 3) {
        ASSERT_EQ(h.y, 600.0);
      } else {
        ASSERT_GE(h.y, 20.0);
        ASSERT_LE(h.y, 460.0);
      }
    }
    EXPECT_EQ(*modes.begin(), 1);
    EXPECT_EQ(*modes.rbegin(), highest[d]);
    EXPECT_EQ(static_cast<int>(modes.size()), highest[d]);
  }
}

// Phase thresholds are strict: exactly two thirds (one third) left changes
// nothing; the phase counter starts again on the change.
TEST_F(ZoanTest, PhasesChangeBelowTwoThirdsAndOneThird) {
  bossHp = bossMaxHp * 0.6666666666666666;
  boss.update();
  EXPECT_EQ(bossPhase, 0);
  bossHp -= 0.001;
  boss.update();
  EXPECT_EQ(bossPhase, 1);
  EXPECT_EQ(boss.frameCounter, 0);

  // The orbit particles on the first frame of the phase.
  clearEnemyShots();
  boss.update();
  std::vector<const EnemyShot*> orbit;
  for (const EnemyShot& s : enemyShots) {
    if (s.kind == 42) orbit.push_back(&s);
  }
  ASSERT_EQ(orbit.size(), 2u);
  EXPECT_EQ(orbit[0]->angle, 0.0);
  EXPECT_EQ(orbit[1]->angle, 0.78539816339725);
  EXPECT_EQ(orbit[0]->images, &boss.orbitImage1);
  EXPECT_EQ(orbit[1]->images, &boss.orbitImage2);
  EXPECT_EQ(orbit[0]->anchorX, &bossX);
  EXPECT_EQ(orbit[0]->anchorY, &bossY);
  EXPECT_EQ(orbit[0]->counter, 20);
  clearEnemyShots();
  boss.update();
  EXPECT_EQ(liveShotsByKind().count(42), 0u);

  bossHp = bossMaxHp * 0.3333333333333333;
  boss.update();
  EXPECT_EQ(bossPhase, 1);
  bossHp -= 0.001;
  boss.update();
  EXPECT_EQ(bossPhase, 2);
  EXPECT_EQ(boss.frameCounter, 0);
}

struct Phase1Counts {
  int difficulty, clouds, circling, rising;
};

// Over 1680 frames (a multiple of 8 and of every rising-edge interval).
const Phase1Counts kPhase1[] = {
    {2, 2100, 420, 18},
    {3, 2100, 630, 24},
    {4, 2100, 840, 33},
    {5, 2100, 1050, 56},
};

TEST_F(ZoanTest, PhaseOneShotsByDifficulty) {
  bossHp = bossMaxHp * 0.5;
  for (const Phase1Counts& c : kPhase1) {
    SCOPED_TRACE(c.difficulty);
    currentDifficulty = c.difficulty;
    bossPhase = 1;
    boss.frameCounter = 1;  // past the orbit particles
    auto counts = countSpawns(1680);
    EXPECT_EQ(counts[38], c.clouds);
    EXPECT_EQ(counts[44], c.circling);
    EXPECT_EQ(counts[43], c.rising);
    EXPECT_EQ(counts.size(), 3u);
  }
}

TEST_F(ZoanTest, PhaseOneShotsStartAroundTheBody) {
  currentDifficulty = 4;
  bossPhase = 1;
  bossHp = bossMaxHp * 0.5;
  bossX = 300.0;
  bossY = 150.0;
  boss.wanderCounter = 250;  // standing still
  boss.frameCounter = 199;   // 200 is a multiple of 8 and of 130 - 80
  boss.update();
  double lastCloudR = -1.0;
  int clouds = 0, circling = 0;
  for (const EnemyShot& s : enemyShots) {
    const double dx = s.x - bossX, dy = s.y - bossY;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (s.kind == 38) {
      // Cloud k lies within its own 36-degree sector, 40 to 60 pixels out.
      EXPECT_GE(r, 40.0 - 1e-9);
      EXPECT_LE(r, 60.0 + 1e-9);
      double a = std::atan2(dy, dx) / kDeg;
      if (a < -1e-6 || (clouds == 9 && a < 1e-6)) a += 360.0;
      EXPECT_GE(a, 36.0 * clouds - 1e-6);
      EXPECT_LE(a, 36.0 * clouds + 36.0 + 1e-6);
      EXPECT_EQ(s.counter, 40);
      lastCloudR = r;
      ++clouds;
    } else if (s.kind == 44) {
      EXPECT_NEAR(r, lastCloudR, 1e-9);  // on the ring of the tenth cloud
      EXPECT_EQ(s.counter, 500);
      const double speed = std::hypot(s.vx, s.vy);
      EXPECT_GE(speed, 4 * 0.4 + 1.0 - 1e-9);
      EXPECT_LE(speed, 4 * 0.4 + 2.0 + 1e-9);
      ++circling;
    } else if (s.kind == 43) {
      EXPECT_EQ(s.x, bossX);
      EXPECT_GE(s.angle, 60 * kDeg - 1e-12);
      EXPECT_LE(s.angle, 120 * kDeg + 1e-12);
      EXPECT_NEAR(std::hypot(s.vx, s.vy), (400.0 - 150.0) * 0.02 + 6.0, 1e-9);
      EXPECT_EQ(s.images, boss.iceEdgeImages);
    }
  }
  EXPECT_EQ(clouds, 10);
  EXPECT_EQ(circling, 4);
}

TEST_F(ZoanTest, PhaseOneBodyHurtsOnContact) {
  bossPhase = 1;
  bossHp = bossMaxHp * 0.5;
  boss.frameCounter = 2;
  boss.wanderCounter = 250;
  // Distance squared 1296: hurts; 1300: does not.
  playerX = 320 + 36;
  playerY = 100;
  boss.update();
  EXPECT_EQ(playerHp, playerMaxHp - 46);
  invulnerableFrames = 0;
  const double hp = playerHp;
  playerX = 320 + 34;  // 1156 + 144 = 1300
  playerY = 112;
  boss.update();
  EXPECT_EQ(playerHp, hp);
}

// Difficulty 2: the body never attacks in phase 2, yet the arms drop shots.
TEST_F(ZoanTest, PhaseTwoAtDifficultyTwoOnlyTheArmsDrop) {
  bossPhase = 2;
  bossHp = 1.0;
  playerX = 900;  // out of the way of the body
  auto counts = countSpawns(2000);
  EXPECT_EQ(counts.count(37), 0u);
  EXPECT_EQ(counts.count(45), 0u);
  EXPECT_EQ(counts.count(46), 0u);
  EXPECT_EQ(counts.count(47), 0u);
  // Each arm drops after 100..300 frames, then every 300..400.
  EXPECT_GE(counts[48], 6 * 5);
  EXPECT_LE(counts[48], 6 * 7);
  EXPECT_EQ(counts.size(), 1u);
  EXPECT_EQ(playerHp, playerMaxHp);
}

// Difficulties 3 to 5: a cycle of aura, beam and sparkles with a contact box
// from frame 81 to 100d + 139, then a pause of 500 - 80d frames.
TEST_F(ZoanTest, PhaseTwoCyclesByDifficulty) {
  for (int d = 3; d <= 5; ++d) {
    SCOPED_TRACE(d);
    currentDifficulty = d;
    bossPhase = 2;
    bossHp = 1.0;
    boss.frameCounter = 0;
    boss.wanderCounter = 250;
    bossX = 320.0;
    bossY = 100.0;
    for (int i = 0; i < 6; ++i) bossParts[i].state = 0;  // no arm drops
    const int cycle = 100 * d + 150;
    const int pause = 500 - 80 * d;
    std::vector<int> auraFrames, sparkFrames;
    std::map<int, int> particles;
    for (int f = 1; f <= 2 * (cycle + pause); ++f) {
      boss.update();
      for (const EnemyShot& s : enemyShots) {
        if (s.kind == 45 || s.kind == 47) {
          if (s.kind == 45) auraFrames.push_back(f);
          EXPECT_EQ(s.x, 0.0);
          EXPECT_EQ(s.counter, 0);
          EXPECT_EQ(s.images, s.kind == 45 ? &boss.auraImage : &boss.beamImage);
        } else if (s.kind == 46) {
          sparkFrames.push_back(f);
          EXPECT_EQ(s.x, 0.0);
          EXPECT_EQ(s.y, bossY + 70.0);
          EXPECT_GE(s.images, &boss.beamSparkImages[0]);
          EXPECT_LE(s.images, &boss.beamSparkImages[2]);
        } else if (s.kind == 37) {
          particles[f] += 1;
        }
      }
      clearEnemyShots();
    }
    ASSERT_EQ(auraFrames.size(), 2u);
    EXPECT_EQ(auraFrames[0], 1);
    EXPECT_EQ(auraFrames[1], cycle + pause + 1);
    // Two sparkles on each of frames 81 .. 100d + 139 of both cycles.
    EXPECT_EQ(static_cast<int>(sparkFrames.size()), 2 * 2 * (100 * d + 59));
    EXPECT_EQ(sparkFrames.front(), 81);
    EXPECT_EQ(sparkFrames[2 * (100 * d + 59) - 1], 100 * d + 139);
    EXPECT_EQ(sparkFrames[2 * (100 * d + 59)], cycle + pause + 81);
    // No body particles during the pause.
    for (const auto& [f, n] : particles) {
      EXPECT_TRUE(f <= cycle || f > cycle + pause) << f;
      EXPECT_EQ(n, 1);
    }
  }
}

// The sparkle spread b: the frame counter while below 110, 120 while holding,
// then 90 narrowing by 3 a frame; angles fall within 90 -/+ b / 2.
TEST_F(ZoanTest, PhaseTwoSparklesSpreadByTheCycle) {
  currentDifficulty = 3;
  bossPhase = 2;
  bossHp = 1.0;
  for (int i = 0; i < 6; ++i) bossParts[i].state = 0;
  struct Case {
    int frame, width;
  };
  for (const Case& c : {Case{81, 81}, Case{109, 109}, Case{110, 120}, Case{409, 120},
                        Case{410, 90}, Case{439, 3}}) {
    SCOPED_TRACE(c.frame);
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i < 2000; ++i) {
      boss.frameCounter = c.frame - 1;
      boss.update();
      for (const EnemyShot& s : enemyShots) {
        if (s.kind != 46) continue;
        lo = std::min(lo, s.angle / kDeg);
        hi = std::max(hi, s.angle / kDeg);
      }
      clearEnemyShots();
    }
    EXPECT_NEAR(lo, 90 - c.width / 2, 1e-6);
    EXPECT_NEAR(hi, 90 - c.width / 2 + c.width, 1e-6);
  }
}

TEST_F(ZoanTest, PhaseTwoContactBoxRunsOnlyWhileTheBeamIsOut) {
  currentDifficulty = 3;
  bossPhase = 2;
  bossHp = 1.0;
  boss.wanderCounter = 250;
  for (int i = 0; i < 6; ++i) bossParts[i].state = 0;
  playerX = 320;
  playerY = 150;  // within the 48 x 118 box around (320, 100)
  boss.frameCounter = 79;
  boss.update();  // frame 80: not yet
  EXPECT_EQ(playerHp, playerMaxHp);
  boss.update();  // frame 81
  EXPECT_EQ(playerHp, playerMaxHp - 46);
  invulnerableFrames = 0;
  boss.frameCounter = 100 * 3 + 139;
  boss.update();  // frame 440: over
  EXPECT_EQ(playerHp, playerMaxHp - 46);
}

TEST_F(ZoanTest, ArmsStackThenSpreadThenLeaveForTheEdges) {
  bossHp = bossMaxHp;
  boss.wanderCounter = 250;
  bossX = 300.0;
  bossY = 120.0;
  boss.update();
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(bossParts[i].x, i < 3 ? 220.0 : 380.0, 1e-9);
    EXPECT_NEAR(bossParts[i].y, 120.0, 1e-9);
  }

  bossPhase = 1;
  bossHp = bossMaxHp * 0.5;
  for (int f = 0; f < 600; ++f) boss.update();
  const double dirs[6][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {1, -1}, {1, 0}, {1, 1}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const BossPart& arm = bossParts[i];
    EXPECT_NEAR(arm.radius, 120.0, 1e-6);
    EXPECT_NEAR(arm.angle, boss.armTargetAngle[i], 1e-6);
    const double n = std::hypot(dirs[i][0], dirs[i][1]);
    EXPECT_NEAR(arm.x, bossX + 120.0 * dirs[i][0] / n, 1e-4);
    EXPECT_NEAR(arm.y, bossY + 120.0 * dirs[i][1] / n, 1e-4);
  }

  // Phase 2: the arms glide to the edge points whatever the body does.
  bossPhase = 2;
  bossHp = 1.0;
  playerX = 900;
  for (int i = 0; i < 6; ++i) bossParts[i].timer = 1000;
  for (int f = 0; f < 600; ++f) boss.update();
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(bossParts[i].x, ZoanBoss::kEdgeX[i], 1e-6);
    EXPECT_NEAR(bossParts[i].y, ZoanBoss::kEdgeY[i], 1e-6);
  }
  EXPECT_EQ(liveShotsByKind().count(48), 0u);

  // A drop 50 pixels behind the arm when its timer runs out, and a new wait.
  clearEnemyShots();
  bossParts[4].timer = 1;
  boss.update();
  ASSERT_EQ(enemyShots[0].kind, 48);
  EXPECT_NEAR(enemyShots[0].x, bossParts[4].x + std::cos(bossParts[4].angle + kPi) * 50, 1e-9);
  EXPECT_NEAR(enemyShots[0].y, bossParts[4].y + std::sin(bossParts[4].angle + kPi) * 50, 1e-9);
  EXPECT_EQ(enemyShots[0].images, &boss.dropImage);
  EXPECT_EQ(enemyShots[0].extra[0], boss.iceImages);
  EXPECT_EQ(enemyShots[0].counter, 0);
  EXPECT_GE(bossParts[4].timer, 300);
  EXPECT_LE(bossParts[4].timer, 400);
  EXPECT_EQ(enemyShots[1].kind, 0);
}

// Drop intervals by difficulty, and a reload that would land at 0 or below
// still drops on the next frame rather than never again.
TEST_F(ZoanTest, ArmDropWaitsByDifficulty) {
  bossPhase = 2;
  bossHp = 1.0;
  playerX = 900;
  for (int i = 1; i < 6; ++i) bossParts[i].state = 0;
  for (int d = 2; d <= 6; ++d) {
    SCOPED_TRACE(d);
    currentDifficulty = d;
    for (int i = 0; i < 200; ++i) {
      bossParts[0].timer = 1;
      boss.update();
      clearEnemyShots();
      ASSERT_GE(bossParts[0].timer, 400 - 50 * d);
      ASSERT_LE(bossParts[0].timer, 500 - 50 * d);
    }
  }
  bossParts[0].timer = -5;
  boss.update();
  EXPECT_EQ(liveShotsByKind()[48], 1);
}

TEST_F(ZoanTest, DrawPlacesBodyLayersAndFadesWhenDestroyed) {
  bossX = 300.7;
  bossY = 120.2;
  struct Case {
    int8_t state;
    int32_t fade;
    int mode, weight;
  };
  for (const Case& c : {Case{kStagePlaying, 0, 0, 255}, Case{kStageIntroduction, 0, 0, 255},
                        Case{kStageShipDestroyed, 40, 0, 255},
                        Case{kStageBossDestroyed, 100, 1, 155}}) {
    SCOPED_TRACE(static_cast<int>(c.state));
    playState = c.state;
    fade = c.fade;
    headless::ClearLog();
    boss.draw();
    const auto at = calls("DrawGraphAt");
    ASSERT_EQ(at.size(), 3u);
    const int bx = 300 - 70, by = 120 - 70;
    const double expect[3][4] = {{double(bx), double(by), double(boss.backImage), 0},
                                 {double(bx + 11), double(by + 40), double(boss.subImage), 1},
                                 {double(bx), double(by), double(bossImage), 0}};
    for (int i = 0; i < 3; ++i) {
      for (int k = 0; k < 4; ++k) EXPECT_EQ(at[i].args[k], expect[i][k]);
      EXPECT_EQ(at[i].blendMode, c.mode);
      if (c.mode != 0) {
        EXPECT_EQ(at[i].blendWeight, c.weight);
      }
    }
    const auto arms = calls("DrawGraphRotated");
    ASSERT_EQ(arms.size(), 6u);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(arms[i].args[0], static_cast<int>(bossParts[i].x));
      EXPECT_EQ(arms[i].args[3], bossParts[i].angle);
      EXPECT_EQ(arms[i].args[4], boss.armImage);
      EXPECT_EQ(arms[i].blendMode, c.mode);
      if (c.mode != 0) {
        EXPECT_EQ(arms[i].blendWeight, c.weight);
      }
    }
  }
  // Every draw leaves the blend mode at none.
  headless::ClearLog();
  DrawGraphAt(0, 0, boss.armImage, 0);
  EXPECT_EQ(calls("DrawGraphAt")[0].blendMode, 0);
}

TEST_F(ZoanTest, HitFlashShowsOnSixDrawsOfTheBody) {
  bossHitFlash = 255;
  int flashes = 0;
  for (int i = 0; i < 10; ++i) {
    headless::ClearLog();
    boss.draw();
    for (const auto& call : calls("DrawGraphAt")) {
      if (call.blendMode == 2) {
        EXPECT_EQ(call.args[2], bossImage);
        EXPECT_EQ(call.blendWeight, 255 - 50 * flashes);
        ++flashes;
      }
    }
  }
  EXPECT_EQ(flashes, 6);
}

// A shot over a stack of arms is taken by the first live arm of the stack only.
TEST_F(ZoanTest, ShotOnAStackHitsOnlyItsFirstLiveArm) {
  putShot(0, 240.0, 100.0);
  putShot(1, 400.0, 100.0);
  boss.draw();
  EXPECT_EQ(bossParts[0].hp, 199);
  EXPECT_EQ(bossParts[1].hp, 200);
  EXPECT_EQ(bossParts[2].hp, 200);
  EXPECT_EQ(bossParts[3].hp, 199);
  EXPECT_EQ(bossParts[4].hp, 200);
  EXPECT_EQ(playerShots[0].kind, 0);
  EXPECT_EQ(playerShots[1].kind, 0);

  bossParts[0].state = 0;
  putShot(0, 240.0, 100.0);
  boss.draw();
  EXPECT_EQ(bossParts[0].hp, 199);
  EXPECT_EQ(bossParts[1].hp, 199);
}

// Each of the three boxes along the arm takes hits; beyond them nothing does.
TEST_F(ZoanTest, ArmBoxesLieAlongTheArm) {
  bossParts[3].angle = 0.5;
  bossParts[3].x = 400.0;
  bossParts[3].y = 300.0;
  for (int i = 0; i < 6; ++i) {
    if (i != 3) bossParts[i].state = 0;
  }
  struct Case {
    double along;
    bool hits;
  };
  for (const Case& c : {Case{-35, true}, Case{0, true}, Case{35, true}, Case{-70, false},
                        Case{70, false}}) {
    SCOPED_TRACE(c.along);
    const int hp = bossParts[3].hp;
    // A small shot right on the point along the arm.
    putShot(0, 400.0 + std::cos(0.5) * c.along, 300.0 + std::sin(0.5) * c.along, 1, 2, 2);
    boss.draw();
    EXPECT_EQ(bossParts[3].hp, c.hits ? hp - 1 : hp);
    playerShots[0].kind = 0;
  }
}

// The 201st hit destroys the arm whatever the damage, with three bursts and
// d x multiplier x 1000 points; a destroyed arm is neither drawn, hit nor moved.
TEST_F(ZoanTest, ArmFallsOnThe201stHitAndIsGoneForGood) {
  currentDifficulty = 3;
  scoreMultiplier = 1.5f;
  for (int i = 1; i < 6; ++i) bossParts[i].state = 0;
  for (int hit = 1; hit <= 201; ++hit) {
    putShot(0, 240.0, 100.0).damage = (hit % 2 == 0) ? 1 : 500;
    boss.draw();
    ASSERT_EQ(bossParts[0].state, hit < 201 ? 1 : 0) << hit;
  }
  EXPECT_EQ(score, 4500u);

  // A shot whose damage is 0 costs nothing.
  bossParts[1].state = 1;
  bossParts[1].hp = 200;
  bossParts[1].x = 240.0;
  bossParts[1].y = 100.0;
  putShot(0, 240.0, 100.0).damage = 0;
  boss.draw();
  EXPECT_EQ(bossParts[1].hp, 200);
  bossParts[1].state = 0;

  const double x0 = bossParts[0].x;
  headless::ClearLog();
  putShot(1, 240.0, 100.0);
  boss.draw();
  EXPECT_TRUE(calls("DrawGraphRotated").empty());
  EXPECT_EQ(playerShots[1].kind, 1);  // not taken
  bossX = 100.0;
  boss.update();
  EXPECT_EQ(bossParts[0].x, x0);
}

}  // namespace

// The whole stage on the placeholder data: a player that keeps under the body
// and fires wins stage 3 at difficulty 2 through all three phases.
class ZoanStageTest : public StageDataTest {};

TEST_F(ZoanStageTest, ScriptedPlayerDestroysTheStage3Boss) {
  currentStage = 3;
  currentDifficulty = 2;
  int maxPhase = 0;
  bool sawHazardShot = false, sawArmDrop = false;
  onFrame = [&](int) {
    fireAndSteerUnder(bossX);
    maxPhase = std::max(maxPhase, static_cast<int>(bossPhase));
    for (const EnemyShot& s : enemyShots) {
      sawHazardShot = sawHazardShot || s.kind == 39 || s.kind == 40;
      sawArmDrop = sawArmDrop || s.kind == 48;
    }
  };
  stageScene();
  EXPECT_EQ(currentScene, SceneNumber::StageResult);
  EXPECT_LE(bossHp, 0.0);
  EXPECT_EQ(maxPhase, 2);
  EXPECT_TRUE(sawHazardShot);
  EXPECT_TRUE(sawArmDrop);
  EXPECT_GT(playerHp, 0.0);
  EXPECT_GT(score, 0u);
}
