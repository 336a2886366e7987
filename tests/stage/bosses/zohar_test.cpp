/*
 * Checks a stage 1 boss frame by frame: its sway bounds, the shots of each pattern by difficulty,
 * when its phase changes, how its draws blend, its hit flash and light particles, and its load
 * from the archive. The fixture starts the headless library, resets the shared stage state and
 * hands the boss pointers to a local play state and fade, which its draws read. Blank graphs take
 * the place of the archive's images so that every draw shows in the call log. Tests then drive
 * update() or draw() and count the enemy shots each frame leaves, by kind.
 */
#include "stage/bosses/zohar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"
#include "stage/enemy_shots.h"
#include "stage/stage_state.h"
#include "stage/stage_test_support.h"

namespace {

// A stage 1 boss as its load leaves it, without the archive: images are blank
// graphs so that their draws show in the call log.
class ZoharTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable(11);
    ASSERT_EQ(InitLibrary(), 0);
    currentStage = 1;
    currentDifficulty = 2;
    // Boss position, hp, phase and shots are shared stage state, so each test starts from a reset
    // rather than from what the last test left.
    resetStageState();
    boss.playState = &playState;
    boss.fade = &fade;
    // The height the load gives the body, as the load test below confirms.
    bossY = 100.0;
    boss.subImage = CreateBlankGraph(130, 160);
    boss.wingImage = CreateBlankGraph(155, 120);
    // Six light cells: phase 0 uses cells 0 to 2 and phase 1 the cells from lightCellBase 3.
    for (int i = 0; i < 6; ++i) boss.lightImages[i] = CreateBlankGraph(129, 13);
  }
  void TearDown() override {
    headless::EnableLog(false);
    EndLibrary();
  }

  std::map<int, int> countSpawns(int frames) { return ::countSpawns(boss, frames); }

  // Lights are spawned by draw(), not update(); shots are cleared after each draw so that every
  // light is counted on the draw that made it.
  int lightsIn(int draws) {
    int lights = 0;
    for (int i = 0; i < draws; ++i) {
      boss.draw();
      for (auto& s : enemyShots) {
        if (s.kind == 10) ++lights;
      }
      clearEnemyShots();
    }
    return lights;
  }

  ZoharBoss boss;
  int8_t playState = kStagePlaying;
  int32_t fade = 0;
};

// The bounds are compared exactly, so the sway must land on 38, 602, 48 and 152 themselves, not
// merely come close to them.
TEST_F(ZoharTest, SwayStaysWithinItsBoundsAndReachesThem) {
  bossHp = bossMaxHp;  // stays in phase 0
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (int f = 0; f < 4000; ++f) {
    boss.update();
    clearEnemyShots();
    minX = std::min(minX, bossX);
    maxX = std::max(maxX, bossX);
    minY = std::min(minY, bossY);
    maxY = std::max(maxY, bossY);
  }
  EXPECT_EQ(minX, 38.0);
  EXPECT_EQ(maxX, 602.0);
  EXPECT_EQ(minY, 48.0);
  EXPECT_EQ(maxY, 152.0);
}

struct PatternCounts {
  int difficulty;
  int aimed, fallingCentre, fallingChaser, waveDropper;  // phase 0
  int laser, curving, expanding, lance;                  // phase 1
};

// Shots of one full run of each pattern: phase 0 patterns last 801 frames,
// the phase 1 moving pattern 799 and the still one 600.
const PatternCounts kCounts[] = {
    {2, 32, 16, 24, 16, 39, 110, 50, 100},
    {3, 42, 22, 33, 20, 79, 140, 60, 120},
    {4, 61, 32, 48, 24, 119, 190, 80, 160},
    {5, 114, 52, 78, 32, 159, 310, 120, 360},
};

// Each difficulty starts again at pattern 0 of phase 0; the two phase 0 patterns alternate every
// 801 frames, taking patternStep from 0 to 1 and back.
TEST_F(ZoharTest, ShotsOfEachPatternByDifficulty) {
  for (const PatternCounts& c : kCounts) {
    SCOPED_TRACE(c.difficulty);
    currentDifficulty = c.difficulty;
    resetStageState();
    boss.frameCounter = 0;
    boss.patternStep = 0;
    bossY = 100.0;

    auto p0 = countSpawns(801);
    EXPECT_EQ(p0[1], c.aimed);
    EXPECT_EQ(p0[52], c.fallingCentre);
    EXPECT_EQ(p0.size(), 2u);
    EXPECT_EQ(boss.patternStep, 1);

    auto p1 = countSpawns(801);
    EXPECT_EQ(p1[49], c.fallingChaser);
    EXPECT_EQ(p1[50], c.waveDropper);
    EXPECT_EQ(p1.size(), 2u);
    EXPECT_EQ(boss.patternStep, 0);
    EXPECT_EQ(bossPhase, 0);

    // Hp at zero only takes effect when the third 801-frame pattern ends, so that run is spent and
    // not counted.
    bossHp = 0.0;  // phase 1 from the next switch
    countSpawns(801);
    ASSERT_EQ(bossPhase, 1);

    auto moving = countSpawns(799);
    EXPECT_EQ(moving[54], c.laser);
    EXPECT_EQ(moving[56], c.curving);
    EXPECT_EQ(moving.size(), 2u);
    EXPECT_EQ(boss.patternStep, 1);

    const double stillX = bossX, stillY = bossY;
    auto still = countSpawns(600);
    EXPECT_EQ(still[57], c.expanding);
    EXPECT_EQ(still[53], c.lance);
    EXPECT_EQ(still.size(), 2u);
    // The still pattern leaves the body exactly where the moving one stopped.
    EXPECT_EQ(bossX, stillX);
    EXPECT_EQ(bossY, stillY);
    EXPECT_EQ(boss.patternStep, 0);
  }
}

// An expanding ring keeps its centre in vx and vy and its offset in x, with ten shots spaced 2π/10
// apart, about 0.628 rad.
TEST_F(ZoharTest, RingShotsCarryTheirCentreAndTurningDirection) {
  bossPhase = 1;
  boss.patternStep = 1;
  boss.frameCounter = 109;  // the next frame is a multiple of 110: expanding ring
  bossX = 200.0;
  bossY = 90.0;
  boss.update();
  int ring = 0;
  for (auto& s : enemyShots) {
    if (s.kind != 57) continue;
    EXPECT_EQ(s.x, 0.0);
    EXPECT_EQ(s.vx, 200.0);
    EXPECT_EQ(s.vy, 90.0);
    EXPECT_NEAR(s.angle, ring * 0.6283185307178, 1e-12);
    ++ring;
  }
  EXPECT_EQ(ring, 10);

  clearEnemyShots();
  boss.patternStep = 0;
  boss.frameCounter = 69;  // curving ring at frame 70 (difficulty 2)
  boss.update();
  int i = 0;
  for (auto& s : enemyShots) {
    if (s.kind != 56) continue;
    // Curving shots alternate counter 0 and 1, one turning direction each.
    EXPECT_EQ(s.counter, i % 2) << i;
    EXPECT_EQ(s.vx, 0.0);
    ++i;
  }
  EXPECT_EQ(i, 10);
}

// Hp falls below half at frame 100, yet the phase waits for the end of pattern 0 at frame 801.
TEST_F(ZoharTest, PhaseChangesOnlyAtAPatternSwitch) {
  for (int f = 0; f < 100; ++f) boss.update();
  bossHp = bossMaxHp * 0.5 - 1.0;
  for (int f = 100; f < 800; ++f) boss.update();
  EXPECT_EQ(bossPhase, 0);
  EXPECT_EQ(boss.patternStep, 0);
  boss.update();  // frame 801 ends pattern 0; the switch to pattern 1 is discarded
  EXPECT_EQ(bossPhase, 1);
  EXPECT_EQ(boss.patternStep, 0);
  EXPECT_EQ(boss.frameCounter, 0);
  // Phase 1 moves the light cells to the upper three.
  EXPECT_EQ(boss.lightCellBase, 3);

  // Exactly half is not below half: no phase change.
  ZoharBoss other;
  other.playState = &playState;
  other.fade = &fade;
  bossPhase = 0;
  bossHp = bossMaxHp * 0.5;
  for (int f = 0; f < 801 * 3; ++f) other.update();
  EXPECT_EQ(bossPhase, 0);
}

// Wings peak at 140 at counters 0 and 199 and dip to 107 at 100; the fade subtracts, so 30 gives
// 110 and 100 gives 40. Only the destroyed state dims the body, to 155.
TEST_F(ZoharTest, WingWeightFollowsTheCounterAndTheFade) {
  struct Case {
    int counter, fade;
    int8_t state;
    int wings, body;
  };
  const Case cases[] = {
      {0, 0, kStagePlaying, 140, 255},         {50, 0, kStagePlaying, 124, 255},
      {100, 0, kStagePlaying, 107, 255},       {150, 0, kStagePlaying, 124, 255},
      {199, 0, kStagePlaying, 140, 255},       {999, 0, kStagePlaying, 140, 255},
      {0, 30, kStageShipDestroyed, 110, 255},  {0, 100, kStageBossDestroyed, 40, 155},
      {0, 0, kStageIntroduction, 140, 255},
  };
  headless::EnableLog(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    boss.frameCounter = c.counter;
    fade = c.fade;
    playState = c.state;
    headless::ClearLog();
    boss.draw();
    int wings = 0, bodies = 0;
    for (const auto& call : headless::Log()) {
      // A call with fewer than three arguments has no image to match.
      if (call.args.size() < 3) continue;
      if (call.args[2] == boss.wingImage &&
          (call.op == "DrawGraphAt" || call.op == "DrawGraphMirrored")) {
        EXPECT_EQ(call.blendMode, 1);
        EXPECT_EQ(call.blendWeight, std::clamp(c.wings, 0, 255));
        ++wings;
      }
      if (call.op == "DrawGraphAt" && call.args[2] == boss.subImage) {
        EXPECT_EQ(call.blendMode, 2);
        EXPECT_EQ(call.blendWeight, c.body);
        ++bodies;
      }
    }
    EXPECT_EQ(wings, 2);
    EXPECT_EQ(bodies, 1);
  }
}

// The flash weight drops by 50 per draw, 255, 205, ... 5, which makes six flash draws before it
// would go below zero.
TEST_F(ZoharTest, HitFlashShowsOnSixDraws) {
  headless::EnableLog(true);
  bossHitFlash = 255;
  int flashes = 0;
  for (int i = 0; i < 10; ++i) {
    headless::ClearLog();
    boss.draw();
    for (const auto& call : headless::Log()) {
      if (call.op == "DrawGraphAt" && call.args.size() >= 4 && call.args[2] == boss.subImage &&
          call.args[3] == 1) {
        EXPECT_EQ(call.blendWeight, 255 - 50 * flashes);
        ++flashes;
      }
    }
  }
  EXPECT_EQ(flashes, 6);
}

// Eight lights per 101 draws; the timer is back at 0 afterwards, so the second run matches the
// first.
TEST_F(ZoharTest, EightLightsPer101DrawsAndNoneOnceDestroyed) {
  EXPECT_EQ(lightsIn(101), 8);
  EXPECT_EQ(lightsIn(101), 8);
  EXPECT_EQ(boss.lightTimer, 0);

  // Lights are anchored to the body and use the phase's cells.
  bossPhase = 1;
  boss.lightCellBase = 3;
  boss.lightTimer = 0;
  boss.draw();
  const EnemyShot& light = enemyShots[0];
  ASSERT_EQ(light.kind, 10);
  EXPECT_EQ(light.anchorX, &bossX);
  EXPECT_EQ(light.anchorY, &bossY);
  EXPECT_GE(light.images, &boss.lightImages[3]);
  EXPECT_LE(light.images, &boss.lightImages[5]);
  // Each light starts 10 pixels from the point 5 pixels above the body's centre.
  EXPECT_NEAR(light.x * light.x + (light.y + 5) * (light.y + 5), 100.0, 1e-9);
  clearEnemyShots();

  // Once the boss is destroyed, three full cycles of draws spawn no lights.
  playState = kStageBossDestroyed;
  EXPECT_EQ(lightsIn(303), 0);
}

// The load from the archive: start values, and every image at the size of its
// cells.
class ZoharLoadTest : public StageDataTest {};

TEST_F(ZoharLoadTest, LoadSetsItsStartAndCutsItsImages) {
  resetStageState();
  bossX = 320.0;
  bossY = 0.0;
  bossVelX = bossVelY = 7.0;
  ZoharBoss boss;
  // Every field starts non-zero so that the checks show load() itself resets it.
  boss.patternStep = boss.spare = boss.frameCounter = 5;
  boss.movingLeft = boss.movingUp = boss.lightCellBase = 1;
  boss.lightTimer = 9;
  int8_t playState = kStageIntroduction;
  int32_t fade = 0;
  boss.load(&playState, &fade);

  expectBaseLoaded(boss, &playState, &fade);
  EXPECT_EQ(boss.movingLeft, 0);
  EXPECT_EQ(boss.movingUp, 0);
  EXPECT_EQ(boss.lightCellBase, 0);
  EXPECT_EQ(boss.lightTimer, 0);
  EXPECT_EQ(bossX, 320.0);
  EXPECT_EQ(bossY, 100.0);
  EXPECT_EQ(bossVelX, 0.0);
  EXPECT_EQ(bossVelY, 0.0);

  std::vector<SizedImage> images = {
      {"ES_NORMAL1", boss.aimedShotImage, 24, 24}, {"ES_SCWAVE", boss.waveImage, 60, 60},
      {"ES_HLANCE", boss.lanceImage, 30, 10},      {"ES_SRSPEC", boss.laserImage, 16, 16},
      {"ES_PREV", boss.curveShotImage, 20, 20},    {"ZOHAR_SUB", boss.subImage, 130, 214},
      {"ZWING", boss.wingImage, 155, 190},         {"ZOHAR", bossImage, 160, 120},
  };
  for (int h : boss.lightImages) images.push_back({"ZOHAR_LIGHT", h, 129, 13});
  for (int h : boss.smallShotImages) images.push_back({"ES_PTERR", h, 20, 20});
  ASSERT_NO_FATAL_FAILURE(expectSizedDistinctImages(images));
}

}  // namespace
