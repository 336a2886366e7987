// The enemy-shot pool as a whole: spawners, slot order, a full pool, anchors
// whose owner goes away, hits during invulnerability, and a long mixed run.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "stage/enemy_shot_kinds.h"
#include "stage/enemy_shot_test_support.h"

namespace {

using PoolTest = EnemyShotTest;

TEST_F(PoolTest, SpawnersWriteTheirFieldsIntoTheFirstFreeSlot) {
  put(0, 9, 0, 0, 100);  // busy
  double sentinel = 0.0;
  enemyShots[1].anchorX = &sentinel;  // a field the aimed spawner leaves alone
  enemyShots[1].aux1 = 9.0;
  spawnAimedEnemyShot(100.0, 100.0, 400, 500, 5.0, 7, 1, images);
  const EnemyShot& a = enemyShots[1];
  EXPECT_EQ(a.kind, 1);
  EXPECT_DOUBLE_EQ(a.vx, 3.0);
  EXPECT_DOUBLE_EQ(a.vy, 4.0);
  EXPECT_DOUBLE_EQ(a.angle, std::atan2(4.0, 3.0));
  EXPECT_EQ(a.counter, 7);
  EXPECT_EQ(a.aux1, 0.0);
  EXPECT_EQ(a.anchorX, &sentinel);

  spawnEnemyShot(10.0, 20.0, kHalfPi, 2.0, -3, 8, images, extra[0], extra[1], extra[2],
                 extra[3], extra[4], extra[5]);
  const EnemyShot& b = enemyShots[2];
  EXPECT_NEAR(b.vx, 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(b.vy, 2.0);
  EXPECT_EQ(b.extra[5], extra[5]);

  enemyShots[799].kind = 1;
  enemyShots[798].extra[1] = extra[3];
  spawnEnemyShotAtEnd(5.0, 6.0, 0.0, 1.0, 100, 23, images, extra[0]);
  EXPECT_EQ(enemyShots[798].kind, 23);
  EXPECT_EQ(enemyShots[798].extra[0], extra[0]);
  EXPECT_EQ(enemyShots[798].extra[1], extra[3]);  // only extra 0 is written

  spawnAnchoredEnemyShot(4.0, -4.0, &bossX, &bossY, 0.0, 3.0, 0, 10, images);
  const EnemyShot& c = enemyShots[3];
  EXPECT_EQ(c.x, 4.0);
  EXPECT_EQ(c.anchorY, &bossY);
  EXPECT_DOUBLE_EQ(c.vx, 3.0);

  spawnSnakingEnemyShot(50.0, 60.0, 0.0, 13.0, 0, 6, images);
  const EnemyShot& d = enemyShots[4];
  const headless::Call& roll = headless::Log().back();
  ASSERT_EQ(roll.op, "GetRandom");
  EXPECT_EQ(roll.args[0], 360);
  EXPECT_DOUBLE_EQ(d.aux1, roll.args[1] * kDegToRad);
  EXPECT_EQ(d.aux2, 50.0);
  EXPECT_EQ(d.aux3, 60.0);

  spawnEnemyShotRaw(1.0, 2.0, 320.0, 100.0, 0.5, 0, 57, images);
  EXPECT_EQ(enemyShots[5].vx, 320.0);
  EXPECT_EQ(enemyShots[5].vy, 100.0);
}

TEST_F(PoolTest, AimingAtTheSpawnPointGivesAStillShotWithAngleZero) {
  spawnAimedEnemyShot(200.0, 150.0, 200, 150, 9.0, 0, 1, images);
  // Speed 0 toward the origin: negative zeros must still give angle 0.
  spawnAimedEnemyShot(50.0, 60.0, 0, 0, 0.0, -1, 4, images);
  for (int i : {0, 1}) {
    EXPECT_EQ(enemyShots[i].vx, 0.0);
    EXPECT_EQ(enemyShots[i].vy, 0.0);
    EXPECT_EQ(enemyShots[i].angle, 0.0) << i;
  }
}

TEST_F(PoolTest, PlacedShotInAUsedSlotStandsStill) {
  spawnEnemyShot(100.0, 100.0, 0.3, 25.0, 0, 1, images);
  enemyShots[0].kind = 0;
  placeEnemyShot(300.0, 200.0, 1.0, 10, 9, images);
  EXPECT_EQ(enemyShots[0].vx, 0.0);
  EXPECT_EQ(enemyShots[0].vy, 0.0);
}

TEST_F(PoolTest, WithOnlySlotZeroFreeTheEndSpawnerTakesIt) {
  for (int i = 1; i < 800; ++i) put(i, 9, 0, 0, 100);
  spawnEnemyShotAtEnd(1.0, 1.0, 0.0, 0.0, 100, 23, images, extra[0]);
  EXPECT_EQ(enemyShots[0].kind, 23);
}

TEST_F(PoolTest, AFullPoolDropsEveryRequestAndItsShotsCarryOn) {
  // A fast laser head that would lay segments, a snake that would lay trails,
  // the rest waiting shots far from the ship.
  EnemyShot& head = put(0, 21, 300.0, 200.0, 0);
  head.vx = 1000.0;
  put(1, 6, 300.0, 250.0, 0).vx = 2.0;
  for (int i = 2; i < 800; ++i) put(i, 7, 100.0, 100.0, 1000);
  std::vector<EnemyShot> before(std::begin(enemyShots), std::end(enemyShots));

  spawnAimedEnemyShot(0, 0, 1, 1, 1, 0, 1, images);
  spawnEnemyShot(0, 0, 0, 1, 0, 1, images);
  spawnEnemyShotAtEnd(0, 0, 0, 1, 0, 1, images);
  spawnAnchoredEnemyShot(0, 0, &bossX, &bossY, 0, 0, 0, 10, images);
  spawnSnakingEnemyShot(0, 0, 0, 1, 0, 6, images);
  placeEnemyShot(0, 0, 0, 10, 9, images);
  spawnEnemyShotRaw(0, 0, 0, 0, 0, 0, 57, images);
  EXPECT_EQ(std::memcmp(before.data(), enemyShots, sizeof(enemyShots)), 0);

  frame();
  EXPECT_EQ(countKind(22), 0);
  EXPECT_EQ(countKind(9), 0);
  EXPECT_DOUBLE_EQ(enemyShots[0].vx, 1100.0);  // the head flew on: thrust 100 per frame
  EXPECT_DOUBLE_EQ(enemyShots[0].x, 311.0);
  EXPECT_EQ(enemyShots[1].kind, 6);
  EXPECT_EQ(enemyShots[2].counter, 999);
}

// The runner calls the table without a test of its own: every kind the
// spawners accept has a routine.
TEST(EnemyShotHandlers, EveryKindHasARoutine) {
  for (int kind = 0; kind <= kEnemyShotKindCount; ++kind)
    EXPECT_NE(enemyShotHandlers[kind], nullptr) << "kind " << kind;
}

// A kind with no routine in the table (0, or above the last) is dropped by
// every spawner, so the runner never looks past its table; the kinds at both
// ends of the table are still made.
TEST_F(PoolTest, SpawnersDropKindsWithoutARoutine) {
  const std::vector<EnemyShot> before(std::begin(enemyShots), std::end(enemyShots));
  for (int kind : {0, kEnemyShotKindCount + 1, 255}) {
    SCOPED_TRACE(kind);
    const uint8_t k = static_cast<uint8_t>(kind);
    spawnAimedEnemyShot(0, 0, 1, 1, 1, 0, k, images);
    spawnEnemyShot(0, 0, 0, 1, 0, k, images);
    spawnEnemyShotAtEnd(0, 0, 0, 1, 0, k, images);
    spawnAnchoredEnemyShot(0, 0, &bossX, &bossY, 0, 0, 0, k, images);
    spawnSnakingEnemyShot(0, 0, 0, 1, 0, k, images);
    placeEnemyShot(0, 0, 0, 10, k, images);
    spawnEnemyShotRaw(0, 0, 0, 0, 0, 0, k, images);
    EXPECT_EQ(std::memcmp(before.data(), enemyShots, sizeof(enemyShots)), 0);
  }
  spawnEnemyShot(0, 0, 0, 1, 0, 1, images);
  spawnEnemyShot(0, 0, 0, 1, 0, kEnemyShotKindCount, images);
  EXPECT_EQ(enemyShots[0].kind, 1);
  EXPECT_EQ(enemyShots[1].kind, kEnemyShotKindCount);
}

TEST_F(PoolTest, AnEmptyPoolDrawsNothing) {
  frame();
  EXPECT_TRUE(draws().empty());
}

// A blast dropper makes its first blast in its first frame: the blast runs in
// that same frame when it lands above the dropper, in the next when below.
TEST_F(PoolTest, AChildAboveItsParentRunsInTheSameFrameBelowItInTheNext) {
  put(0, 3, 100.0, 100.0, 50);
  frame();
  ASSERT_EQ(enemyShots[1].kind, 4);
  EXPECT_EQ(enemyShots[1].counter, 0);  // already run once
  EXPECT_EQ(draws(images[0]).size(), 1u);

  SetUp();
  put(1, 3, 100.0, 100.0, 50);
  frame();
  ASSERT_EQ(enemyShots[0].kind, 4);
  EXPECT_EQ(enemyShots[0].counter, -1);  // waits for the next frame
  EXPECT_TRUE(draws(images[0]).empty());
}

// The vortex frees itself at age 400 and, that frame being a tenth one, makes
// its children: the first lands in its own slot. None may follow that slot.
TEST_F(PoolTest, ChildrenOfAVortexThatFreesItselfKeepItsLastPosition) {
  EnemyShot& v = put(0, 16, 300.0, 200.0, 399);
  v.vx = 1.0;
  playerX = 300;  // on the vortex's line, so the pull does not matter
  playerY = 350;
  frame();
  ASSERT_EQ(enemyShots[0].kind, 10);  // the light took the vortex's slot
  ASSERT_EQ(countKind(17), 4);
  ASSERT_EQ(countKind(18), 1);
  const double lastX = 301.0, lastY = 200.0;

  // Something unrelated moves through the pool; the children stay put.
  spawnEnemyShot(50.0, 50.0, 0.0, 5.0, 0, 1, images);
  for (int f = 0; f < 5; ++f) {
    frame();
    const EnemyShot& light = enemyShots[0];
    std::vector<headless::Call> lights = draws(images[0]);
    ASSERT_FALSE(lights.empty());
    EXPECT_EQ(lights[0].args[0], std::trunc(lastX + light.x));
    EXPECT_EQ(lights[0].args[1], std::trunc(light.y + lastY));
    for (const EnemyShot& s : enemyShots) {
      if (s.kind != 18) continue;
      std::vector<headless::Call> glow = draws(s.images[0]);
      ASSERT_EQ(glow.size(), 1u);
      EXPECT_EQ(glow[0].args[0], 301);
      EXPECT_EQ(glow[0].args[1], 200);
    }
  }
}

// A shot that frees itself (here past its bounds) and then makes children: the
// first child takes its slot, yet every child gets the parent's own values.
// Lights made before the vortex's last frame, one below its slot and one above,
// keep where the vortex was when it freed itself, although its own first child
// takes its slot in that same frame.
TEST_F(PoolTest, OlderChildrenOfAVortexKeepItsFinalPosition) {
  playerX = 300;
  playerY = 350;
  EnemyShot& v = put(1, 16, 300.0, 200.0, 399);
  v.vx = 1.0;
  int* older = extra[3];
  spawnAnchoredEnemyShot(0.0, 0.0, &v.x, &v.y, 0.0, 0.0, 0, 10, older);  // slot 0
  spawnAnchoredEnemyShot(0.0, 0.0, &v.x, &v.y, 0.0, 0.0, 0, 10, older);  // slot 2
  frame();
  ASSERT_EQ(enemyShots[1].kind, 10);  // the vortex's own light took its slot
  ASSERT_EQ(enemyShots[1].images, images);
  for (int f = 0; f < 3; ++f) {
    frame();
    std::vector<headless::Call> d = draws(older[0]);
    ASSERT_EQ(d.size(), 2u);
    for (const headless::Call& c : d) EXPECT_EQ(c.args[0], 301) << "frame " << f;
  }
}

TEST_F(PoolTest, ChildrenOfAShotFreedInTheSameFrameGetItsValues) {
  EnemyShot& lance = put(0, 53, 660.5, 240.0, 26);  // splits at age 27, just outside
  lance.angle = kPi;
  frame();
  ASSERT_EQ(enemyShots[0].kind, 53);
  ASSERT_EQ(enemyShots[1].kind, 53);
  EXPECT_DOUBLE_EQ(enemyShots[0].angle, kPi + degrees(3));
  EXPECT_DOUBLE_EQ(enemyShots[1].angle, kPi - degrees(3));
  EXPECT_EQ(enemyShots[0].counter, 0);  // in the parent's slot: first runs next frame

  SetUp();
  EnemyShot& spiral = put(0, 11, 0.0, 0.0, 31);  // reaches radius 30 and is freed
  spiral.angle = 0.5;
  frame();
  ASSERT_EQ(enemyShots[0].kind, 9);  // its trail took the slot
  double angle = 0.5 + 270 * 0.125 * kDegToRad;
  EXPECT_DOUBLE_EQ(enemyShots[0].x, bossX + 30 * std::cos(angle));
  std::vector<headless::Call> d = draws(images[0]);
  ASSERT_EQ(d.size(), 1u);  // the spiral's last frame, drawn where it was
  EXPECT_EQ(d[0].args[0], std::trunc(bossX + 30 * std::cos(angle)) - 20);
}

TEST_F(PoolTest, BladesLetGoOfACarrierSlotTakenByAnotherShot) {
  put(0, 19, 300.0, 200.0, 0).vx = 2.0;
  frame();
  ASSERT_EQ(countKind(20), 3);
  frame();  // the carrier moves on; the blades follow it
  EXPECT_DOUBLE_EQ(enemyShots[0].x, 304.0);
  // The first blade, one pixel out, at the angle it turned to in its first frame.
  EXPECT_NEAR(enemyShots[1].x, 304.0 + std::cos(degrees(10)) - std::sin(degrees(10)), 1e-9);

  // The carrier's slot is freed and reused by a shot moving elsewhere.
  enemyShots[0].kind = 0;
  spawnEnemyShot(600.0, 50.0, 0.0, -10.0, 0, 1, images);
  ASSERT_EQ(enemyShots[0].kind, 1);
  for (int f = 0; f < 40; ++f) frame();
  for (int i = 1; i <= 3; ++i) {
    ASSERT_EQ(enemyShots[i].kind, 20);
    double dx = enemyShots[i].x - 304.0, dy = enemyShots[i].y - 200.0;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 30.0 * std::sqrt(2.0), 1e-9);
  }
}

TEST_F(PoolTest, LightsFollowTheBossGlobalsTheyAreAnchoredTo) {
  spawnAnchoredEnemyShot(10.0, 75.0, &bossX, &bossParts[4].y, 0.0, 0.0, 0, 10, images);
  bossParts[4].y = 40.0;
  frame();
  bossX = 200.0;
  bossParts[4].y = 60.5;
  frame();
  std::vector<headless::Call> d = draws(images[0]);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].args[0], 210);
  EXPECT_EQ(d[0].args[1], 135);
}

// The ship is invulnerable during both end sequences (held at 1): shots that
// die on contact still vanish and hurt nothing, pushes and pulls still work.
TEST_F(PoolTest, DuringAnEndSequenceShotsVanishHarmlesslyButStillPush) {
  invulnerableFrames = 1;
  put(0, 1, 320.0, 400.0);
  put(1, 22, 310.0, 400.0, 40);
  updateEnemyShots();
  EXPECT_EQ(enemyShots[0].kind, 0);
  EXPECT_EQ(playerHp, 1000.0);
  EXPECT_EQ(playerX, 327);  // pushed 7 pixels away from the segment

  enemyShots[1].kind = 0;
  put(2, 16, 420.0, 400.0, 20);
  updateEnemyShots();
  EXPECT_EQ(playerX, 327 + 7);  // pulled toward the vortex
  EXPECT_EQ(playerHp, 1000.0);
}

TEST_F(PoolTest, AStayingShotHurtsEachTimeTheInvulnerableFramesRunOut) {
  put(0, 4, 320.0, 400.0, -1);  // a blast standing on the ship for 16 frames
  put(1, 1, 320.0, 400.0);      // a bullet arriving in the same frame
  std::vector<int> hurtFrames;
  for (int f = 1; f <= 16; ++f) {
    double hp = playerHp;
    frame();
    if (playerHp < hp) hurtFrames.push_back(f);
    if (f == 1) {
      EXPECT_EQ(enemyShots[1].kind, 0);  // consumed without damage
      // ... yet drawn once more in the frame it touched the ship.
      int bulletDraws = 0;
      for (const headless::Call& c : draws(images[0]))
        bulletDraws += c.args[0] == 320 - 12 && c.args[1] == 400 - 12;
      EXPECT_EQ(bulletDraws, 1);
    }
  }
  EXPECT_EQ(hurtFrames, (std::vector<int>{1, 5, 9, 13}));
  EXPECT_EQ(playerHp, 1000.0 - 4 * 30);
}

// ---- a long mixed run -------------------------------------------------------------------

}  // namespace

class MixedRunTest : public EnemyShotTest {
 public:
  // Real (blank) images, so that every draw goes through the compositor.
  void SetUp() override {
    EnemyShotTest::SetUp();
    for (int i = 0; i < 16; ++i) {
      images[i] = CreateBlankGraph(6, 6);
      for (int e = 0; e < 6; ++e) extra[e][i] = CreateBlankGraph(6, 6);
    }
  }
  void TearDown() override {
    ReleaseAllGraphs();
    EnemyShotTest::TearDown();
  }
  int* I() { return images; }
  int* E(int i) { return extra[i]; }
};

namespace {

void make(MixedRunTest& t, uint8_t kind, double x, double y, double a) {
  int* im = t.I();
  switch (kind) {
    case 1: case 8: case 33: case 41: case 49: case 52: case 56: case 62:
      spawnEnemyShot(x, y, a, 3.0 + kind % 4, kind == 56 ? kind % 2 : 0, kind, im);
      break;
    case 2: spawnAimedEnemyShot(x, y, playerX, playerY, 15.0, kind % 2 ? 0 : 30, 2, im); break;
    case 3: spawnEnemyShot(x, y, a, 0.0, 50, 3, im); break;
    case 4: spawnAimedEnemyShot(x, y, 0, 0, 0.0, -1, 4, im); break;
    case 5: spawnEnemyShot(x, y, a, 2.0, 25, 5, im); break;
    case 6: spawnSnakingEnemyShot(x, y, a, 13.0, 0, 6, im); break;
    case 7: spawnAimedEnemyShot(x, y, playerX, playerY, 5.0, 30, 7, im); break;
    case 9: placeEnemyShot(x, y, a, 10, 9, im); break;
    case 10: spawnAnchoredEnemyShot(20.0, 75.0, &bossX, &bossY, a, 0.0, 0, 10, im); break;
    case 11: spawnEnemyShot(x, y, a, 0.0, 300, 11, im); break;
    case 12:
      spawnEnemyShot(bossX, bossY, 0.0, 0.0, 220, 12, im, t.E(0), t.E(1), t.E(2), t.E(3),
                     t.E(4), t.E(5));
      break;
    case 13: spawnEnemyShot(x, y, a, 3.0, 0, 13, im); break;
    case 14: spawnEnemyShot(x, y, 0.0, 0.0, 0, 14, im, t.E(3), t.E(1), t.E(4)); break;
    case 15: spawnEnemyShot(x, y, 0.0, 0.0, -5, 15, im); break;
    case 16: spawnEnemyShot(bossX, bossY, a, 2.0, 0, 16, im, t.E(0), t.E(1), t.E(2)); break;
    case 17: spawnAnchoredEnemyShot(80.0, 0.0, &bossX, &bossY, kPi, 4.0, 0, 17, im); break;
    case 18: spawnAnchoredEnemyShot(0.0, 0.0, &bossX, &bossY, a, 0.0, 20, 18, im); break;
    case 19: spawnEnemyShot(bossX, bossY, a, 5.0, 0, 19, im); break;
    case 20: spawnAnchoredEnemyShot(0.0, 0.0, &bossX, &bossY, a, 0.0, 0, 20, im); break;
    case 21: spawnEnemyShot(x, y, a, 300.0, 50, 21, im); break;
    case 22: placeEnemyShot(x, y, a, 40, 22, im); break;
    case 23: spawnEnemyShotAtEnd(x, y, 0.0, 0.0, 100, 23, im, t.E(0)); break;
    case 24: spawnEnemyShot(x, -265.0, kHalfPi, 26.0, 200, 24, im); break;
    case 25: spawnEnemyShot(-345.0, y, 0.0, 34.0, 200, 25, im); break;
    case 26: spawnEnemyShot(x, y, a, 3.0, 60, 26, im); break;
    case 27:
      spawnEnemyShot(playerX + 300 * std::cos(a), playerY + 300 * std::sin(a), a - kPi,
                     23.0, 0, 27, im, t.E(0));
      break;
    case 28: case 29: spawnAimedEnemyShot(x, y, playerX, playerY, 3.0, 0, kind, im); break;
    case 30: spawnEnemyShot(x, y, a, 8.0, 20, 30, im); break;
    case 31: placeEnemyShot(x, y, a, 10, 31, im); break;
    case 32: spawnEnemyShot(x, y, -kHalfPi, 10.0, 0, 32, im); break;
    case 34: placeEnemyShot(playerX, playerY, 0.0, currentDifficulty - 12, 34, im, t.E(0)); break;
    case 35: placeEnemyShot(x, y, 0.0, 0, 35, im); break;
    case 36: spawnEnemyShot(x, 450.0, 0.0, 0.0, -100, 36, im, t.E(0), t.E(1)); break;
    case 37: case 38: spawnEnemyShot(x, y, a, 1.0, 40, kind, im); break;
    case 39: spawnAimedEnemyShot(x, y, playerX, playerY, 20.0, 0, 39, im); break;
    case 40: spawnEnemyShot(x, y, 0.0, 0.0, 150, 40, im, t.E(0)); break;
    case 42: spawnAnchoredEnemyShot(0.0, 0.0, &bossX, &bossY, a, 0.0, 20, 42, im); break;
    case 43: spawnEnemyShot(x, y, degrees(90), 6.0, 0, 43, im); break;
    case 44: spawnEnemyShot(x, y, a, 0.5, 500, 44, im); break;
    case 45: case 47: spawnEnemyShot(bossX, bossY, 0.0, 0.0, 0, kind, im); break;
    case 46: spawnEnemyShot(0.0, bossY, a, 20.0, 0, 46, im); break;
    case 48: spawnEnemyShot(x, y, 0.0, 0.0, 0, 48, im, t.E(0)); break;
    case 50: spawnEnemyShot(x, y, a, 25.0, 0, 50, im); break;
    case 51: placeEnemyShot(x, y, 0.0, 0, 51, im); break;
    case 53: spawnEnemyShot(x, y, a, 5.0, 10, 53, im); break;
    case 54: spawnEnemyShot(x, y, a, 160.0, 10, 54, im); break;
    case 55: placeEnemyShot(x, y, a, 7, 55, im); break;
    case 57: spawnEnemyShotRaw(bossX, bossY, bossX, bossY, a, 0, 57, im); break;
    case 58: placeEnemyShot(x, y, a, 15, 58, im); break;
    case 59: spawnAimedEnemyShot(x, y, playerX, playerY, 25.0, 300, 59, im); break;
    case 60: placeEnemyShot(x, y, a, 50, 60, im); break;
    case 61: spawnEnemyShot(x, y, a, 6.0, 0, 61, im); break;
    case 63: placeEnemyShot(x, -200.0, 0.0, 0, 63, im); break;
    case 64: spawnEnemyShot(320.0, 195.0, a, 12.0, 0, 64, im); break;
    case 65: placeEnemyShot(x, y, a, 25, 65, im); break;
    case 66: spawnEnemyShot(x, y, a, 2.0, 20, 66, im); break;
    case 67: spawnEnemyShot(bossX, bossY, a, 5.0, 0, 67, im); break;
    default: break;
  }
}

// Counter ranges a live shot of each kind keeps after a frame when made as in
// the game (wide where a kind's counter is a plain age).
struct Rule {
  int32_t low, high;
};
Rule counterRule(uint8_t kind) {
  switch (kind) {
    case 2: return {1, 39};
    case 3: return {1, 49};
    case 4: return {0, 14};
    case 5: return {0, 44};
    case 9: return {4, 9};
    case 10: return {1, 99};
    case 11: return {31, 299};
    case 12: return {-1000, 219};
    case 13: return {1, 21};
    case 14: return {-1000, 120};
    case 15: return {-10, 20};
    case 16: return {1, 399};
    case 17: return {1, 19};
    case 18: return {1, 19};
    case 22: return {0, 39};
    case 23: return {1, 99};
    case 24: case 25: return {0, 199};
    case 26: return {0, 59};
    case 27: return {-100, 79};
    case 31: return {1, 9};
    case 34: return {-20, 5};
    case 35: return {1, 8};
    case 36: return {-99, 99};
    case 37: case 38: return {0, 39};
    case 39: return {1, 14};
    case 40: return {0, 149};
    case 42: return {1, 19};
    case 44: return {1, 499};
    case 45: return {0, 100 * 5 + 149};  // 0: made while the boss is down, frozen
    case 47: return {0, 100 * 5 + 139};
    case 51: return {1, 19};
    case 53: return {1, 26};
    case 55: return {1, 6};
    case 57: return {5, 650};
    case 58: return {1, 14};
    case 60: return {0, 49};
    case 64: return {1, 300};
    case 65: return {1, 24};
    case 66: return {2, 19};
    case 67: return {1, 200};
    default: return {INT32_MIN, INT32_MAX};
  }
}

// Strict bounds that a (stops) kind never leaves alive, as left, right, top, bottom.
bool boundsOf(uint8_t kind, double b[4]) {
  auto set4 = [b](double l, double r, double t, double bo) {
    b[0] = l, b[1] = r, b[2] = t, b[3] = bo;
    return true;
  };
  switch (kind) {
    case 1: case 8: case 20: case 30: case 33: case 41: return set4(-70, 660, -70, 500);
    case 7: return set4(-100, 780, -100, 580);
    case 6: return set4(-120, 740, -100, 580);
    case 19: case 26: return set4(-170, 760, -170, 600);
    case 21: case 54: return set4(-40, 680, -40, 520);
    case 61: case 62: return set4(-50, 680, -50, 520);
    case 32: return set4(-20, 640, -1e9, 500);
    default: return false;
  }
}

TEST_F(MixedRunTest, TenThousandFramesOfEveryKindStayWithinTheirRules) {
  int next = 1;
  uint32_t made = 0;
  std::vector<uint32_t> generations(800);
  std::vector<bool> kindSeen(kEnemyShotKindCount + 1, false);
  for (int f = 0; f < 10000; ++f) {
    // The boss wanders, changes phase and the ship is set back where it can be hit.
    bossX = 320.0 + 200.0 * std::sin(f * 0.01);
    bossY = 120.0 + 40.0 * std::cos(f * 0.013);
    bossParts[4].y = bossY + 20.0;
    bossPhase = static_cast<int8_t>((f / 700) % 3);
    bossHp = (f % 3000) < 2900 ? 1000.0 : 0.0;
    playerX = 320 + static_cast<int32_t>(250 * std::sin(f * 0.02));
    playerY = 400;
    shipStyle = static_cast<int8_t>((f / 1000) % 3);
    currentDifficulty = 2 + (f / 2500);
    playerHp = playerEnergy = 1000.0;
    invulnerableFrames = 0;
    if (f % 200 == 0) std::fill(std::begin(playerShots), std::end(playerShots), PlayerShot{});
    if (f % 7 == 0) {
      PlayerShot& p = playerShots[f % 300];
      p = PlayerShot{};
      p.kind = 1, p.canHit = 1, p.damage = 5, p.hitWidth = p.hitHeight = 20;
      p.x = GetRandom(640), p.y = GetRandom(480);
    }

    // Top the pool up to 800 with kinds in turn, all of them again and again.
    for (int free = countKind(0); free > 0; --free) {
      double x = 40 + GetRandom(560), y = 40 + GetRandom(300);
      double a = GetRandom(360) * kDegToRad;
      make(*this, static_cast<uint8_t>(next), x, y, a);
      next = next % kEnemyShotKindCount + 1;
      ++made;
    }
    ASSERT_EQ(countKind(0), 0);  // 800 live shots go into every frame
    for (int i = 0; i < 800; ++i) generations[i] = enemyShots[i].generation;
    uint8_t kindsBefore[800];
    for (int i = 0; i < 800; ++i) kindsBefore[i] = enemyShots[i].kind;

    headless::EnableLog(f % 97 == 0);
    updateEnemyShots();

    for (int i = 0; i < 800; ++i) {
      const EnemyShot& s = enemyShots[i];
      ASSERT_LE(s.kind, kEnemyShotKindCount) << "slot " << i;
      if (s.kind == 0) continue;
      kindSeen[s.kind] = true;
      // Only shots that were there before the frame have certainly run.
      if (s.generation != generations[i] || s.kind != kindsBefore[i]) continue;
      Rule r = counterRule(s.kind);
      ASSERT_TRUE(s.counter >= r.low && s.counter <= r.high)
          << "kind " << int(s.kind) << " counter " << s.counter << " frame " << f;
      double b[4];
      if (boundsOf(s.kind, b)) {
        ASSERT_FALSE(s.x < b[0] || s.x > b[1] || s.y < b[2] || s.y > b[3])
            << "kind " << int(s.kind) << " at " << s.x << ", " << s.y << " frame " << f;
      }
      ASSERT_TRUE(std::isfinite(s.x) && std::isfinite(s.y)) << "kind " << int(s.kind);
    }
  }
  EXPECT_GT(made, kEnemyShotKindCount * 20u);
  for (int k = 1; k <= kEnemyShotKindCount; ++k) EXPECT_TRUE(kindSeen[k]) << "kind " << k << " never ran";
}

}  // namespace
