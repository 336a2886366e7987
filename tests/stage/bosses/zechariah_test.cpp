/*
 * Checks the stage 2 boss by driving its update frame by frame in a headless library and reading
 * the shared enemy shot pool and the draw call log. The fixture rebuilds the start values that
 * load leaves, with blank graphs in place of the archive's images. Most tests run one pattern at a
 * time, empty the pool after each frame and compare shot counts by kind and pattern lengths
 * against fixed tables per difficulty. Other tests check the slide bounds, the phase thresholds,
 * dashes, the swoop, the bomb, the drawing, the real load and a whole scripted fight.
 */
#include "stage/bosses/zechariah.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"
#include "stage/enemy_shots.h"
#include "stage/stage_scene.h"
#include "stage/stage_state.h"
#include "stage/stage_test_support.h"

namespace {

using Counts = std::map<int, int>;

// A stage 2 boss as its load leaves it, without the archive: images are blank
// graphs so that their draws show in the call log.
class ZechariahTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable(5);
    // The library must be up before the blank graphs below are created, because their handles come
    // from it.
    ASSERT_EQ(InitLibrary(), 0);
    currentStage = 2;
    // Stage and difficulty are set before resetStageState, so the reset sees stage 2.
    currentDifficulty = 2;
    resetStageState();
    bossImage = CreateBlankGraph(100, 100);
    bossImageWidth = 100;
    bossImageHeight = 100;
    boss.satelliteImage = CreateBlankGraph(40, 40);
    // Called last, so every test begins with the boss at its start values whatever SetUp set
    // before.
    start();
  }
  void TearDown() override {
    headless::EnableLog(false);
    EndLibrary();
  }

  // The start values of the load, without its images.
  void start() {
    // Both point at fixture members, so a test can change the play state and fade between draws
    // without reloading.
    boss.playState = &playState;
    boss.fade = &fade;
    boss.patternStep = boss.frameCounter = 0;
    boss.spinUpCounter = boss.dashCounter = boss.bombCounter = 0;
    boss.movingRight = boss.swoopFlag = 0;
    // The start spin is 4; the tests expect -3 throughout phase 1 and 3 at the end of phase 2.
    boss.spin = 4;
    bossX = 320.0;
    bossY = 80.0;
    bossVelX = bossVelY = 0.0;
    // Eight satellites sit 75 pixels from the body, 45 degrees apart from 23 degrees: satellite 0
    // lies at about (389.0, 109.3) around (320, 80).
    for (int i = 0; i < 8; ++i) {
      bossParts[i].state = 1;
      bossParts[i].angle = (23 + 45 * i) * kDegToRad;
      bossParts[i].x = std::cos(bossParts[i].angle) * 75 + bossX;
      bossParts[i].y = std::sin(bossParts[i].angle) * 75 + bossY;
    }
  }

  // Kind 0 marks an empty slot, so only live shots are counted; the pool is then cleared, which
  // keeps it from filling over long runs.
  static Counts takeShots() {
    Counts counts;
    for (auto& s : enemyShots) {
      if (s.kind != 0) counts[s.kind] += 1;
    }
    clearEnemyShots();
    return counts;
  }

  // Runs the boss until its pattern or phase changes and counts the shots it
  // made by kind, emptying the pool after every frame so it never fills.
  Counts runPattern(int* frames) {
    // The step and phase are taken before the first update, so the loop ends on the frame that
    // hands over to another pattern or phase. The 5000-frame cap stops a pattern that never ends
    // from hanging the test; frames then reads 5000.
    const int step = boss.patternStep;
    const int phase = bossPhase;
    Counts counts;
    *frames = 0;
    while (boss.patternStep == step && bossPhase == phase && *frames < 5000) {
      boss.update();
      ++*frames;
      // Shots are counted each frame before the pool is emptied, so a shot that lives for several
      // frames is counted only once.
      for (auto [kind, n] : takeShots()) counts[kind] += n;
    }
    return counts;
  }

  ZechariahBoss boss;
  // The fixture starts in play, so update runs its patterns and draw turns the ring.
  int8_t playState = kStagePlaying;
  int32_t fade = 0;
};

TEST_F(ZechariahTest, SlideStaysWithinItsBoundsAndReachesThem) {
  struct Case {
    int difficulty;
    double minX, maxX;
  };
  // The slide reaches 74..566 at difficulty 2 and 3 and 75..565 at 4 and 5; the exact equality
  // checks show that the edges are hit and never overshot.
  for (const Case& c : {Case{2, 74, 566}, Case{3, 74, 566}, Case{4, 75, 565}, Case{5, 75, 565}}) {
    SCOPED_TRACE(c.difficulty);
    currentDifficulty = c.difficulty;
    start();
    double minX = 1e9, maxX = -1e9;
    // 250 updates stay inside pattern 0, which hands over on its 251st frame.
    for (int f = 0; f < 250; ++f) {  // pattern 0 slides for 251 frames
      boss.update();
      takeShots();
      minX = std::min(minX, bossX);
      maxX = std::max(maxX, bossX);
      // The slide is horizontal only, so bossY must hold at exactly 80.
      ASSERT_EQ(bossY, 80.0);
    }
    // Resetting the counter keeps pattern 0 running another 250 frames, so the slide has time to
    // reach both edges.
    boss.frameCounter = 0;  // keep sliding
    for (int f = 0; f < 250; ++f) {
      boss.update();
      takeShots();
      minX = std::min(minX, bossX);
      maxX = std::max(maxX, bossX);
    }
    EXPECT_EQ(minX, c.minX);
    EXPECT_EQ(maxX, c.maxX);
  }
}

struct PatternRun {
  int frames;
  Counts counts;
};

struct DifficultyRuns {
  int difficulty;
  std::vector<PatternRun> phase0, phase1, phase2;
};

// Lengths and shots of every pattern; phase 2 lists the patterns in the order
// it runs them from the bomb (pattern 3 only at difficulty 4 and 5).
const DifficultyRuns kRuns[] = {
    {2,
     {{251, {{1, 56}}}, {321, {{1, 96}, {8, 16}}}, {181, {{1, 80}}}, {481, {{1, 159}, {3, 8}}},
      {451, {{1, 405}}}},
     {{121, {{7, 111}}}, {250, {{2, 400}}}, {251, {{1, 136}}}, {351, {{6, 31}}},
      {361, {{1, 63}, {2, 576}}}},
     {{600, {{10, 132}, {11, 10}, {12, 1}}},
      {55, {{2, 272}, {13, 29}, {1, 32}}},
      {55, {{2, 272}, {13, 29}, {1, 24}}},
      {381, {{1, 126}}},
      {250, {{8, 40}, {2, 400}}}}},
    {3,
     {{251, {{1, 72}}}, {321, {{1, 128}, {8, 24}}}, {181, {{1, 96}}}, {481, {{1, 204}, {3, 15}}},
      {451, {{1, 504}}}},
     {{121, {{7, 222}}}, {250, {{2, 400}}}, {251, {{1, 176}}}, {351, {{6, 39}}},
      {361, {{1, 81}, {2, 576}}}},
     {{600, {{10, 132}, {11, 10}, {12, 1}}},
      {50, {{2, 232}, {13, 24}, {1, 40}}},
      {50, {{2, 232}, {13, 24}, {1, 24}}},
      {381, {{1, 162}}},
      {250, {{8, 48}, {2, 400}}}}},
    {4,
     {{251, {{1, 104}}}, {321, {{1, 168}, {8, 32}}}, {181, {{1, 120}}},
      {481, {{1, 384}, {3, 24}}}, {451, {{1, 900}, {7, 1160}}}},
     {{121, {{7, 222}}}, {250, {{2, 400}}}, {251, {{1, 248}, {7, 502}}}, {351, {{6, 50}}},
      {361, {{1, 120}, {2, 576}}}},
     {{600, {{10, 132}, {11, 10}, {12, 1}}},
      {45, {{2, 192}, {13, 19}, {1, 48}}},
      {45, {{2, 192}, {13, 19}, {1, 24}}},
      {45, {{2, 192}, {13, 19}, {7, 184}}},
      {381, {{1, 304}, {7, 1160}}},
      {250, {{8, 64}, {2, 400}}}}},
    {5,
     {{251, {{1, 200}}}, {321, {{1, 256}, {8, 48}}}, {181, {{1, 168}}},
      {481, {{1, 640}, {3, 72}}}, {451, {{1, 1344}, {7, 1160}}}},
     {{121, {{7, 444}}}, {250, {{2, 400}}}, {251, {{1, 400}, {7, 1004}}}, {351, {{6, 70}}},
      {361, {{1, 216}, {2, 576}}}},
     {{600, {{10, 132}, {11, 10}, {12, 1}}},
      {40, {{2, 152}, {13, 14}, {1, 64}}},
      {40, {{2, 152}, {13, 14}, {1, 24}}},
      {40, {{2, 152}, {13, 14}, {7, 320}}},
      {381, {{1, 508}, {7, 1392}}},
      {250, {{8, 96}, {2, 400}}}}},
};

TEST_F(ZechariahTest, EveryPatternByDifficulty) {
  for (const DifficultyRuns& r : kRuns) {
    SCOPED_TRACE(r.difficulty);
    currentDifficulty = r.difficulty;
    // The state is reset for each difficulty, so hit points, phase and shots from the previous
    // loop do not carry over.
    resetStageState();
    start();
    int frames = 0;

    // Half the hit points is below two thirds but not below a third. Phase 0 therefore runs all
    // five of its patterns before moving to phase 1, and phase 1 never reaches phase 2 on its own.
    bossHp = bossMaxHp * 0.5;  // phase 1 once the first cycle is over
    for (size_t p = 0; p < r.phase0.size(); ++p) {
      SCOPED_TRACE(testing::Message() << "phase 0 pattern " << p);
      ASSERT_EQ(bossPhase, 0);
      ASSERT_EQ(boss.patternStep, static_cast<int>(p));
      EXPECT_EQ(runPattern(&frames), r.phase0[p].counts);
      EXPECT_EQ(frames, r.phase0[p].frames);
    }
    // Moving to phase 1 sets the spin to -3, and every phase 1 pattern keeps it there.
    ASSERT_EQ(bossPhase, 1);
    EXPECT_EQ(boss.spin, -3);

    for (size_t p = 0; p < r.phase1.size(); ++p) {
      SCOPED_TRACE(testing::Message() << "phase 1 pattern " << p);
      ASSERT_EQ(boss.patternStep, static_cast<int>(p));
      EXPECT_EQ(runPattern(&frames), r.phase1[p].counts);
      EXPECT_EQ(frames, r.phase1[p].frames);
      EXPECT_EQ(boss.spin, -3);
    }
    ASSERT_EQ(bossPhase, 1);
    // After its five patterns, phase 1 wraps back to step 0 because the hit points never fell
    // below a third.
    ASSERT_EQ(boss.patternStep, 0);

    // Phase 2 from the bomb, whatever the difficulty.
    bossPhase = 2;
    boss.frameCounter = 0;
    for (size_t p = 0; p < r.phase2.size(); ++p) {
      SCOPED_TRACE(testing::Message() << "phase 2 run " << p << " step " << boss.patternStep);
      EXPECT_EQ(runPattern(&frames), r.phase2[p].counts);
      EXPECT_EQ(frames, r.phase2[p].frames);
    }
    EXPECT_EQ(bossPhase, 2);
    // After step 5 the step goes back to 1, so each later phase 2 cycle skips the bomb.
    EXPECT_EQ(boss.patternStep, 1);  // the bomb does not come back
    EXPECT_EQ(boss.spin, 3);
  }
}

TEST_F(ZechariahTest, PhaseZeroLooksAtTheHitPointsOnlyWhenItsCycleEnds) {
  // The first ten frames run at full hit points, so the drop below two thirds comes in the middle
  // of pattern 0.
  for (int f = 0; f < 10; ++f) boss.update();
  bossHp = bossMaxHp * 0.6666666666666666 - 1.0;
  // The phase 0 cycle lasts 251+321+181+481+451 = 1685 frames. After 1684 updates it is on its
  // last frame of pattern 4, still in phase 0.
  for (int f = 10; f < 1684; ++f) {
    boss.update();
    takeShots();
    ASSERT_EQ(bossPhase, 0) << f;
  }
  EXPECT_EQ(boss.patternStep, 4);
  // Update 1685 ends the cycle; only here are the hit points checked, and phase 1 starts at step 0
  // with its counter cleared.
  boss.update();
  EXPECT_EQ(bossPhase, 1);
  EXPECT_EQ(boss.patternStep, 0);
  EXPECT_EQ(boss.frameCounter, 0);
  EXPECT_EQ(boss.spin, -3);

  // Exactly two thirds is not below two thirds.
  bossPhase = 0;
  start();
  bossHp = bossMaxHp * 0.6666666666666666;
  // Two whole cycles at exactly two thirds leave the boss in phase 0.
  for (int f = 0; f < 1685 * 2; ++f) {
    boss.update();
    takeShots();
  }
  EXPECT_EQ(bossPhase, 0);
}

// In the frame the boss falls below a third, phase 1 still runs the pattern of
// the new step number: the spin-up at difficulty 2 and 3 (whose count then
// rests until phase 2 picks it up), pattern 0 at 4 and 5.
TEST_F(ZechariahTest, FallingBelowAThirdRunsOneMorePhaseOneFrame) {
  currentDifficulty = 2;
  bossPhase = 1;
  boss.patternStep = 3;
  boss.frameCounter = 100;
  boss.spinUpCounter = 40;
  // Equal to a third does not count as below a third, so this update stays in phase 1.
  bossHp = bossMaxHp * 0.3333333333333333;  // a third is not below a third
  boss.update();
  EXPECT_EQ(bossPhase, 1);
  bossHp -= 1.0;
  // One point lower moves to phase 2 on step 1 with a cleared frame counter, while the spin-up
  // count has moved from 40 to 41.
  boss.update();
  EXPECT_EQ(bossPhase, 2);
  EXPECT_EQ(boss.patternStep, 1);
  EXPECT_EQ(boss.frameCounter, 0);
  EXPECT_EQ(boss.spinUpCounter, 41);
  EXPECT_EQ(boss.spin, 4);  // 3, then 41 / 30 more
  takeShots();

  // Phase 2 dashes twice, stands through pattern 4, and pattern 5's spin-up
  // goes on from call 42: it ends after 209 frames.
  int frames = 0;
  // runPattern sets frames to 0 on each call, so only the last run's length, that of pattern 5, is
  // checked below.
  runPattern(&frames);
  runPattern(&frames);
  ASSERT_EQ(boss.patternStep, 4);
  runPattern(&frames);
  ASSERT_EQ(boss.patternStep, 5);
  runPattern(&frames);
  EXPECT_EQ(frames, 209);
  EXPECT_EQ(boss.patternStep, 1);
  // Pattern 5 ends with its spin-up count cleared, and phase 2 goes back to step 1.
  EXPECT_EQ(boss.spinUpCounter, 0);

  currentDifficulty = 4;
  bossPhase = 1;
  boss.patternStep = 2;
  boss.frameCounter = 100;
  boss.spin = -3;
  // Zero hit points on step 2 at difficulty 4 moves the boss to phase 2 on step 0 in the same
  // update.
  bossHp = 0.0;
  boss.update();
  EXPECT_EQ(bossPhase, 2);
  EXPECT_EQ(boss.patternStep, 0);
  EXPECT_EQ(boss.spin, 5);
  int delayed = 0;
  // Only the delayed kind 7 shots from the extra phase 1 frame may be in the pool, each with
  // counter 1.
  for (const EnemyShot& s : enemyShots) {
    if (s.kind == 0) continue;
    EXPECT_EQ(s.kind, 7);
    EXPECT_EQ(s.counter, 1);  // (120 - 0) modulo 20, plus 1
    ++delayed;
  }
  EXPECT_EQ(delayed, 2);  // satellites 0 and 4
}

TEST_F(ZechariahTest, DashesEndAtTheAimedShipOrBackAtTheTop) {
  struct Case {
    int difficulty;
    std::vector<int> stepsToShip;
    int lastStep;
  };
  for (const Case& c : {Case{2, {1}, 2}, Case{3, {1}, 2}, Case{4, {1, 2}, 3}, Case{5, {1, 2}, 3}}) {
    SCOPED_TRACE(c.difficulty);
    currentDifficulty = c.difficulty;
    // A dash lasts length+20 frames: at difficulty 2 that is 35+20 = 55, the length of the phase 2
    // dash runs in the table.
    const int length = 45 - 5 * c.difficulty;
    bossPhase = 2;
    boss.patternStep = 1;
    boss.frameCounter = 0;
    bossX = 320.0;
    bossY = 80.0;
    int target = 0;
    for (int step : c.stepsToShip) {
      ASSERT_EQ(boss.patternStep, step);
      // The first aimed point is (100, 400), the second (250, 350).
      playerX = 100 + 150 * target;
      playerY = 400 - 50 * target;
      ++target;
      const double fromX = bossX;
      for (int n = 1; n <= length + 20; ++n) {
        boss.update();
        takeShots();
        // For nine frames the spin climbs from 4 to 12 while the body stays put. It holds 12 until
        // frame length+9, then falls by one per frame to a floor of 3.
        if (n < 10) {
          ASSERT_EQ(boss.spin, n + 3);
          ASSERT_EQ(bossX, fromX);
        } else if (n < length + 10) {
          ASSERT_EQ(boss.spin, 12);
        } else {
          ASSERT_EQ(boss.spin, length - n + 22 < 3 ? 3 : length - n + 22) << n;
        }
        // The aim is fixed by frame 10, so moving the ship afterwards must not change where the
        // dash ends.
        if (n == 10) {
          playerX = 600;  // where the ship goes later does not matter
          playerY = 200;
        }
      }
      EXPECT_NEAR(bossX, 100 + 150 * (target - 1), 1e-9);
      EXPECT_NEAR(bossY, 400 - 50 * (target - 1), 1e-9);
      // Each dash stops exactly on its point with no speed and a cleared dash counter.
      EXPECT_EQ(bossVelX, 0.0);
      EXPECT_EQ(boss.dashCounter, 0);
    }
    ASSERT_EQ(boss.patternStep, c.lastStep);
    int frames = 0;
    // The last step flies back to (320, 80) in the same length+20 frames and hands over to step 4.
    runPattern(&frames);
    EXPECT_EQ(frames, length + 20);
    EXPECT_NEAR(bossX, 320.0, 1e-9);
    EXPECT_NEAR(bossY, 80.0, 1e-9);
    EXPECT_EQ(boss.patternStep, 4);
  }
}

TEST_F(ZechariahTest, DashTrailFollowsTheBodyAlongItsHeading) {
  bossPhase = 2;
  boss.patternStep = 1;
  playerX = 320;
  // With the ship straight below, the dash heading is pi/2, so the trail shot has no horizontal
  // speed.
  playerY = 380;  // straight down
  for (int n = 1; n <= 16; ++n) {
    boss.update();
    // The pool is kept on frame 16, so the counts below hold only that frame's shots: one trail
    // within 30 pixels of the body and eight fireballs with counter 30.
    if (n < 16) takeShots();
  }
  int trails = 0, fireballs = 0;
  for (const EnemyShot& s : enemyShots) {
    if (s.kind == 13) {
      ++trails;
      EXPECT_NEAR(s.angle, kHalfPi, 1e-9);
      EXPECT_EQ(s.vx, 0.0);
      EXPECT_LE(std::hypot(s.x - bossX, s.y - bossY), 30.0 + 1e-9);
      EXPECT_GE(s.images, &boss.lightImages[0]);
      EXPECT_LE(s.images, &boss.lightImages[2]);
    } else if (s.kind == 2) {
      ++fireballs;
      EXPECT_EQ(s.counter, 30);
    }
  }
  EXPECT_EQ(trails, 1);
  EXPECT_EQ(fireballs, 8);
}

TEST_F(ZechariahTest, SwoopDipsFromEightyToOneFortyAndBack) {
  bossPhase = 1;
  boss.patternStep = 4;
  boss.frameCounter = 0;
  boss.update();
  // The first frame lifts the body to 80 - 60 sin 1°, about 78.95, which is the highest it ever
  // goes.
  EXPECT_NEAR(bossY, 80.0 - 60.0 * std::sin(kDegToRad), 1e-9);
  double maxY = bossY;
  std::vector<int> framesAbove;
  for (int f = 2; f <= 361; ++f) {
    boss.update();
    takeShots();
    maxY = std::max(maxY, bossY);
    ASSERT_GE(bossY, 80.0 - 60.0 * std::sin(kDegToRad) - 1e-9) << f;
    if (bossY < 80.0 - 1e-6) framesAbove.push_back(f);
  }
  // The swoop dips to 140 and is back at step 0 after its 361 frames.
  EXPECT_NEAR(maxY, 140.0, 1e-6);
  // Only where the sine changes sign does the body rise above 80 for a frame.
  EXPECT_EQ(framesAbove, (std::vector<int>{181, 361}));
  EXPECT_EQ(boss.patternStep, 0);
}

TEST_F(ZechariahTest, BombPatternLightsSpiralsAndTheBomb) {
  bossX = 250.0;
  bossY = 90.0;
  std::vector<EnemyShot> made;
  for (int n = 1; n <= 600; ++n) {
    // bombPattern is called directly and reports the end only on call 600.
    const bool done = boss.bombPattern();
    ASSERT_EQ(done, n == 600) << n;
    for (EnemyShot& s : enemyShots) {
      if (s.kind == 0) continue;
      made.push_back(s);
      if (s.kind == 12) {
        EXPECT_EQ(n, 310);
      } else if (s.kind == 11) {
        EXPECT_EQ(n, 70);
      } else {
        EXPECT_EQ(s.kind, 10);
        // Lights come on every fourth call below 530, from 4 to 528, which is 132 calls with one
        // light each.
        EXPECT_EQ(n % 4, 0);
        EXPECT_LT(n, 530);
      }
    }
    clearEnemyShots();
  }
  // The bomb counter is cleared once the pattern reports its end.
  EXPECT_EQ(boss.bombCounter, 0);
  int spirals = 0, lights = 0;
  for (const EnemyShot& s : made) {
    if (s.kind == 10) {
      ++lights;
      // Lights follow the body through pointers to bossX and bossY. Their x and y are offsets on a
      // radius of 50 along their angle.
      EXPECT_EQ(s.anchorX, &bossX);
      EXPECT_EQ(s.anchorY, &bossY);
      EXPECT_NEAR(s.x, std::cos(s.angle) * 50.0, 1e-9);
      EXPECT_NEAR(s.y, std::sin(s.angle) * 50.0, 1e-9);
    } else if (s.kind == 11) {
      EXPECT_EQ(s.x, 0.0);
      EXPECT_EQ(s.counter, 300);
      // The ten spirals are spaced 0.6283185307178 radians apart, a tenth of a turn.
      EXPECT_NEAR(s.angle, spirals * 0.6283185307178, 1e-12);
      EXPECT_EQ(s.images, &boss.spiralShotImage);
      ++spirals;
    } else if (s.kind == 12) {
      EXPECT_EQ(s.x, 250.0);
      EXPECT_EQ(s.y, 90.0);
      EXPECT_EQ(s.counter, 220);
      EXPECT_EQ(s.images, &boss.bombImage);
      // The bomb carries six more image sets in its extra slots, checked in this order.
      int* extras[6] = {boss.bombParticleImages, boss.lightImages,        boss.particleImages,
                        &boss.bombExplosionImage, boss.smallLightImages, &boss.shockWaveImage};
      for (int i = 0; i < 6; ++i) EXPECT_EQ(s.extra[i], extras[i]) << i;
    }
  }
  EXPECT_EQ(lights, 132);
  EXPECT_EQ(spirals, 10);
}

TEST_F(ZechariahTest, DrawTurnsTheRingUntilTheBossIsDestroyed) {
  headless::EnableLog(true);
  struct Case {
    int8_t state;
    int fade, spin;
    int weight;
    bool turns;
  };
  const Case cases[] = {
      {kStageIntroduction, 0, 4, 255, true},
      {kStagePlaying, 0, -3, 255, true},
      {kStageShipDestroyed, 40, 12, 255, true},
      {kStageBossDestroyed, 100, 7, 155, false},
  };
  // The body is drawn 50 pixels up and left, truncated: 200.5 gives 150 and 99.9 gives 49.
  bossX = 200.5;
  bossY = 99.9;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    playState = c.state;
    fade = c.fade;
    boss.spin = static_cast<int8_t>(c.spin);
    double before[8];
    for (int i = 0; i < 8; ++i) before[i] = bossParts[i].angle;
    headless::ClearLog();
    boss.draw();
    int bodies = 0, satellites = 0;
    for (const auto& call : headless::Log()) {
      if (call.op == "DrawGraphAt" && call.args[2] == bossImage) {
        EXPECT_EQ(call.args[0], 150);
        EXPECT_EQ(call.args[1], 49);
        EXPECT_EQ(call.blendMode, 1);
        // The weight is 255 minus the fade; a destroyed boss with fade 100 draws at 155.
        EXPECT_EQ(call.blendWeight, c.weight);
        ++bodies;
      }
      if (call.op == "DrawGraphRotated" && call.args[4] == boss.satelliteImage) {
        const BossPart& s = bossParts[satellites];
        // Each draw turns a satellite by the spin in degrees, except once the boss is destroyed,
        // when the ring stays still.
        const double expected = before[satellites] + (c.turns ? c.spin * kDegToRad : 0.0);
        EXPECT_NEAR(call.args[3], expected, 1e-12);
        EXPECT_EQ(call.args[0], static_cast<int>(s.x));
        EXPECT_EQ(call.args[1], static_cast<int>(s.y));
        if (c.turns) {
          // After the turn each satellite is placed back on the 75-pixel ring.
          EXPECT_NEAR(std::hypot(s.x - bossX, s.y - bossY), 75.0, 1e-9);
        }
        EXPECT_EQ(call.blendWeight, c.weight);
        ++satellites;
      }
    }
    EXPECT_EQ(bodies, 1);
    EXPECT_EQ(satellites, 8);
  }
}

TEST_F(ZechariahTest, HitFlashShowsOnSixDrawsOverTheRing) {
  headless::EnableLog(true);
  // The flash weight falls by 50 per draw from 255: 255, 205, 155, 105, 55 and 5 make six draws,
  // and a seventh would be below zero.
  bossHitFlash = 255;
  int flashes = 0;
  for (int i = 0; i < 10; ++i) {
    headless::ClearLog();
    boss.draw();
    bool ringDrawn = false;
    for (const auto& call : headless::Log()) {
      if (call.op == "DrawGraphRotated") ringDrawn = true;
      if (call.op == "DrawGraphAt" && call.args[2] == bossImage && call.blendMode == 2) {
        // The additive flash must come after at least one satellite draw, so it lies over the
        // ring.
        EXPECT_TRUE(ringDrawn);
        EXPECT_EQ(call.blendWeight, 255 - 50 * flashes);
        ++flashes;
      }
    }
  }
  EXPECT_EQ(flashes, 6);
}

// The shell keeps the difficulty at 2..5 on this stage; above that, steps and
// intervals that reach 0 or below must neither divide by zero nor loop.
TEST_F(ZechariahTest, DifficultiesBeyondTheRangeStillRun) {
  for (int d : {6, 7, 9, 10, 12, 20}) {
    SCOPED_TRACE(d);
    currentDifficulty = d;
    resetStageState();
    start();
    bossHp = bossMaxHp * 0.5;
    // Half the hit points with 1800 frames must finish the first cycle and reach phase 1 even at
    // these difficulties.
    for (int f = 0; f < 1800; ++f) {
      boss.update();
      takeShots();
    }
    ASSERT_EQ(bossPhase, 1);
    // Zero hit points then has 3000 frames to reach phase 2, and the position must stay finite
    // through any zero or negative step.
    bossHp = 0.0;
    for (int f = 0; f < 3000; ++f) {
      boss.update();
      takeShots();
    }
    EXPECT_EQ(bossPhase, 2);
    EXPECT_TRUE(std::isfinite(bossX));
    EXPECT_TRUE(std::isfinite(bossY));
  }
}

// The load from the archive: start values, the ring, and every image at the
// size of its cells.
class ZechariahLoadTest : public StageDataTest {};

TEST_F(ZechariahLoadTest, LoadSetsItsStartAndCutsItsImages) {
  currentStage = 2;
  resetStageState();
  bossVelX = bossVelY = 7.0;
  ZechariahBoss boss;
  // Fields are seeded with non-zero values so that the checks prove load resets them.
  boss.patternStep = boss.spare = boss.frameCounter = 5;
  boss.spinUpCounter = boss.dashCounter = boss.bombCounter = 9;
  boss.movingRight = boss.swoopFlag = 1;
  int8_t playState = kStageIntroduction;
  int32_t fade = 0;
  boss.load(&playState, &fade);

  expectBaseLoaded(boss, &playState, &fade);
  EXPECT_EQ(boss.spinUpCounter, 0);
  EXPECT_EQ(boss.dashCounter, 0);
  EXPECT_EQ(boss.bombCounter, 0);
  EXPECT_EQ(boss.movingRight, 0);
  EXPECT_EQ(boss.swoopFlag, 0);
  EXPECT_EQ(boss.spin, 4);
  EXPECT_EQ(bossX, 320.0);
  EXPECT_EQ(bossY, 80.0);
  EXPECT_EQ(bossVelX, 0.0);
  EXPECT_EQ(bossVelY, 0.0);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bossParts[i].state, 1);
    EXPECT_NEAR(bossParts[i].angle, (23 + 45 * i) * 0.01745329251993889, 1e-12);
    EXPECT_NEAR(bossParts[i].x, 320.0 + 75.0 * std::cos(bossParts[i].angle), 1e-9);
    EXPECT_NEAR(bossParts[i].y, 80.0 + 75.0 * std::sin(bossParts[i].angle), 1e-9);
  }
  // Only the first eight parts form the ring; part 8 is left off.
  EXPECT_EQ(bossParts[8].state, 0);

  // Each image is checked against its name and cell size, and all handles must differ.
  std::vector<SizedImage> images = {
      {"ZECHARIAH", bossImage, 100, 100},
      {"ZECHARIAH_SUB1", boss.satelliteImage, 40, 40},
      {"ES_BTSPEC", boss.spiralShotImage, 40, 40},
      {"ES_SPIN2", boss.spinShotImage, 24, 24},
      {"ES_SFSHOT", boss.bombImage, 100, 100},
      {"ES_SFEXP", boss.bombExplosionImage, 160, 160},
      {"ES_SFWAVE", boss.shockWaveImage, 200, 200},
  };
  for (int h : boss.normalShotImages) images.push_back({"ES_NORMAL2", h, 25, 25});
  for (int h : boss.particleImages) images.push_back({"ES_PARTICLE", h, 15, 15});
  for (int h : boss.fireImages) images.push_back({"ES_FIRE", h, 50, 50});
  for (int h : boss.blastImages) images.push_back({"ES_EXPLODE", h, 160, 160});
  for (int h : boss.lightImages) images.push_back({"ES_SFLIGHT", h, 200, 20});
  for (int h : boss.smallLightImages) images.push_back({"ES_SFLIGHT2", h, 70, 7});
  for (int h : boss.bombParticleImages) images.push_back({"ES_SFPARTICLE", h, 30, 30});
  ASSERT_NO_FATAL_FAILURE(expectSizedDistinctImages(images));
}

// A player that keeps under the boss and fires wins stage 2 at difficulty 2,
// fighting all three phases.
TEST_F(ZechariahLoadTest, ScriptedPlayerDestroysTheStage2Boss) {
  currentStage = 2;
  int maxPhase = 0;
  // Each frame records the highest phase reached and keeps the ship under the boss, firing.
  onFrame = [&](int) {
    maxPhase = std::max<int>(maxPhase, bossPhase);
    fireAndSteerUnder(bossX);
  };
  // The whole stage runs to its result scene, so the boss must fall with the ship still alive.
  stageScene();
  EXPECT_EQ(currentScene, SceneNumber::StageResult);
  EXPECT_LE(bossHp, 0.0);
  EXPECT_EQ(maxPhase, 2);
  EXPECT_GT(playerHp, 0.0);
  EXPECT_GT(score, 0u);
}

}  // namespace
