#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"
#include "stage/effects.h"
#include "stage/stage_state.h"
#include "versus/versus_bullets.h"
#include "versus/versus_ship.h"

namespace {

namespace K = VersusBulletKind;

// Handles that stand for the eight bullet images: the log shows which one a
// bullet drew with.
constexpr GraphHandle kImages[8] = {201, 202, 203, 204, 205, 206, 207, 208};
constexpr int kHitSound = 102, kGuardSound = 104;

class VersusBulletsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable(1);
    ASSERT_EQ(InitLibrary(), 0);
    SetDrawTarget(-2);
    std::memset(static_cast<void*>(effects), 0, sizeof effects);
    std::memset(static_cast<void*>(pool), 0, sizeof pool);
    hitSound = kHitSound;
    guardSound = kGuardSound;
    p1 = makeVersusPlayer(1, false);
    p2 = makeVersusPlayer(2, false);
    versusPhase = 1;
    headless::EnableLog(true);
    headless::ClearLog();
  }
  void TearDown() override {
    headless::EnableLog(false);
    EndLibrary();
  }

  VersusBullet& put(int slot, int kind, float x, float y, int owner, float vx = 0, float vy = 0,
                    float angle = 0, int counter = 0) {
    VersusBullet& b = pool[slot];
    b = VersusBullet{x, y, vx, vy, angle, kind, counter, static_cast<uint8_t>(owner)};
    return b;
  }
  void update() { updateVersusBullets(pool, kImages, &p1, &p2); }

  int count(int kind) const {
    int n = 0;
    for (const VersusBullet& b : pool) n += b.kind == kind;
    return n;
  }
  static int effectsOfType(int type) {
    int n = 0;
    for (const Effect& e : effects) n += e.type == type;
    return n;
  }
  static int plays(int sound) {
    int n = 0;
    for (const headless::Call& c : headless::Log()) {
      n += c.op == "PlaySoundHandle" && static_cast<int>(c.args[0]) == sound;
    }
    return n;
  }
  static std::vector<headless::Call> draws(GraphHandle image) {
    std::vector<headless::Call> out;
    for (const headless::Call& c : headless::Log()) {
      if (c.op == "DrawGraphRotated" && static_cast<int>(c.args[4]) == image) out.push_back(c);
      if (c.op == "DrawGraphAt" && static_cast<int>(c.args[2]) == image) out.push_back(c);
    }
    return out;
  }

  VersusBullet pool[kVersusBulletCount];
  VersusPlayer p1, p2;
};

TEST_F(VersusBulletsTest, SpawnFillsFirstFreeSlotAndReportsOtherSideBeforeIt) {
  // Angle 0 flies straight up, 90 to the right, 180 down.
  struct Dir {
    int angle;
    float vx, vy;
  };
  for (const Dir& d : {Dir{0, 0, -10}, Dir{90, 10, 0}, Dir{180, 0, 10}, Dir{270, -10, 0}}) {
    std::memset(static_cast<void*>(pool), 0, sizeof pool);
    EXPECT_FALSE(spawnVersusBullet(5, 6, pool, d.angle, 1, K::Shot, 10));
    EXPECT_EQ(pool[0].kind, K::Shot);
    EXPECT_EQ(pool[0].owner, 1);
    EXPECT_FLOAT_EQ(pool[0].x, 5);
    EXPECT_FLOAT_EQ(pool[0].y, 6);
    EXPECT_NEAR(pool[0].vx, d.vx, 1e-4) << d.angle;
    EXPECT_NEAR(pool[0].vy, d.vy, 1e-4) << d.angle;
    EXPECT_NEAR(pool[0].angle, d.angle * kDegToRad, 1e-6);
  }

  std::memset(static_cast<void*>(pool), 0, sizeof pool);
  put(0, K::Shot, 0, 0, 1);
  put(2, K::Shot, 0, 0, 2);  // past the free slot 1: not seen
  EXPECT_FALSE(spawnVersusBullet(0, 0, pool, 0, 1, K::Shot, 10));
  EXPECT_EQ(pool[1].owner, 1);
  EXPECT_TRUE(spawnVersusBullet(0, 0, pool, 0, 1, K::Shot, 10));  // slot 2 before slot 3
  EXPECT_EQ(pool[3].owner, 1);
  // An owner other than 1 or 2 has no other side.
  EXPECT_FALSE(spawnVersusBullet(0, 0, pool, 0, 3, K::Fragment, 1));
  EXPECT_EQ(pool[4].owner, 3);

  // A full pool fills nothing and reports over the whole pool.
  for (int i = 0; i < kVersusBulletCount; ++i) put(i, K::Trail, 0, 0, 1);
  pool[299].owner = 2;
  EXPECT_TRUE(spawnVersusBullet(0, 0, pool, 0, 1, K::Shot, 10));
  EXPECT_EQ(count(K::Trail), kVersusBulletCount);
}

TEST_F(VersusBulletsTest, HitTestOutcomes) {
  struct Case {
    const char* name;
    uint8_t phase;
    int x, y;  // corner of a 20 x 20 box; player 2's box is (320, 55)..(352, 75)
    int guarding;
    uint8_t cooldown;
    uint8_t result;
    bool freed;
    double power;
    int hitPlays, guardPlays;
    uint8_t cooldownAfter;
  };
  const Case cases[] = {
      {"count-down", 0, 320, 55, 0, 0, 255, false, 1.0, 0, 0, 0},
      {"decided", 2, 320, 55, 0, 0, 255, false, 1.0, 0, 0, 0},
      {"miss left", 1, 299, 55, 0, 0, 0, false, 1.0, 0, 0, 0},
      {"miss below", 1, 320, 76, 0, 0, 0, false, 1.0, 0, 0, 0},
      {"edge left", 1, 300, 55, 0, 0, 1, false, 1.0, 1, 0, 3},
      {"edge right", 1, 352, 75, 0, 0, 1, false, 1.0, 1, 0, 3},
      {"guard", 1, 320, 55, 1, 0, 255, true, 1.1, 0, 1, 0},
      {"guard in cooldown", 1, 320, 55, 1, 2, 255, true, 1.1, 0, 1, 2},
      {"cooldown", 1, 320, 55, 0, 2, 255, true, 1.0, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::ClearLog();
    versusPhase = c.phase;
    p2 = makeVersusPlayer(2, false);
    p2.guarding = c.guarding;
    p2.hitCooldown = c.cooldown;
    VersusBullet& b = put(0, K::Shot, 0, 0, 1);
    EXPECT_EQ(hitTestVersusShip(c.x, c.y, 20, 20, &p2, &b), c.result);
    EXPECT_EQ(b.kind == 0, c.freed);
    EXPECT_DOUBLE_EQ(p2.attackPower, c.power);
    EXPECT_EQ(plays(kHitSound), c.hitPlays);
    EXPECT_EQ(plays(kGuardSound), c.guardPlays);
    EXPECT_EQ(p2.hitCooldown, c.cooldownAfter);
    EXPECT_FLOAT_EQ(p2.life, 300.0f);  // the caller applies the damage
  }
}

TEST_F(VersusBulletsTest, DamagingHitsByKind) {
  struct Case {
    const char* name;
    int kind;
    int owner;
    double power;
    float damage;
    double powerAfter;
    bool freed;
  };
  const Case cases[] = {
      {"shot", K::Shot, 1, 1.0, 2, 1.1, true},
      {"shot 1.45", K::Shot, 1, 1.45, 2, 1.55, true},
      {"shot 1.5", K::Shot, 1, 1.5, 3, 1.6, true},
      {"shot of player 2", K::Shot, 2, 1.0, 2, 1.1, true},
      {"streak", K::Streak, 1, 1.0, 10, 1.2, true},
      {"lance", K::Lance, 1, 1.5, 12, 1.7, true},
      {"missile", K::Missile, 1, 2.5, 2, 2.5, true},
      {"fragment", K::Fragment, 1, 1.0, 1, 1.02, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(static_cast<void*>(pool), 0, sizeof pool);
    std::memset(static_cast<void*>(effects), 0, sizeof effects);
    p1 = makeVersusPlayer(1, false);
    p2 = makeVersusPlayer(2, false);
    VersusPlayer& shooter = c.owner == 1 ? p1 : p2;
    VersusPlayer& target = c.owner == 1 ? p2 : p1;
    shooter.attackPower = c.power;
    // On the target, not moving (a fragment's box reaches 20 up and left).
    const float x = c.kind == K::Fragment ? target.x + 20.0f : target.x + 5.0f;
    const float y = c.kind == K::Fragment ? target.y + 20.0f : target.y + 5.0f;
    put(10, c.kind, x, y, c.owner);
    update();
    EXPECT_FLOAT_EQ(target.life, 300.0f - c.damage);
    EXPECT_NEAR(shooter.attackPower, c.powerAfter, 1e-9);
    EXPECT_EQ(target.hitFlash, 4);
    EXPECT_EQ(target.hitCooldown, 3);
    EXPECT_EQ(pool[10].kind == 0, c.freed);
    EXPECT_FLOAT_EQ(shooter.life, 300.0f);
    // Slash, sparks and wave at the hit.
    EXPECT_EQ(effectsOfType(1), 1);
    EXPECT_GE(effectsOfType(2), 1);
    EXPECT_EQ(effectsOfType(3), 1);
  }
}

TEST_F(VersusBulletsTest, ShotFreedByHitIsDrawnOnceWhereItHit) {
  put(0, K::Shot, 325.f, 80.f, 1, 0.f, -10.f, 0.f);
  put(1, K::Shot, 300.f, 300.f, 2, 0.f, 10.f, 3.14f);
  update();
  EXPECT_EQ(pool[0].kind, 0);
  const auto own = draws(kImages[0]);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].args[0], 325);
  EXPECT_EQ(own[0].args[1], 70);
  EXPECT_EQ(own[0].args[5], 1);  // transparent
  const auto other = draws(kImages[1]);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].args[1], 310);
  EXPECT_NEAR(other[0].args[3], 3.14, 1e-6);
}

TEST_F(VersusBulletsTest, BulletsPassThroughShipsOutsideTheFight) {
  versusPhase = 0;
  put(0, K::Shot, 325.f, 80.f, 1, 0.f, -10.f);
  put(1, K::Fragment, 340.f, 70.f, 1);
  update();
  EXPECT_EQ(pool[0].kind, K::Shot);
  EXPECT_FLOAT_EQ(pool[0].y, 70.f);
  EXPECT_EQ(pool[1].kind, K::Fragment);
  EXPECT_FLOAT_EQ(p2.life, 300.f);
  EXPECT_EQ(plays(kHitSound), 0);
}

TEST_F(VersusBulletsTest, OnlyTheFirstOfTwoHitsInAFrameHurts) {
  // The twin shots of one volley: the second lands in the hit cooldown.
  put(0, K::Shot, 310.f, 70.f, 1, 0.f, -10.f);
  put(1, K::Shot, 330.f, 70.f, 1, 0.f, -10.f);
  update();
  EXPECT_FLOAT_EQ(p2.life, 298.f);
  EXPECT_EQ(pool[0].kind, 0);
  EXPECT_EQ(pool[1].kind, 0);
  EXPECT_EQ(plays(kHitSound), 1);
}

TEST_F(VersusBulletsTest, WinTest) {
  struct Case {
    float life1, life2;
    uint8_t phase;
  };
  // Both below 0 in one frame: player 1 wins. Exactly 0 is no loss.
  for (const Case& c : {Case{-1, -0.5f, 2}, Case{-0.1f, 5, 3}, Case{5, -3, 2}, Case{0, 0, 1}}) {
    versusPhase = 1;
    p1.life = c.life1;
    p2.life = c.life2;
    update();
    EXPECT_EQ(versusPhase, c.phase) << c.life1 << " " << c.life2;
  }
}

TEST_F(VersusBulletsTest, StreaksAndMissilesHomeOnTheirSidesTargetPoint) {
  // A missile heading right (angle 90 degrees) sits between the +10 and +15
  // target columns of the opposing ship: it turns toward its own side's point.
  struct Case {
    int owner;
    float x;
    double turn;  // degrees
  };
  const VersusPlayer& other1 = p2;
  const VersusPlayer& other2 = p1;
  const Case cases[] = {
      {1, other1.x + 12.0f, -60},  // toward x + 15: counterclockwise from heading right
      {2, other2.x + 12.0f, +60},  // toward x + 10
  };
  for (const Case& c : cases) {
    std::memset(static_cast<void*>(pool), 0, sizeof pool);
    const double start = 90 * kDegToRad;
    put(0, K::Missile, c.x, 240.f, c.owner, 0.f, 0.f, static_cast<float>(start));
    update();
    EXPECT_NEAR(pool[0].angle, start + c.turn * kDegToRad, 1e-5) << c.owner;
  }

  // Followed over its flight, a streak of player 2 fired sideways passes
  // close by player 1's target point, and is seen only through its trail
  // once fast.
  std::memset(static_cast<void*>(pool), 0, sizeof pool);
  headless::ClearLog();
  p1.x = 100;
  p1.y = 400;
  versusPhase = 0;  // no hit ends the flight
  spawnVersusBullet(p2.x, p2.y, pool, 90, 2, K::Streak, 100);
  double closest = 1e9;
  bool trailed = false;
  for (int frame = 0; frame < 40 && pool[0].kind == K::Streak; ++frame) {
    update();
    closest = std::min(closest, std::hypot(pool[0].x - 110.0, pool[0].y - 410.0));
    trailed = trailed || count(K::Trail) > 0;
  }
  EXPECT_LT(closest, 40.0);  // from about 400 pixels away
  EXPECT_TRUE(trailed);
  EXPECT_FALSE(draws(kImages[4]).empty());
  EXPECT_TRUE(draws(kImages[3]).empty());
}

TEST_F(VersusBulletsTest, TrailPiecesFadeAndTheirSlotOrderDecidesTheirFirstFrame) {
  // Trail weights 250, 225 ... 25, freed after 10 frames, never hit-tested.
  put(0, K::Trail, 330.f, 60.f, 1, 0.f, 0.f, 1.0f);
  std::vector<int> weights;
  for (int i = 0; i < 12 && (i == 0 || pool[0].kind != 0); ++i) {
    headless::ClearLog();
    update();
    for (const auto& c : draws(kImages[3])) {
      EXPECT_EQ(c.blendMode, 2);
      weights.push_back(c.blendWeight);
    }
  }
  EXPECT_EQ(weights, (std::vector<int>{250, 225, 200, 175, 150, 125, 100, 75, 50, 25}));
  EXPECT_EQ(pool[0].kind, 0);
  EXPECT_FLOAT_EQ(p2.life, 300.f);

  // A lance flies 30 pixels a frame and leaves two pieces every frame; pieces
  // that land in earlier slots first run in the next frame, the one that
  // takes the lance's own freed slot runs at once.
  std::memset(static_cast<void*>(pool), 0, sizeof pool);
  put(5, K::Lance, 100.f, 300.f, 1, 15.f, 0.f);
  update();
  EXPECT_FLOAT_EQ(pool[5].x, 130.f);
  EXPECT_EQ(pool[0].kind, K::Trail);
  EXPECT_EQ(pool[0].counter, 0);
  EXPECT_EQ(pool[1].counter, 0);
  EXPECT_FLOAT_EQ(pool[0].x, 130.f);
  EXPECT_FLOAT_EQ(pool[1].x, 115.f);  // half a step back
  EXPECT_NEAR(pool[0].angle, 90 * kDegToRad, 1e-6);

  // Freed outside the field, a streak or lance still leaves its trail; the
  // piece that takes its own slot runs at once only after a streak, whose
  // turn comes before the trail pieces' (a lance's comes after).
  struct Freed {
    int kind;
    float vx;
    int ownSlotCounter;
  };
  for (const Freed& f : {Freed{K::Streak, 3000.f, 1}, Freed{K::Lance, 15.f, 0}}) {
    std::memset(static_cast<void*>(pool), 0, sizeof pool);
    put(0, f.kind, 660.f, 300.f, 1, f.vx, 0.f, static_cast<float>(kHalfPi));
    update();
    EXPECT_EQ(pool[0].kind, K::Trail) << f.kind;
    EXPECT_EQ(pool[0].counter, f.ownSlotCounter) << f.kind;
    EXPECT_EQ(pool[1].kind, K::Trail) << f.kind;
    EXPECT_EQ(pool[1].counter, 1) << f.kind;
  }
}

TEST_F(VersusBulletsTest, MissileBursts) {
  // On its 100th frame, away from the ships: twenty fragments placed so the
  // 50 x 50 fire is centred on the burst point (the missile's slot is still
  // taken while they spawn).
  put(0, K::Missile, 100.f, 240.f, 1, 0.f, 0.f, 0.f, 99);
  update();
  EXPECT_EQ(count(K::Missile), 0);
  EXPECT_EQ(count(K::Fragment), 20);
  ASSERT_EQ(pool[1].kind, K::Fragment);
  EXPECT_NEAR(pool[1].x, 75.f, 1e-3);  // angle 0, speed 2: already moved up once
  EXPECT_NEAR(pool[1].y, 213.f, 1e-3);

  // Bursting on its 100th frame while touching the opponent: it also hits,
  // deals its damage and bursts a second time (the fragments land clear of
  // the ship's box).
  std::memset(static_cast<void*>(pool), 0, sizeof pool);
  put(0, K::Missile, p2.x - 10.f, p2.y - 10.f, 1, 0.f, 0.f, 0.f, 99);
  update();
  EXPECT_FLOAT_EQ(p2.life, 299.f);
  EXPECT_NEAR(p1.attackPower, 1.0, 1e-9);
  EXPECT_EQ(count(K::Fragment), 40);

  // Absorbed by a guard or a hit cooldown: freed without a burst.
  for (int guarding = 0; guarding < 2; ++guarding) {
    std::memset(static_cast<void*>(pool), 0, sizeof pool);
    p2 = makeVersusPlayer(2, false);
    p2.guarding = guarding;
    p2.hitCooldown = guarding ? 0 : 2;
    put(3, K::Missile, p2.x - 10.f, p2.y - 10.f, 1, 0.f, 0.f, 0.f, 10);
    update();
    EXPECT_EQ(count(K::Missile), 0) << guarding;
    EXPECT_EQ(count(K::Fragment), 0) << guarding;
    EXPECT_FLOAT_EQ(p2.life, 300.f);
  }
}

TEST_F(VersusBulletsTest, FragmentsOfAMissileHitAreAbsorbedWhileTheCooldownLasts) {
  put(0, K::Missile, p2.x + 20.f, p2.y + 15.f, 1, 0.f, 0.f, 0.f, 10);
  update();
  EXPECT_FLOAT_EQ(p2.life, 299.f);
  EXPECT_EQ(count(K::Fragment), 0);
  EXPECT_EQ(plays(kHitSound), 1);
}

TEST_F(VersusBulletsTest, FragmentFadesAndIsDrawnFromItsCorner) {
  put(0, K::Fragment, 100.f, 100.f, 2, 1.f, 0.f);
  std::vector<int> weights;
  for (int i = 0; i < 30; ++i) {
    headless::ClearLog();
    update();
    for (const auto& c : draws(kImages[7])) {
      EXPECT_EQ(c.op, "DrawGraphAt");
      EXPECT_EQ(c.args[0], 101 + i);
      EXPECT_EQ(c.args[3], 0);  // not transparent
      weights.push_back(c.blendWeight);
    }
  }
  ASSERT_EQ(weights.size(), 30u);
  EXPECT_EQ(weights[9], 255);    // counter 10
  EXPECT_EQ(weights[10], 228);   // counter 11: (30 - 11) x 12
  EXPECT_EQ(weights[29], 0);     // counter 30: freed
  EXPECT_EQ(pool[0].kind, 0);
}

}  // namespace
