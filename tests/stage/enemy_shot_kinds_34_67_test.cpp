// Enemy-shot kinds 34 to 67 run through the pool on the headless backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"
#include "stage/boss.h"
#include "stage/enemy_shot_kinds.h"
#include "stage/enemy_shots.h"
#include "stage/stage_state.h"

namespace {

// Fake handles: the call log records draws of any handle, loaded or not.
int images[16] = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007,
                  1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015};
int extraA[4] = {2000, 2001, 2002, 2003};
int extraB[4] = {3000, 3001, 3002, 3003};

int handleOf(const headless::Call& c) {
  if (c.op == "DrawGraphAt") return static_cast<int>(c.args[2]);
  if (c.op == "DrawGraphRotated") return static_cast<int>(c.args[4]);
  if (c.op == "DrawGraphQuad") return static_cast<int>(c.args[8]);
  return -1;
}

// Draws of one handle in the current log.
std::vector<headless::Call> drawsOf(int handle) {
  std::vector<headless::Call> out;
  for (const auto& c : headless::Log())
    if (handleOf(c) == handle) out.push_back(c);
  return out;
}

int clampW(int w) { return std::clamp(w, 0, 255); }

int countKind(int kind) {
  return static_cast<int>(std::count_if(std::begin(enemyShots), std::end(enemyShots),
                                         [&](const EnemyShot& s) { return s.kind == kind; }));
}

class ShotKinds34To67 : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable(11);
    headless::EnableLog(true);
    for (auto& s : enemyShots) s = EnemyShot{};
    currentDifficulty = 3;
    shipStyle = 0;
    resetShip(320, 430);
    bossX = 320.0;
    bossY = 100.0;
    bossHp = 1000.0;
    bossPhase = 0;
    bossImageHeight = 100;
    bossParts[4].y = 60.0;
  }

  static void resetShip(int x, int y) {
    playerX = x;
    playerY = y;
    playerHitWidth = 20;
    playerHitHeight = 12;
    playerHp = 1000.0;
    playerEnergy = 100.0;
    playerMaxHp = 1000.0;
    playerMaxEnergy = 100.0;
    damageTakenFactor = 1.0f;
    invulnerableFrames = 0;
    playerGuarding = 0;
    shieldWaveCooldown = 0;
  }

  // One frame of the pool with a fresh call log.
  static void frame() {
    headless::ClearLog();
    updateEnemyShots();
  }

  // The kinds written into slots during one frame (slot generations move on
  // every write).
  static std::vector<EnemyShot> frameSpawns() {
    uint32_t before[800];
    for (int i = 0; i < 800; ++i) before[i] = enemyShots[i].generation;
    frame();
    std::vector<EnemyShot> out;
    for (int i = 0; i < 800; ++i)
      if (enemyShots[i].generation != before[i]) out.push_back(enemyShots[i]);
    return out;
  }

  static int spawnedOfKind(const std::vector<EnemyShot>& v, int kind) {
    return static_cast<int>(
        std::count_if(v.begin(), v.end(), [&](const EnemyShot& s) { return s.kind == kind; }));
  }

  // A shot standing (speed 0) at (x, y) in slot 0.
  static EnemyShot* stand(int kind, double x, double y, int32_t count) {
    spawnEnemyShot(x, y, 0.0, 0.0, count, static_cast<uint8_t>(kind), images, extraA, extraB);
    return &enemyShots[0];
  }
};

TEST_F(ShotKinds34To67, HandlerTableNamesEachKind) {
  void (*const expected[])(EnemyShot*) = {
      updateThunderBeam,       updateThunderSpark,     updateIcePillar,
      updateIceParticle,       updateIceCloud,         updateIceEdgeChain,
      updateMine,              updateIceRockShot,      updateBossOrbitParticle,
      updateRisingIceEdge,     updateCirclingIceShot,  updateBossAura,
      updateBeamSparkle,       updateDownwardBeam,     updateChargeDashShot,
      updateFallingChaserShot, updateWaveDropper,      updateWaveBlast,
      updateFallingCentreShot, updateSplittingShot,    updateFastLaserHead,
      updateFastLaserSegment,  updateCurvingShot,      updateExpandingRingShot,
      updateConvergeTrail,     updateBouncingTrailShot, updateBounceTrail,
      updateZigzagShot,        updateBrakingShot,      updateFallingLance,
      updateSeedDropper,       updateSeed,             updateWingParticle,
      updateReturningShot};
  for (int k = 34; k <= 67; ++k) EXPECT_EQ(enemyShotHandlers[k], expected[k - 34]) << k;
}

// Frames until a standing shot leaves its slot, and how often it is drawn.
TEST_F(ShotKinds34To67, LifetimesOfStandingKinds) {
  struct Row {
    int kind;
    int32_t count;
    int frames;  // the frame in which it frees itself
    int draws;   // draws of images[0] over its life; -1: not counted (children
                 // share the image, or the cell changes)
  };
  const Row rows[] = {
      {34, 3 - 12, 15, 7},  // waits 8 frames, ages 0..6
      {35, 0, 9, 9},    {36, -100, 200, 101}, {37, 40, 41, -1}, {38, 40, 41, 41},
      {40, 150, 151, 151},  {45, 0, 450, 450}, {47, 0, 440, 360},
      {51, 0, 20, 20},  {55, 7, 7, 6},        {58, 15, 15, 15},  {60, 50, 51, 51},
      {64, 0, 301, -1}, {65, 25, 25, 25},     {66, 20, 19, 19},  {67, 0, 201, 201},
  };
  for (const Row& r : rows) {
    SetUp();
    resetShip(30, 30);  // far from every shot, and not on kind 34's line
    bossX = 600.0;
    bossY = 440.0;
    EnemyShot* s = stand(r.kind, 500.0, 300.0, r.count);
    int frames = 0, draws = 0;
    while (s->kind == r.kind && frames < 1000) {
      frame();
      ++frames;
      draws += static_cast<int>(drawsOf(images[0]).size());
    }
    EXPECT_EQ(frames, r.frames) << "kind " << r.kind;
    if (r.draws >= 0) { EXPECT_EQ(draws, r.draws) << "kind " << r.kind; }
  }
}

// Damage on a ship lying under the shot: unguarded, guarded, invulnerable.
TEST_F(ShotKinds34To67, HurtsWhenAndHowMuch) {
  struct Row {
    int kind;
    int32_t count;
    double dx, dy;  // spawn offset from the ship (so the first move lands on it)
    int hp, energy, guard;
    bool dies;
  };
  const Row rows[] = {
      {34, -1, 0, 0, 32, 1, 7, false}, {36, 0, 0, 48, 30, 0, 4, false},
      {39, 0, 0, 0, 20, 0, 3, false},  {41, 0, 0, 0, 36, 0, 2, true},
      {43, 0, 0, 0, 47, 0, 6, true},   {44, 500, 0, 0, 2, 2, 0, true},
      {47, 200, 0, 0, 70, 0, 8, false}, {48, 0, 0, 0, 34, 0, 4, true},
      {49, 0, 0, 0, 18, 0, 4, true},   {51, 0, 0, 0, 20, 0, 4, false},
      {52, 0, 0, 0, 22, 0, 4, true},   {53, 0, 0, 0, 28, 0, 3, true},
      {54, 0, 0, 0, 45, 0, 4, true},   {56, 0, -5, 0, 20, 0, 3, true},
      {57, -5, 0, 0, 17, 0, 3, true},  {60, 50, 0, 0, 22, 0, 3, false},
      {61, 0, 0, 0, 55, 0, 6, true},   {62, 0, 0, 0, 28, 0, 4, true},
      {63, 0, 0, -15, 37, 0, 6, true}, {65, 25, 0, 0, 50, 0, 9, false},
      {67, 0, 0, 0, 20, 0, 5, false},
      // Never hurt, even lying on the ship.
      {35, 0, 0, 0, 0, 0, 0, false},   {37, 40, 0, 0, 0, 0, 0, false},
      {38, 40, 0, 0, 0, 0, 0, false},  {42, 20, 0, 0, 0, 0, 0, false},
      {45, 0, 0, 0, 0, 0, 0, false},   {46, 0, 0, 0, 0, 0, 0, false},
      {55, 7, 0, 0, 0, 0, 0, false},   {58, 15, 0, 0, 0, 0, 0, false},
      {66, 20, 0, 0, 0, 0, 0, false},
  };
  enum Mode { kOpen, kGuarded, kInvulnerable };
  for (const Row& r : rows) {
    for (Mode mode : {kOpen, kGuarded, kInvulnerable}) {
      SetUp();
      bossX = 320.0;  // straight above the ship: kind 44 steps sideways, 47 covers it
      bossY = 100.0;
      if (r.kind == 34) {  // a beam through the ship from the ornament line
        bossParts[4].y = 100.0;
      }
      if (mode == kGuarded) playerGuarding = 1;
      if (mode == kInvulnerable) invulnerableFrames = 1;
      const double x = playerX + r.dx, y = playerY + r.dy;
      if (r.kind == 57) {  // a ring member with radius 0 about the ship
        spawnEnemyShotRaw(0.0, 0.0, x, y, 0.0, r.count, 57, images);
      } else if (r.kind == 42) {
        spawnAnchoredEnemyShot(0.0, 0.0, &bossX, &bossY, 0.0, 0.0, r.count, 42, images);
        bossX = playerX - 20.0;  // its first position is 20 pixels right of the owner
        bossY = playerY;
      } else if (r.kind == 45) {
        bossX = playerX;
        bossY = playerY;
        stand(45, 0.0, 0.0, r.count);
      } else if (r.kind == 46) {
        bossX = 0.0;
        stand(46, x, y, r.count);
      } else {
        stand(r.kind, x, y, r.count);
      }
      frame();
      const char* names[] = {"open", "guarded", "invulnerable"};
      SCOPED_TRACE(testing::Message() << "kind " << r.kind << " " << names[mode]);
      double hpLoss = 1000.0 - playerHp, energyLoss = 100.0 - playerEnergy;
      if (mode == kOpen) {
        EXPECT_DOUBLE_EQ(hpLoss, r.hp);
        EXPECT_DOUBLE_EQ(energyLoss, r.energy);
      } else if (mode == kGuarded) {
        EXPECT_DOUBLE_EQ(hpLoss, 0.0);
        EXPECT_DOUBLE_EQ(energyLoss, r.hp ? r.guard : 0);
      } else {
        EXPECT_DOUBLE_EQ(hpLoss, 0.0);
        EXPECT_DOUBLE_EQ(energyLoss, 0.0);
      }
      // A dying shot vanishes on any contact, whether or not it did damage.
      EXPECT_EQ(enemyShots[0].kind == 0, r.dies);
    }
  }
}

// Strict bounds: exactly on a bound stays; just beyond frees, drawn only by
// the kinds whose frame goes on.
TEST_F(ShotKinds34To67, BoundsAreStrict) {
  struct Row {
    int kind;
    double x, y;        // after the first move
    bool stays, drawn;  // drawn in that frame
  };
  const Row rows[] = {
      {41, 660.0, 200.0, true, true},   {41, 660.5, 200.0, false, false},
      {41, -70.0, -70.0, true, true},   {41, -70.5, 200.0, false, false},
      {43, 200.0, -50.0, true, true},   {43, 200.0, -50.5, false, true},
      {46, 200.0, 500.0, true, true},   {46, 200.0, 500.5, false, false},
      {49, 200.0, 500.0, true, true},   {49, 200.0, 500.5, false, true},
      {53, -70.0, 200.0, true, true},   {53, -70.5, 200.0, false, true},
      {56, 660.0, 500.0, true, true},   {56, 660.0, 500.5, false, true},
      {59, 680.0, 300.0, true, true},   {59, 680.5, 300.0, false, true},
      {61, -50.0, 520.0, true, true},   {61, -50.5, 300.0, false, false},
      {62, 680.0, -50.0, true, true},   {62, 200.0, 520.5, false, false},
      {63, 200.0, 600.0, true, true},   {63, 200.0, 600.5, false, true},
  };
  for (const Row& r : rows) {
    SetUp();
    resetShip(320, 240);
    if (r.kind == 56) {
      // It flies 5 pixels a frame along its angle (0 here).
      stand(56, r.x - 5.0, r.y, 0);
    } else if (r.kind == 63) {
      stand(63, r.x, r.y - 15.0, 0);
    } else {
      stand(r.kind, r.x, r.y, 0);
    }
    enemyShots[0].counter = r.kind == 59 ? 300 : 0;
    frame();
    SCOPED_TRACE(testing::Message() << "kind " << r.kind << " at " << r.x << ", " << r.y);
    EXPECT_EQ(enemyShots[0].kind == r.kind, r.stays);
    EXPECT_EQ(!drawsOf(images[0]).empty(), r.drawn);
  }
  // The fast laser head's bounds, with a velocity that cancels its thrust.
  for (double x : {680.0, 680.5}) {
    SetUp();
    resetShip(100, 100);
    spawnEnemyShot(x, 300.0, 0.0, -80.0, 0, 54, images);
    frame();
    EXPECT_EQ(enemyShots[0].kind == 54, x == 680.0) << x;
    EXPECT_EQ(countKind(55), x == 680.0 ? 2 : 0) << x;
  }
}

// Blend weights and scales over a shot's life, frame by frame.
TEST_F(ShotKinds34To67, WeightsAndScales) {
  struct Row {
    int kind;
    int32_t count;
    int frames;
    std::function<int(int)> weight;       // by frame number, from 1
    std::function<double(int)> scale;     // nullptr when drawn unscaled at a corner
  };
  const Row rows[] = {
      // The beam's ages 0..6 fall on frames 1..7 when made with count -1.
      {34, -1, 7, [](int f) { int a = f - 1; return a < 3 ? 85 * a : 85 * (6 - a); },
       [](int) { return 1.0; }},
      {35, 0, 9, [](int a) { return clampW(a <= 4 ? 255 : 65 * (8 - a)); },
       [](int) { return 1.0; }},
      {37, 40, 41, [](int f) { int c = 40 - f; return clampW(c > 30 ? 25 * (40 - c) : 8 * c); },
       nullptr},
      {45, 0, 450,
       [](int a) { return a < 70 ? 2 * a : a < 430 ? 150 : std::clamp(7 * (450 - a), 0, 255); },
       [](int a) { return a < 70 ? 0.8 + 0.003 * a : a < 430 ? 1.0 + 0.01 * (a % 7) : 1.0; }},
      {51, 0, 20, [](int) { return 200; }, [](int a) { return 1.0 - 0.05 * a; }},
      {55, 7, 6, [](int f) { return 25 * (7 - f); }, [](int) { return 1.0; }},
      {58, 15, 15, [](int f) { return 18 * (15 - f); }, [](int) { return 1.0; }},
      {60, 50, 51, [](int) { return 200; }, [](int) { return 1.0; }},
      {65, 25, 25, [](int f) { return 10 * (25 - f); }, [](int) { return 1.0; }},
      {66, 20, 19, [](int f) { return clampW(15 * (20 - f)); }, nullptr},
      {67, 0, 201, [](int a) { return a >= 171 ? clampW(9 * (200 - a)) : 255; }, nullptr},
  };
  for (const Row& r : rows) {
    SetUp();
    resetShip(30, 30);
    bossX = 500.0;
    bossY = 300.0;
    stand(r.kind, 500.0, 300.0, r.count);
    for (int f = 1; f <= r.frames; ++f) {
      frame();
      auto d = drawsOf(images[0]);
      if (r.kind == 37) d = drawsOf(images[std::clamp(r.weight(f) / 100, 0, 2)]);
      ASSERT_EQ(d.size(), 1u) << "kind " << r.kind << " frame " << f;
      EXPECT_EQ(d[0].blendMode, 2) << "kind " << r.kind << " frame " << f;
      EXPECT_EQ(d[0].blendWeight, r.weight(f)) << "kind " << r.kind << " frame " << f;
      if (r.scale) { EXPECT_NEAR(d[0].args[2], r.scale(f), 1e-12) << "kind " << r.kind << " " << f; }
    }
  }
}

// The thunder beam strikes when the ship's centre is less than 30 pixels
// from its endless line, in front of the boss or behind it, at ages 0 and 5.
TEST_F(ShotKinds34To67, ThunderBeamStrikesAlongItsLine) {
  struct Row {
    int shipX, shipY;
    bool hurts;
  };
  // A level beam: the ornament line at y 355 puts the origin at (100, 430).
  const Row rows[] = {{320, 430, true},  {320, 459, true}, {320, 460, false},
                      {320, 401, true},  {320, 400, false}, {0, 440, true},
                      {630, 470, false}};
  for (const Row& r : rows) {
    SetUp();
    bossX = 100.0;
    bossParts[4].y = 355.0;
    resetShip(r.shipX, r.shipY);
    placeEnemyShot(320.0, 430.0, 0.0, -1, 34, images, extraA);
    int strikes = 0;
    for (int f = 0; f < 7; ++f) {
      double hp = playerHp;
      invulnerableFrames = 0;
      frame();
      if (playerHp < hp) {
        ++strikes;
        EXPECT_EQ(playerHp, hp - 32);
      }
    }
    EXPECT_EQ(strikes, r.hurts ? 2 : 0) << r.shipX << ", " << r.shipY;
  }
  // Drawn centred on the end point, 400 pixels out along the beam.
  SetUp();
  bossX = 100.0;
  bossParts[4].y = 355.0;
  placeEnemyShot(320.0, 430.0, 0.0, 0, 34, images, extraA);
  frame();
  auto d = drawsOf(images[0]);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].args[0], 500);
  EXPECT_EQ(d[0].args[1], 430);
  EXPECT_EQ(d[0].args[3], 0.0);
}

// What the composite kinds make, and when.
TEST_F(ShotKinds34To67, ChildrenOfCompositeKinds) {
  resetShip(30, 30);
  {  // 34: a spark at ages 0 and 5, with a cell of its extra set
    stand(34, 320.0, 300.0, -3);
    int sparks = 0;
    for (int f = 1; f <= 9; ++f) {
      auto made = frameSpawns();
      int n = spawnedOfKind(made, 35);
      EXPECT_EQ(n, (f == 3 || f == 8) ? 1 : 0) << f;
      for (const auto& m : made)
        if (m.kind == 35) { EXPECT_TRUE(m.images >= extraA && m.images <= extraA + 2); }
      sparks += n;
    }
    EXPECT_EQ(sparks, 2);
  }
  {  // 36: clouds every other waiting frame; then two clouds and one particle a frame as it rises
    SetUp();
    resetShip(30, 30);
    stand(36, 320.0, 400.0, -100);
    int clouds = 0, particles = 0;
    for (int f = 1; f <= 104; ++f) {
      auto made = frameSpawns();
      clouds += spawnedOfKind(made, 38);
      particles += spawnedOfKind(made, 37);
      if (f == 100) { EXPECT_EQ(enemyShots[0].y, 400.0 - 48.0); }
    }
    EXPECT_EQ(clouds, 49 + 10);
    EXPECT_EQ(particles, 5);
    EXPECT_EQ(enemyShots[0].y, 400.0 - 240.0);
  }
  {  // 40: bursts into 4 x difficulty rocks, each a cell of its extra set
    for (int d : {2, 5}) {
      SetUp();
      resetShip(30, 30);
      currentDifficulty = d;
      stand(40, 320.0, 300.0, 1);
      frame();
      auto made = frameSpawns();
      EXPECT_EQ(spawnedOfKind(made, 41), 4 * d);
      EXPECT_EQ(enemyShots[0].kind == 40, false);
      for (const auto& m : made)
        if (m.kind == 41) { EXPECT_TRUE(m.images >= extraA && m.images <= extraA + 3); }
    }
  }
  {  // 48: an ice particle at every age that is a multiple of 10
    SetUp();
    resetShip(30, 30);
    stand(48, 320.0, 300.0, 0);
    for (int f = 1; f <= 50; ++f) {
      auto made = frameSpawns();
      EXPECT_EQ(spawnedOfKind(made, 37), f % 10 == 0 ? 1 : 0) << f;
    }
  }
  {  // 50: one wave blast a frame where it stands after its move
    SetUp();
    resetShip(30, 30);
    spawnEnemyShot(100.0, 300.0, 0.0, 25.0, 0, 50, images);
    auto made = frameSpawns();
    ASSERT_EQ(spawnedOfKind(made, 51), 1);
    EXPECT_EQ(enemyShots[1].kind, 51);
    EXPECT_EQ(enemyShots[1].x, 125.0);
    EXPECT_EQ(enemyShots[1].images, images);
  }
  {  // 53: splits at age 27 into two at its angle +- 3 degrees, speed 5, and frees itself
    SetUp();
    resetShip(30, 30);
    spawnEnemyShot(320.0, 240.0, 1.0, 0.0, 10, 53, images);
    for (int f = 1; f <= 16; ++f) EXPECT_EQ(spawnedOfKind(frameSpawns(), 53), 0) << f;
    frame();
    EXPECT_EQ(countKind(53), 2);
    std::vector<double> angles;
    for (const auto& s : enemyShots)
      if (s.kind == 53) {
        angles.push_back(s.angle);
        EXPECT_NEAR(std::hypot(s.vx, s.vy), 5.0, 1e-9);
      }
    std::sort(angles.begin(), angles.end());
    ASSERT_EQ(angles.size(), 2u);
    EXPECT_DOUBLE_EQ(angles[0], 1.0 - 3 * kDegToRad);
    EXPECT_DOUBLE_EQ(angles[1], 1.0 + 3 * kDegToRad);
  }
  {  // 59: one wall segment a frame at its new position
    SetUp();
    resetShip(30, 30);
    spawnEnemyShot(320.0, 240.0, 0.0, 25.0, 300, 59, images);
    for (int f = 1; f <= 3; ++f) {
      auto made = frameSpawns();
      ASSERT_EQ(spawnedOfKind(made, 60), 1);
      EXPECT_EQ(enemyShots[f].x, 320.0 + 25.0 * f);
      EXPECT_EQ(enemyShots[f].counter, 49);  // ran in the same frame: above its maker
    }
  }
  {  // 64: a seed a frame, with the image set the carrier was given
    SetUp();
    resetShip(30, 30);
    spawnEnemyShot(320.0, 195.0, 0.0, 10.0, 0, 64, &images[3]);
    auto made = frameSpawns();
    ASSERT_EQ(spawnedOfKind(made, 65), 1);
    EXPECT_EQ(enemyShots[1].images, &images[3]);
    EXPECT_EQ(drawsOf(images[3]).size(), 1u);  // the seed, drawn in the same frame
  }
}

// The ice-edge chain grows one link per link at age 2; a link made into a
// slot above its maker runs in the same frame, below it in the next.
TEST_F(ShotKinds34To67, IceEdgeChainGrowsBySlotOrder) {
  resetShip(30, 30);
  spawnEnemyShot(100.0, 200.0, 0.0, 20.0, 0, 39, images);
  frame();
  EXPECT_EQ(countKind(39), 1);
  frame();  // age 2: the next link lands in slot 1 and runs at once
  ASSERT_EQ(enemyShots[1].kind, 39);
  EXPECT_EQ(enemyShots[1].x, 120.0);
  EXPECT_EQ(enemyShots[1].vx, 20.0);
  EXPECT_EQ(enemyShots[1].counter, 1);
  frame();  // slot 1 reaches age 2 and makes slot 2 in the same frame
  EXPECT_EQ(enemyShots[2].counter, 1);
  // Cells follow the age.
  auto d = drawsOf(images[3]);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_DOUBLE_EQ(d[0].args[3], -kHalfPi);

  // A link whose next slot is below it: the new link waits for the next frame.
  SetUp();
  resetShip(30, 30);
  enemyShots[5].kind = 39;
  enemyShots[5].x = 100.0;
  enemyShots[5].y = 200.0;
  enemyShots[5].vx = 20.0;
  enemyShots[5].counter = 1;
  frame();
  ASSERT_EQ(enemyShots[0].kind, 39);
  EXPECT_EQ(enemyShots[0].counter, 0);

  // The chain ends where a link would stand beyond the bounds.
  SetUp();
  resetShip(30, 30);
  spawnEnemyShot(600.0, 200.0, 0.0, 30.0, 0, 39, images);
  for (int f = 0; f < 20; ++f) frame();
  for (const auto& s : enemyShots) EXPECT_NE(s.kind, 39);
  EXPECT_EQ(enemyShots[2].x, 660.0);
  EXPECT_EQ(enemyShots[3].x, 690.0);  // made, then freed before it could hurt or draw
}

// The mine flashes at the counts that its shrinking period gives.
TEST_F(ShotKinds34To67, MineBlinksFasterAsItRunsOut) {
  resetShip(30, 30);
  stand(40, 320.0, 240.0, 150);
  std::vector<int> flashes;
  for (int f = 1; f <= 151; ++f) {
    frame();
    auto flash = drawsOf(images[1]);
    auto base = drawsOf(images[0]);
    ASSERT_EQ(base.size(), 1u);
    EXPECT_EQ(base[0].blendMode, 0);
    if (!flash.empty()) {
      EXPECT_EQ(flash[0].blendMode, 2);
      flashes.push_back(150 - f);
    }
  }
  std::vector<int> expected = {56, 49, 42, 35, 28, 24, 21, 18, 14, 12, 10};
  for (int c = 8; c >= -1; --c) expected.push_back(c);
  EXPECT_EQ(flashes, expected);
}

TEST_F(ShotKinds34To67, CirclingIceShotStepsAroundTheBossAndCutsShort) {
  resetShip(30, 30);
  bossX = 320.0;
  bossY = 240.0;
  bossPhase = 1;
  spawnEnemyShot(420.0, 240.0, 0.0, 0.0, 500, 44, images);
  frame();
  // Right of the boss, the clockwise step points down.
  EXPECT_NEAR(enemyShots[0].x, 420.0, 1e-9);
  EXPECT_NEAR(enemyShots[0].y, 249.0, 1e-9);
  EXPECT_EQ(drawsOf(images[3]).size(), 1u);  // count 499: cell 3
  bossPhase = 2;
  int frames = 1;
  while (enemyShots[0].kind == 44) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 1 + 21);
}

TEST_F(ShotKinds34To67, OrbitParticleFollowsTheBossInPhaseOne) {
  resetShip(30, 30);
  bossPhase = 1;
  spawnAnchoredEnemyShot(0.0, 0.0, &bossX, &bossY, 0.0, 0.0, 20, 42, images);
  for (int f = 1; f <= 12; ++f) {
    bossX += 3.0;
    frame();
    double a = 9.0 * f * kDegToRad;
    EXPECT_NEAR(enemyShots[0].x, bossX + 20.0 * std::cos(a), 1e-9);
    EXPECT_NEAR(enemyShots[0].y, bossY + 20.0 * std::sin(a), 1e-9);
    EXPECT_EQ(drawsOf(images[0])[0].blendWeight, f <= 10 ? 25 * f : 255);
  }
  bossPhase = 2;
  std::vector<int> weights;
  while (enemyShots[0].kind == 42) {
    frame();
    for (const auto& d : drawsOf(images[0])) weights.push_back(d.blendWeight);
  }
  EXPECT_EQ(weights, (std::vector<int>{225, 200, 175, 150, 125, 100, 75, 50, 25}));
}

// The beam under the boss: hit box and quad while widening and narrowing,
// a flickering hold in between; frozen with the boss down.
TEST_F(ShotKinds34To67, DownwardBeamWidensHoldsNarrows) {
  resetShip(30, 30);
  currentDifficulty = 2;
  bossX = 300.7;  // truncated to 300
  bossY = 100.2;
  stand(47, 0.0, 0.0, 0);
  struct Row {
    int age;
    int left, right;  // quad corners; 0, 0 while holding
  };
  const Row rows[] = {{80, 300, 300},   {109, 242, 358}, {110, 0, 0},
                      {309, 0, 0},      {310, 240, 360}, {339, 298, 302}};
  int age = 0;
  for (const Row& r : rows) {
    while (age < r.age) {
      frame();
      ++age;
    }
    SCOPED_TRACE(testing::Message() << "age " << r.age);
    auto d = drawsOf(images[0]);
    ASSERT_EQ(d.size(), 1u);
    if (r.left || r.right) {
      ASSERT_EQ(d[0].op, "DrawGraphQuad");
      EXPECT_EQ(d[0].args, (std::vector<double>{double(r.left), 140, double(r.right), 140,
                                               double(r.right), 660, double(r.left), 660,
                                               double(images[0]), 0}));
    } else {
      ASSERT_EQ(d[0].op, "DrawGraphRotated");
      EXPECT_EQ(d[0].args[1], 380);
      EXPECT_NEAR(d[0].args[2], 1.0 + 0.01 * (r.age % 5), 1e-12);
    }
  }
  frame();
  EXPECT_EQ(enemyShots[0].kind, 0);
  EXPECT_TRUE(drawsOf(images[0]).empty());

  // Frozen: neither counting nor drawing while the boss is down.
  SetUp();
  stand(47, 0.0, 0.0, 100);
  stand(45, 0.0, 0.0, 5);
  bossHp = 0.0;
  for (int f = 0; f < 3; ++f) frame();
  EXPECT_EQ(enemyShots[0].counter, 100);
  EXPECT_EQ(enemyShots[1].counter, 5);
  EXPECT_TRUE(headless::Log().empty());
}

// Turn ages of the zigzag shot: 6, 10, 16, 25, 38, 58, 88, 133, 200, 301.
TEST_F(ShotKinds34To67, ZigzagTurnsAtItsTurnAges) {
  resetShip(30, 30);
  spawnEnemyShot(320.0, 240.0, 0.0, 6.0, 0, 61, images);
  std::vector<int> turns;
  for (int age = 1; age <= 310; ++age) {
    EnemyShot& s = enemyShots[0];
    double before = s.angle;
    s.x = 320.0;  // held on screen so it lives long enough
    s.y = 240.0;
    frame();
    if (s.angle != before) {
      turns.push_back(age);
      EXPECT_NEAR(s.angle - before, kHalfPi, 1e-12);
      EXPECT_NEAR(std::hypot(s.vx, s.vy), 6.0, 1e-9);
    }
  }
  EXPECT_EQ(turns, (std::vector<int>{6, 10, 16, 25, 38, 58, 88, 133, 200, 301}));
}

TEST_F(ShotKinds34To67, SpeedProfilesOfBrakingSeedAndReturningShots) {
  resetShip(30, 30);
  // 62: x0.8 below age 30, unchanged 30..40, x1.05 above 40.
  spawnEnemyShot(320.0, 240.0, 0.0, 10.0, 0, 62, images);
  double v = 10.0;
  for (int age = 1; age <= 45; ++age) {
    enemyShots[0].x = 320.0;
    frame();
    if (age < 30) v *= 0.8;
    if (age > 40) v *= 1.05;
    EXPECT_NEAR(enemyShots[0].vx, v, 1e-12) << age;
  }
  // 64: turns 4.5 degrees a frame up to age 200, then 2, always at speed 15.
  SetUp();
  resetShip(30, 30);
  spawnEnemyShot(320.0, 195.0, 0.0, 12.0, 199, 64, images);
  frame();
  EXPECT_NEAR(enemyShots[0].angle, 4.5 * kDegToRad, 1e-12);
  EXPECT_EQ(enemyShots[0].x, 332.0);
  EXPECT_NEAR(std::hypot(enemyShots[0].vx, enemyShots[0].vy), 15.0, 1e-9);
  for (auto& s : enemyShots)
    if (s.kind == 65) s.kind = 0;
  frame();
  EXPECT_NEAR(enemyShots[0].angle, 6.5 * kDegToRad, 1e-12);
  // 67: flies out 49 frames, stops, then steers back toward the boss in hundredths.
  SetUp();
  resetShip(30, 30);
  bossX = 320.0;
  bossY = 100.0;
  spawnEnemyShot(320.0, 100.0, 0.0, 4.0, 0, 67, images);
  for (int age = 1; age <= 49; ++age) frame();
  EXPECT_EQ(enemyShots[0].x, 320.0 + 4.0 * 49);
  EXPECT_EQ(enemyShots[0].vx, 0.0);
  frame();  // age 50: one 20-degree step toward the boss (behind it: s = 0 turns -20)
  EXPECT_NEAR(enemyShots[0].angle, -20 * kDegToRad, 1e-12);
  EXPECT_NEAR(enemyShots[0].vx, 10.0 * std::cos(-20 * kDegToRad), 1e-12);
  EXPECT_NEAR(enemyShots[0].x, 516.0 + 0.1 * std::cos(-20 * kDegToRad), 1e-9);
}

// The bouncing head turns back only off an edge it is moving past, and only
// while its count lasts.
TEST_F(ShotKinds34To67, BouncingTrailShotTurnsAtTheEdgesWhileItsCountLasts) {
  resetShip(30, 30);
  struct Row {
    double x, y, angleDeg;
    int32_t count;
    double vxSign, vySign;  // of the velocity after the frame
  };
  const Row rows[] = {
      {641.0, 240.0, 10.0, 300, -1, 1},  // past the right edge moving right: vx turns
      {641.0, 240.0, 170.0, 300, -1, 1},  // already moving back: no change
      {-1.0, -1.0, 190.0, 300, 1, -1},    // past x and y edges at once: only x turns
      {320.0, 481.0, 80.0, 300, 1, -1},   // past the bottom edge moving down: vy turns
      {641.0, 240.0, 10.0, 1, 1, 1},      // count run out: flies on off the screen
  };
  for (const Row& r : rows) {
    SetUp();
    resetShip(30, 30);
    spawnEnemyShot(r.x, r.y, degrees(r.angleDeg), 4.0, r.count, 59, images);
    frame();
    const EnemyShot& s = enemyShots[0];
    SCOPED_TRACE(testing::Message() << r.x << ", " << r.y << " at " << r.angleDeg);
    EXPECT_GT(s.vx * r.vxSign, 0.0);
    EXPECT_GT(s.vy * r.vySign, 0.0);
    EXPECT_DOUBLE_EQ(s.angle, std::atan2(s.vy, s.vx));
  }
}

// The ice pillar hurts from age 0 while it is bright: through age 54.
// The charging drop is not drawn in the frame it turns to dash at the ship.
TEST_F(ShotKinds34To67, IcePillarHurtWindowAndDropDashFrame) {
  resetShip(320, 300);
  stand(36, 320.0, 540.0, -1);  // age 0 in its first frame, 240 pixels below the ship
  std::vector<int> hurtAges;
  for (int age = 0; age <= 60; ++age) {
    double hp = playerHp;
    invulnerableFrames = 0;
    frame();
    if (playerHp < hp) hurtAges.push_back(age);
  }
  ASSERT_FALSE(hurtAges.empty());
  EXPECT_EQ(hurtAges.front(), 2);  // risen far enough to reach the ship
  EXPECT_EQ(hurtAges.back(), 54);
  EXPECT_EQ(hurtAges.size(), 53u);

  SetUp();
  resetShip(320, 100);
  stand(48, 320.0, 300.0, 48);
  frame();  // age 49: still growing
  EXPECT_EQ(drawsOf(images[0]).size(), 1u);
  EXPECT_NEAR(drawsOf(images[0])[0].args[2], 0.98, 1e-12);
  frame();  // age 50: aims straight up at the ship, unseen and unmoved
  EXPECT_TRUE(drawsOf(images[0]).empty());
  EXPECT_EQ(enemyShots[0].y, 300.0);
  EXPECT_NEAR(enemyShots[0].vy, -14.0, 1e-12);
  frame();  // age 51: dashes, drawn at its corner
  ASSERT_EQ(drawsOf(images[0]).size(), 1u);
  EXPECT_EQ(drawsOf(images[0])[0].op, "DrawGraphAt");
  EXPECT_EQ(drawsOf(images[0])[0].args[1], 286 - 15);
}

TEST_F(ShotKinds34To67, FastLaserLaysTwoSegmentsOverItsStretch) {
  resetShip(30, 30);
  // Count 0: no steering; a speed of 2000 hundredths plus 80 thrust = 20.8 px.
  spawnEnemyShot(100.0, 300.0, 0.0, 2000.0, 0, 54, images);
  frame();
  EXPECT_DOUBLE_EQ(enemyShots[0].x, 120.8);
  ASSERT_EQ(enemyShots[1].kind, 55);
  ASSERT_EQ(enemyShots[2].kind, 55);
  EXPECT_EQ(enemyShots[1].x, enemyShots[0].x);
  EXPECT_EQ(enemyShots[2].x, enemyShots[0].x - 10);  // (100 - 120) / 2 back along the stretch
  EXPECT_EQ(enemyShots[1].vx, 2080.0);
  EXPECT_EQ(enemyShots[1].counter, 6);  // ran in the same frame
  EXPECT_EQ(drawsOf(images[0]).size(), 2u);
  // Steering: two 30-degree steps a frame while the count lasts.
  SetUp();
  resetShip(200, 100);  // up and right of the head
  spawnEnemyShot(100.0, 300.0, 0.0, 160.0, 10, 54, images);
  frame();
  EXPECT_NEAR(enemyShots[0].angle, -60 * kDegToRad, 1e-12);
}

// Rules that keep odd inputs safe: intervals from the difficulty never reach
// zero, a full pool drops children, shots already there carry on.
TEST_F(ShotKinds34To67, GuardsAndFullPool) {
  for (int d : {0, -3}) {
    SetUp();
    resetShip(30, 30);
    currentDifficulty = d;
    stand(40, 320.0, 240.0, 0);  // bursts at once
    spawnEnemyShot(320.0, 240.0, 0.0, 0.0, 0, 45, images);
    spawnEnemyShot(0.0, 0.0, 0.0, 0.0, 0, 47, images);
    for (int f = 0; f < 300; ++f) frame();
    EXPECT_EQ(countKind(41), 0) << d;
  }
  // A mine made far below zero would have a blink period of 0.
  SetUp();
  resetShip(30, 30);
  stand(40, 320.0, 240.0, -10);
  frame();
  EXPECT_EQ(enemyShots[0].kind, 0);

  // A full pool (inert auras fill it: they stand still while the boss is
  // down): the head lays no segment, the dropper no blast, the mine no rock.
  SetUp();
  resetShip(30, 30);
  spawnEnemyShot(100.0, 300.0, 0.0, 2000.0, 0, 54, images);
  spawnEnemyShot(100.0, 200.0, 0.0, 25.0, 0, 50, images);
  stand(40, 320.0, 240.0, 0);
  for (int i = 3; i < 800; ++i) spawnEnemyShot(0.0, 0.0, 0.0, 0.0, 7, 45, images);
  bossHp = 0.0;
  frame();
  EXPECT_DOUBLE_EQ(enemyShots[0].x, 120.8);  // the head flies on
  EXPECT_EQ(enemyShots[1].x, 125.0);         // so does the dropper
  EXPECT_EQ(enemyShots[2].kind, 0);          // the mine is spent
  EXPECT_EQ(countKind(55) + countKind(51) + countKind(41), 0);
  EXPECT_EQ(countKind(45), 797);
  for (int i = 3; i < 800; ++i) ASSERT_EQ(enemyShots[i].counter, 7);
}

}  // namespace
