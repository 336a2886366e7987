/*
 * These tests check the effect pool. Spawners fill free records in effects, and each updateEffects
 * call advances, draws and at last frees every live record. runSlot0 traces a single record
 * through its life. For each call it keeps the blend mode, weight, scale and image found in the
 * logged draw calls. The tests compare those against the expected lifetimes and the weight and
 * scale curves. They also check that a full pool silently drops spawns, the sparks' random
 * directions, and how debris slows and is placed.
 */
#include <algorithm>
#include <functional>

#include "stage/core_fixture.h"

namespace {

// What one call of an effect's routine showed.
struct Frame {
  bool drawn = false;
  int mode = 0;  // blend mode and (clamped) weight in force at the draw
  int weight = 0;
  double scale = 0.0;
  int image = 0;
};

class EffectsTest : public StageCoreTest {
 protected:
  // Runs updateEffects until slot 0 is free (at most limit calls) and records
  // what each call drew.
  static std::vector<Frame> runSlot0(int limit = 400) {
    std::vector<Frame> frames;
    // The loop also records the call that frees the record, so frames.size() equals the life. A
    // spark, for example, still draws on its 11th and freeing call.
    while (effects[0].type != 0 && static_cast<int>(frames.size()) < limit) {
      headless::ClearLog();
      updateEffects();
      Frame f;
      // When one call draws more than once, the last draw's values are the ones kept.
      for (const headless::Call& c : headless::Log()) {
        if (c.op != "DrawGraphRotated" && c.op != "DrawGraphAt") continue;
        f.drawn = true;
        f.mode = c.blendMode;
        f.weight = c.blendWeight;
        // DrawGraphAt carries no scale, so its scale is taken as 1.0. A rotated draw has its scale
        // in args[2] and its image in args[4].
        f.scale = c.op == "DrawGraphAt" ? 1.0 : c.args[2];
        f.image = static_cast<int>(c.op == "DrawGraphAt" ? c.args[2] : c.args[4]);
      }
      frames.push_back(f);
    }
    return frames;
  }
};

struct Sample {
  int call;  // 1-based call of the routine
  bool drawn;
  int weight;
  double scale;
};

struct LifeCase {
  const char* name;
  std::function<void()> spawn;
  int life;  // the call on which the record is freed
  std::vector<Sample> samples;
  // An additive effect is expected to draw with blend mode 2 and the given weight. A non-additive
  // one is expected to draw with mode 0, and its weight is not checked.
  bool additive = true;
};

TEST_F(EffectsTest, EachTypeLivesItsFramesWithItsWeightsAndScales) {
  // Worked examples from the table: the hit wave grows 0.15 a call, giving 0.75, 1.5 and 2.25 at
  // calls 1, 6 and 11. Spark weight falls 65 a call from call 7, giving 195, 130, 65, 0 and -65. A
  // start count of -10 hides an effect for 10 calls and moves its whole curve and its life 10
  // calls later, so the burst wave lives 41 calls and the delayed one 51.
  const std::vector<LifeCase> cases = {
      {"slash", [] { spawnHitSlash(100, 100); }, 11,
       {{1, true, 255, 1.0}, {10, true, 255, 1.0}, {11, false, 0, 0}}},
      {"spark", [] { spawnHitSparks(100, 100); }, 11,
       {{1, true, 255, 1.0}, {6, true, 255, 1.0}, {7, true, 195, 1.0}, {10, true, 0, 1.0},
        {11, true, -65, 1.0}}},
      {"hit wave", [] { spawnHitWave(100, 100); }, 11,
       {{1, true, 255, 0.75}, {6, true, 255, 1.5}, {7, true, 195, 1.65},
        {11, true, -65, 2.25}}},
      {"shield wave", [] { spawnShieldWave(100, 100); }, 13,
       {{1, true, 255, 0.6}, {5, true, 255, 1.2}, {6, true, 222, 1.35},
        {13, true, -37, 2.4}}},
      {"blast wave", [] { spawnBlastWave(100, 100); }, 17,
       {{1, true, 0, 0.5}, {17, true, 0, 8.5}}, false},
      {"burst wave", [] { spawnBurstWave(100, 100, 0); }, 41,
       {{1, true, 100, 0.08}, {20, true, 100, 1.6}, {21, true, 95, 1.68},
        {41, true, -5, 3.28}}},
      {"burst wave delayed", [] { spawnBurstWave(100, 100, -10); }, 51,
       {{1, false, 0, 0}, {9, false, 0, 0}, {10, false, 100, 0}, {11, true, 100, 0.08},
        {51, true, -5, 3.28}}},
      {"large burst wave", [] { spawnLargeBurstWave(100, 100); }, 41,
       {{1, true, 200, 0.15}, {21, true, 190, 3.15}, {41, true, -10, 6.15}}},
      {"explosion", [] { spawnEffect(100, 100, 0, 8, &explodeImage); }, 60,
       {{1, false, 230, 0}, {2, true, 230, 0.1}, {30, true, 230, 2.9}, {31, true, 230, 2.9},
        {51, true, 225, 0.9}, {59, true, 25, 0.1}, {60, false, 0, 0}}},
      {"explosion delayed", [] { spawnEffect(100, 100, -10, 8, &explodeImage); }, 70,
       {{9, false, 0, 0}, {10, false, 230, 0}, {11, false, 230, 0}, {12, true, 230, 0.1}}},
      {"large explosion", [] { spawnEffect(100, 100, 0, 9, &explode2Image); }, 100,
       {{1, false, 255, 0}, {50, true, 255, 4.9}, {51, true, 255, 4.9}, {91, true, 225, 0.9},
        {100, false, 0, 0}}},
      {"debris", [] { spawnDebris(100, 100); }, 67,
       {{1, true, 197, 1.0}, {66, true, 2, 1.0}, {67, true, -1, 1.0}}},
  };
  for (const LifeCase& c : cases) {
    SCOPED_TRACE(c.name);
    resetGlobals();
    c.spawn();
    // Multi-record spawners: keep only slot 0 so the trace is of one record.
    for (int i = 1; i < 100; ++i) effects[i].type = 0;
    const std::vector<Frame> frames = runSlot0();
    ASSERT_EQ(static_cast<int>(frames.size()), c.life);
    for (const Sample& s : c.samples) {
      SCOPED_TRACE(s.call);
      // Samples count calls from 1, while frames are indexed from 0.
      const Frame& f = frames[s.call - 1];
      EXPECT_EQ(f.drawn, s.drawn);
      if (s.drawn) {
        EXPECT_NEAR(f.scale, s.scale, 1e-9);
        // The library clamps the weight: below 0 draws nothing visible.
        EXPECT_EQ(f.mode, c.additive ? 2 : 0);
        if (c.additive) {
          EXPECT_EQ(f.weight, std::clamp(s.weight, 0, 255));
        }
      }
    }
  }
}

TEST_F(EffectsTest, SlashShowsEachOfItsFiveCellsForTwoFrames) {
  spawnHitSlash(50, 60);
  const std::vector<Frame> frames = runSlot0();
  ASSERT_EQ(frames.size(), 11u);
  // Cell (n - 1) / 2 means calls 1 and 2 show cell 0 and calls 9 and 10 show cell 4. Call 11 frees
  // the record without drawing.
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(frames[n - 1].image, hitSlashImages[(n - 1) / 2]);
}

TEST_F(EffectsTest, BlastWaveDrawsInTheBlendModeInForce) {
  spawnBlastWave(10, 20);
  SetBlendMode(1, 77);
  headless::ClearLog();
  updateEffects();
  // This direct draw shows which blend mode is left in force after the update.
  DrawGraphAt(0, 0, explodeImage, 0);  // what the next draw finds in force
  const auto& log = headless::Log();
  // The log holds exactly the wave's draw and this probe draw, and both carry mode 1 with weight
  // 77.
  ASSERT_EQ(log.size(), 2u);
  for (const headless::Call& c : log) {
    EXPECT_EQ(c.blendMode, 1) << c.op;
    EXPECT_EQ(c.blendWeight, 77) << c.op;
  }
  SetBlendMode(0, 0);
}

TEST_F(EffectsTest, ExplosionStartedLateIsStillFreed) {
  // The count of 70 is already past the explosion's 60-call life. The record must still be freed
  // on its first call.
  spawnEffect(0, 0, 70, 8, &explodeImage);
  updateEffects();
  EXPECT_EQ(effects[0].type, 0);
}

TEST_F(EffectsTest, FullPoolDropsEverySpawnAndPlayGoesOn) {
  // With every record live, no spawner finds a free slot. Every record keeps type 5, and all 100
  // are drawn on the next update.
  for (Effect& e : effects) {
    e.type = 5;  // blast waves, which draw every call
    e.counter = 0;
    e.image = &hitWaveImages[0];
  }
  headless::ClearLog();
  spawnHitSlash(1, 1);
  spawnHitSparks(1, 1);
  spawnHitWave(1, 1);
  spawnShieldWave(1, 1);
  spawnBurstWave(1, 1, 0);
  spawnLargeBurstWave(1, 1);
  spawnEffect(1, 1, 0, 8, &explodeImage);
  spawnDebris(1, 1);
  for (const Effect& e : effects) EXPECT_EQ(e.type, 5);
  // Only the sparks' running direction is drawn before the pool is searched.
  EXPECT_EQ(calls("GetRandom").size(), 1u);
  updateEffects();
  EXPECT_EQ(calls("DrawGraphRotated").size(), 100u);
}

TEST_F(EffectsTest, SparksInTwoFreeSlotsAre70To90DegreesApart) {
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    headless::SetRandomSeed(seed);
    // Every record is filled except slots 10 and 57, so the two spark records can land only there.
    for (Effect& e : effects) {
      e.type = 7;
      e.counter = 0;
    }
    effects[10].type = 0;
    effects[57].type = 0;
    spawnHitSparks(200.5, 300.25);
    ASSERT_EQ(effects[10].type, 2);
    ASSERT_EQ(effects[57].type, 2);
    const int d1 = static_cast<int>(std::lround(effects[10].angle / kDegToRad));
    const int d2 = static_cast<int>(std::lround(effects[57].angle / kDegToRad));
    for (int d : {d1, d2}) {
      ASSERT_GE(d, 0);
      ASSERT_LE(d, 359);
    }
    // Taking the difference modulo 360 handles wraparound. For example, d1 = 350 and d2 = 60 give
    // (60 - 350 + 360) % 360 = 70.
    const int gap = (d2 - d1 + 360) % 360;
    EXPECT_GE(gap, 70);
    EXPECT_LE(gap, 90);
    const Effect& s = effects[10];
    const double speed = std::hypot(s.vx, s.vy);
    EXPECT_TRUE(std::fabs(speed - 8) < 1e-4 || std::fabs(speed - 9) < 1e-4) << speed;
    // Each spark starts 10 pixels from the spawn point along its own direction, read from the
    // tables.
    EXPECT_NEAR(s.x, 200.5 + cosTable[d1] * 10, 1e-9);
    EXPECT_NEAR(s.y, 300.25 + sinTable[d1] * 10, 1e-9);
  }
}

// GetRandom(360) may give 360; the tables end at 359, and 360 is direction 0.
TEST_F(EffectsTest, DebrisAtDirection360UsesDirection0) {
  uint64_t seed = 1;
  // The search tries seeds until GetRandom(360) returns 360, failing once 200000 seeds have been
  // tried. The same seed is set again so spawnDebris's first draw is that 360.
  for (;; ++seed) {
    ASSERT_LT(seed, 200000u);
    headless::SetRandomSeed(seed);
    if (GetRandom(360) == 360) break;
  }
  headless::SetRandomSeed(seed);
  spawnDebris(100, 100);
  const Effect& piece = effects[0];
  EXPECT_EQ(piece.type, 10);
  EXPECT_EQ(piece.counter, 200);
  EXPECT_EQ(piece.angle, 0.0);
  EXPECT_EQ(piece.vy, 0.0);
  // Direction 0 places the piece 10 pixels to the right with no vertical offset. Slot 4 staying
  // free shows no record was filled past slot 3.
  EXPECT_NEAR(piece.x, 110.0, 1e-9);
  EXPECT_EQ(piece.y, 100.0);
  EXPECT_EQ(effects[4].type, 0);
}

TEST_F(EffectsTest, DebrisSlowsDownAndDrawsFromItsCorner) {
  spawnDebris(100, 100);
  for (int i = 1; i < 100; ++i) effects[i].type = 0;
  Effect& e = effects[0];
  e.x = 50.7;
  e.y = 20.2;
  e.vx = 2.0;
  e.vy = -1.0;
  headless::ClearLog();
  updateEffects();
  // Each call moves the piece by its velocity and then scales the velocity down.
  EXPECT_DOUBLE_EQ(e.x, 52.7);
  EXPECT_DOUBLE_EQ(e.vx, 2.0 * 0.9523809523809524);
  const auto draws = calls("DrawGraphAt");
  ASSERT_EQ(draws.size(), 1u);
  // The piece is drawn at the truncated position less 3 on each axis. For y, 20.2 - 1 = 19.2
  // truncates to 19, and 19 - 3 = 16.
  EXPECT_EQ(draws[0].args[0], 49);  // trunc(52.7) - 3
  EXPECT_EQ(draws[0].args[1], 16);  // trunc(19.2) - 3
}

TEST_F(EffectsTest, FullPoolRunsForItsWholeLifeWithoutFault) {
  // Every spawner runs each frame, some off screen and some delayed, so the pool stays saturated.
  for (int frame = 0; frame < 150; ++frame) {
    spawnHitSlash(frame * 4.0, 10);
    spawnHitSparks(-50, 500);
    spawnHitWave(700, -40);
    spawnShieldWave(1, 1);
    spawnBurstWave(5, 5, -20);
    spawnEffect(5, 5, -10, 8, &explodeImage);
    spawnEffect(5, 5, 0, 9, &explode2Image);
    spawnDebris(320, 240);
    updateEffects();
  }
  EXPECT_LT(countFree(effects, 100), 100);
  // The 300 further updates outlast every lifetime traced above, the longest being 100 calls.
  // After them every record must be free.
  for (int frame = 0; frame < 300; ++frame) updateEffects();
  EXPECT_EQ(countFree(effects, 100), 100);
}

}  // namespace
