// Enemy-shot kinds 1 to 33: lifetimes, fades, damage, children, pushes, bounds.
#include <cmath>
#include <cstdint>
#include <vector>

#include "stage/enemy_shot_kinds.h"
#include "stage/enemy_shot_test_support.h"

namespace {

class KindTest : public EnemyShotTest {
 public:
  // Puts the shot in slot 0, anchored to the boss for the kinds that need an owner.
  EnemyShot& shot(uint8_t kind, double x, double y, int32_t counter = 0) {
    EnemyShot& s = put(0, kind, x, y, counter);
    s.anchorX = &bossX;
    s.anchorY = &bossY;
    return s;
  }
  // Frames slot 0 runs before it frees itself (its last frame included).
  int lifetime(int* drawsSeen, int handle, const char* op) {
    const uint8_t kind = enemyShots[0].kind;
    const uint32_t generation = enemyShots[0].generation;
    int frames = 0;
    *drawsSeen = 0;
    while (frames < 2000) {
      frame();
      ++frames;
      for (const headless::Call& c : draws(handle)) *drawsSeen += c.op == op;
      if (enemyShots[0].kind != kind || enemyShots[0].generation != generation) break;
    }
    return frames;
  }
  bool freed() const { return enemyShots[0].kind == 0 || enemyShots[0].generation != 1; }
};

TEST_F(KindTest, LifetimesAndFramesSeen) {
  struct Case {
    uint8_t kind;
    int32_t counter;
    int frames, seen;
    int image;  // 0: cell 0 of its set, 1: cell 0 of extra set 0 (the vortex), 2: any
    const char* op;
  };
  const Case cases[] = {
      {2, 0, 40, 40, 0, "DrawGraphAt"},        {2, 30, 10, 10, 0, "DrawGraphAt"},
      {4, -1, 16, 16, 2, "DrawGraphAt"},       {5, 25, 26, 25, 0, "DrawGraphAt"},
      {9, 10, 7, 6, 0, "DrawGraphRotated"},    {10, 0, 100, 100, 0, "DrawGraphRotated"},
      {11, 300, 270, 270, 0, "DrawGraphAt"},   {13, 0, 22, 22, 0, "DrawGraphRotated"},
      {14, 0, 121, 121, 0, "DrawGraphRotated"}, {15, -5, 26, 22, 0, "DrawGraphRotated"},
      {16, 0, 400, 400, 1, "DrawGraphRotated"}, {17, 0, 20, 20, 0, "DrawGraphRotated"},
      {18, 20, 20, 20, 0, "DrawGraphRotated"}, {22, 40, 41, 40, 0, "DrawGraphRotated"},
      {23, 100, 100, 99, 0, "DrawGraphRotated"}, {24, 200, 201, 200, 0, "DrawGraphAt"},
      {27, 0, 80, 80, 0, "DrawGraphRotated"},  {31, 10, 10, 10, 0, "DrawGraphRotated"},
  };
  for (const Case& c : cases) {
    SetUp();
    playerX = -1000;  // out of every shot's way
    shot(c.kind, 320.0, 240.0, c.counter);
    int seen = 0;
    int handle = c.image == 0 ? images[0] : c.image == 1 ? extra[0][0] : -1;
    int frames = lifetime(&seen, handle, c.op);
    EXPECT_EQ(frames, c.frames) << "kind " << int(c.kind) << " count " << c.counter;
    EXPECT_EQ(seen, c.seen) << "kind " << int(c.kind) << " count " << c.counter;
  }
}

// Weights, scales and cells of the draw calls frame by frame.
TEST_F(KindTest, FadesScalesAndCellsFollowTheCount) {
  auto run = [this](int frames, auto pick) {
    std::vector<double> seen;
    for (int f = 0; f < frames; ++f) {
      frame();
      std::vector<headless::Call> d = draws();
      if (!d.empty()) seen.push_back(pick(d[0]));
    }
    return seen;
  };
  auto weight = [](const headless::Call& c) { return double(c.blendWeight); };

  shot(2, 320, 240, 30);
  EXPECT_EQ(run(10, weight),
            (std::vector<double>{225, 200, 175, 150, 125, 100, 75, 50, 25, 0}));

  SetUp();
  shot(9, 320, 240, 10);
  std::vector<double> scales = run(8, [](const headless::Call& c) { return c.args[2]; });
  ASSERT_EQ(scales.size(), 6u);
  EXPECT_NEAR(scales.front(), 0.9, 1e-12);
  EXPECT_NEAR(scales.back(), 0.4, 1e-12);

  SetUp();
  shot(4, 320, 240, -1);
  std::vector<double> cells = run(16, [](const headless::Call& c) { return c.args[2] - 100; });
  for (int i = 0; i < 16; ++i) EXPECT_EQ(cells[i], i);

  SetUp();
  shot(22, 320, 240, 40);
  std::vector<double> w = run(40, weight);
  EXPECT_EQ(w[29], 255);
  EXPECT_EQ(std::vector<double>(w.begin() + 30, w.end()),
            (std::vector<double>{250, 225, 200, 175, 150, 125, 100, 75, 50, 25}));

  SetUp();
  playerX = 600;
  playerY = 50;
  shot(26, 100, 300, 60).vx = 0.0;
  std::vector<double> c26 = run(62, [](const headless::Call& c) { return c.args[4] - 100; });
  EXPECT_EQ(std::vector<double>(c26.begin() + 49, c26.begin() + 62),
            (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}));

  SetUp();
  shot(10, 20, 0, 0);
  std::vector<double> w10 = run(100, weight);
  EXPECT_EQ(w10[0], 5);
  EXPECT_EQ(w10[49], 250);
  EXPECT_EQ(w10[98], 5);
  EXPECT_EQ(w10[99], 0);
}

TEST_F(KindTest, DamageWhenUnguardedAndGuardedAndWhetherTheShotDies) {
  struct Case {
    uint8_t kind;
    int32_t counter;
    double hp, energy, guardCost;
    bool dies;
  };
  const Case cases[] = {
      {1, 0, 26, 0, 3, true},     {2, 0, 33, 0, 6, true},      {4, -1, 30, 0, 3, false},
      {6, 0, 45, 0, 5, true},     {7, 0, 18, 0, 2, true},      {8, 0, 30, 0, 3, true},
      {12, 220, 30, 0, 10, false}, {14, 0, 30, 0, 10, false},  {16, 0, 25, 0, 5, false},
      {20, 0, 55, 0, 4, true},    {22, 40, 10, 0, 1, false},   {24, 200, 3, 0, 10, false},
      {25, 200, 3, 0, 10, false}, {26, 60, 20, 0, 4, true},    {27, 29, 37, 0, 7, false},
      {28, 0, 25, 0, 2, true},    {29, 0, 25, 0, 2, true},     {30, 5, 33, 0, 4, true},
      {31, 10, 30, 0, 4, true},   {32, 0, 38, 0, 5, true},     {33, 0, 30, 0, 2, true},
  };
  for (bool guarding : {false, true}) {
    for (const Case& c : cases) {
      SetUp();
      bossX = playerX;  // for the kinds that sit on the boss
      bossY = playerY;
      playerGuarding = guarding;
      shot(c.kind, playerX, playerY, c.counter);
      frame();
      SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " guarding " << guarding);
      EXPECT_EQ(1000.0 - playerHp, guarding ? 0.0 : c.hp);
      EXPECT_EQ(100.0 - playerEnergy, guarding ? c.guardCost : c.energy);
      EXPECT_EQ(freed(), c.dies);
    }
  }
}

TEST_F(KindTest, HitPointsAndGuardCostOfLaserSegmentsScaleWithTheShip) {
  playerMaxHp = playerHp = 2550.0;
  playerMaxEnergy = playerEnergy = 380.0;
  shot(22, playerX, playerY, 40);
  frame();
  EXPECT_EQ(playerHp, 2550.0 - 25);
  playerGuarding = 1;
  invulnerableFrames = 0;
  frame();
  EXPECT_EQ(playerEnergy, 380.0 - 3);
}

TEST_F(KindTest, BlastDropperLaysFiveBlastsEightyApartTurningWithThePhase) {
  playerX = -1000;
  shot(3, 100, 100, 50);
  std::vector<std::pair<double, double>> blasts;
  for (int f = 1; f <= 50; ++f) {
    if (f == 21) bossPhase = 1;
    int before = countKind(4);
    double angle = enemyShots[0].angle;
    frame();
    if (countKind(4) > before) {
      blasts.push_back({enemyShots[0].x, enemyShots[0].y});
      double turn = enemyShots[0].angle - angle;
      EXPECT_NEAR(turn, f < 21 ? degrees(25) : -degrees(25), 1e-12) << "frame " << f;
    }
  }
  ASSERT_EQ(blasts.size(), 5u);
  for (size_t i = 1; i < blasts.size(); ++i)
    EXPECT_NEAR(std::hypot(blasts[i].first - blasts[i - 1].first,
                           blasts[i].second - blasts[i - 1].second),
                80.0, 1e-9);
  EXPECT_EQ(enemyShots[0].kind, 0);
}

TEST_F(KindTest, SnakeLaysTwoTrailsPerFrameAndWidensItsSwing) {
  playerX = -1000;
  currentDifficulty = 5;
  spawnSnakingEnemyShot(100.0, 200.0, 0.0, 13.0, 0, 6, images);
  const double phase0 = enemyShots[0].aux1;
  frame();
  EXPECT_EQ(countKind(9), 2);
  EXPECT_EQ(enemyShots[0].counter, 3);  // 5 / 2 + 1 per frame
  const double swing = std::cos(phase0 + degrees(5)) * 3;
  const int32_t hx = truncInt(113.0 + swing * std::cos(-kHalfPi));
  const int32_t hy = truncInt(200.0 + swing * std::sin(-kHalfPi));
  EXPECT_EQ(enemyShots[0].aux2, hx);
  EXPECT_EQ(enemyShots[0].aux3, hy);
  // The trails: halfway from the spawn point, then at the swung point.
  EXPECT_DOUBLE_EQ(enemyShots[1].x, (hx + 100.0) / 2);
  EXPECT_DOUBLE_EQ(enemyShots[2].y, hy);
  frame();
  EXPECT_EQ(countKind(9), 4);
  EXPECT_EQ(enemyShots[0].counter, 6);
}

TEST_F(KindTest, BombSitsAimsFliesExplodesAndWaits) {
  playerX = 320;
  playerY = 420;
  spawnEnemyShot(bossX, bossY, 0.0, 0.0, 220, 12, images, extra[0], extra[1], extra[2],
                 extra[3], extra[4], extra[5]);
  for (int f = 1; f <= 209; ++f) {
    bossX = 320.0 + f % 7;
    frame();
    ASSERT_EQ(enemyShots[0].x, bossX) << f;  // sits on the boss
  }
  EXPECT_EQ(countKind(10), 2 * 99);  // two a frame, each freed in its 100th frame
  frame();  // the 210th: aims at the ship, 20 pixels a frame
  EXPECT_NEAR(std::hypot(enemyShots[0].vx, enemyShots[0].vy), 20.0, 1e-9);
  EXPECT_EQ(enemyShots[0].aux2, 320.0);
  EXPECT_EQ(enemyShots[0].aux3, 420.0);
  int f = 0;
  while (enemyShots[0].aux1 != 1.0 && f < 100) {
    frame();
    ++f;
  }
  ASSERT_EQ(enemyShots[0].aux1, 1.0);
  EXPECT_EQ(f, 15);  // about 320 pixels at 20 a frame, exploding within 22.4 of the point
  EXPECT_EQ(enemyShots[0].x, 320.0);
  EXPECT_EQ(enemyShots[0].y, 420.0);
  EXPECT_EQ(countKind(14), 1);
  std::vector<int32_t> rings;
  for (const EnemyShot& s : enemyShots)
    if (s.kind == 15) rings.push_back(s.counter);
  std::sort(rings.begin(), rings.end());
  EXPECT_EQ(rings, (std::vector<int32_t>{-10, -7, -4}));  // made above it: run once
  for (const EnemyShot& s : enemyShots) {
    if (s.kind != 14) continue;
    EXPECT_EQ(s.images, images);
    EXPECT_EQ(s.extra[0], extra[3]);
    EXPECT_EQ(s.extra[1], extra[1]);
    EXPECT_EQ(s.extra[2], extra[4]);
  }

  // It waits in its slot, making nothing, until its sparks are gone; then it goes.
  for (int g = 1; g <= 101; ++g) {
    frame();
    if (g == 100) {
      EXPECT_EQ(countKind(10), 0);
    }
    if (g < 101) {
      ASSERT_EQ(enemyShots[0].kind, 12) << g;
    }
  }
  EXPECT_NE(enemyShots[0].kind, 12);
}

TEST_F(KindTest, BombAimedAtItsOwnPositionExplodesTheNextFrame) {
  playerX = 320;
  playerY = 100;  // the ship sits on the boss when the bomb aims
  shot(12, bossX, bossY, 11);
  frame();
  EXPECT_EQ(enemyShots[0].vx, 0.0);
  EXPECT_EQ(enemyShots[0].aux1, 0.0);
  frame();
  EXPECT_EQ(enemyShots[0].aux1, 1.0);
}

TEST_F(KindTest, VortexPullsTheShipByTheDifficulty) {
  struct Case {
    int difficulty;
    int8_t style;
    int32_t fromX, fromY, pullX, pullY;
  };
  const Case cases[] = {
      {2, 0, 200, 240, 7, 0}, {3, 0, 320, 100, 0, 6}, {4, 0, 200, 240, 8, 0},
      {5, 0, 320, 100, 0, 7}, {3, 1, 320, 100, 0, 0}, {3, 0, 320, 240, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    currentDifficulty = c.difficulty;
    shipStyle = c.style;
    playerX = c.fromX;
    playerY = c.fromY;
    shot(16, 320, 240, 1);  // not a fifth frame: no children
    frame();
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " style " << int(c.style));
    EXPECT_EQ(playerX - c.fromX, c.pullX);
    EXPECT_EQ(playerY - c.fromY, c.pullY);
  }
}

TEST_F(KindTest, VortexMakesItsParticlesOnlyOnScreen) {
  playerX = -1000;
  shot(16, 320, 240, 9);  // age 10: a fifth and a tenth frame
  frame();
  EXPECT_EQ(countKind(10), 1);
  EXPECT_EQ(countKind(17), 4);
  EXPECT_EQ(countKind(18), 1);

  SetUp();
  playerX = 320;
  playerY = 620;
  shot(16, 320, 590, 9);  // off screen: no pull, no particles, still tested and drawn
  frame();
  EXPECT_EQ(countKind(17), 0);
  EXPECT_EQ(playerY, 620);
  EXPECT_EQ(playerHp, 1000.0 - 25);
  EXPECT_EQ(draws(extra[0][0]).size(), 1u);
}

TEST_F(KindTest, LaserHeadLaysSegmentsByItsSpeed) {
  struct Case {
    double speed;  // hundredths of a pixel per frame, before this frame's thrust
    int segments;
  };
  for (Case c : {Case{300, 0}, Case{301, 2}, Case{2130, 2}, Case{2140, 3}}) {
    SetUp();
    playerX = -1000;
    spawnEnemyShot(100.0, 200.0, 0.0, c.speed, 0, 21, images);
    frame();
    EXPECT_EQ(countKind(22), c.segments) << c.speed;
  }
}

TEST_F(KindTest, ChargingOrbFiresALaserHeadInItsFiftiethFrame) {
  playerX = 500;
  playerY = 240;
  spawnEnemyShotAtEnd(300.0, 240.0, 0.0, 0.0, 100, 23, images, extra[0]);
  for (int f = 1; f < 50; ++f) frame();
  EXPECT_EQ(countKind(21), 0);
  frame();
  ASSERT_EQ(enemyShots[0].kind, 21);
  EXPECT_EQ(enemyShots[0].images, extra[0]);
  EXPECT_EQ(enemyShots[0].counter, 50);
  EXPECT_DOUBLE_EQ(enemyShots[0].vx, 300.0);
}

TEST_F(KindTest, PushesMoveTheShipAwayFromTheShot) {
  struct Case {
    uint8_t kind;
    int32_t counter;
    int8_t style;
    double x, y;
    int32_t dx, dy;
  };
  const Case cases[] = {
      {22, 40, 0, 317, 396, 4, 5},   // 7 pixels straight away, truncated
      {22, 40, 1, 317, 396, 4, 0},   // a style-1 ship only sideways
      {24, 200, 0, 330, 240, -7, 0}, // a vertical bar sideways
      {25, 200, 1, 320, 410, 0, -7}, // a horizontal bar up, whatever the style
      {27, 29, 0, 314, 392, 6, 7},   // ten pixels straight away, truncated (7.99...)
  };
  for (const Case& c : cases) {
    SetUp();
    shipStyle = c.style;
    shot(c.kind, c.x, c.y, c.counter);
    frame();
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " style " << int(c.style));
    EXPECT_EQ(playerX - 320, c.dx);
    EXPECT_EQ(playerY - 400, c.dy);
  }
}

TEST_F(KindTest, ReaimingShotTurnsOnTheShipInItsFiftiethFrame) {
  playerX = 400;
  playerY = 400;
  spawnEnemyShot(100.0, 100.0, 0.0, 0.0, 60, 26, images);
  for (int f = 1; f < 50; ++f) frame();
  EXPECT_EQ(enemyShots[0].vx, 0.0);
  frame();
  EXPECT_NEAR(enemyShots[0].vx, 14.0 * std::cos(kPi / 4), 1e-9);
  EXPECT_NEAR(enemyShots[0].vy, 14.0 * std::sin(kPi / 4), 1e-9);
}

TEST_F(KindTest, BouncingShots) {
  // Made outside the field: freed in its first frame, still tested and drawn.
  playerX = 630;
  playerY = 100;
  shot(28, 630, 100);
  frame();
  EXPECT_EQ(enemyShots[0].kind, 0);
  EXPECT_EQ(playerHp, 1000.0 - 25);
  EXPECT_EQ(draws(images[0]).size(), 1u);

  // Shot down by a player shot.
  SetUp();
  playerX = -1000;
  PlayerShot& p = playerShots[0];
  p.kind = 1, p.canHit = 1, p.damage = 5, p.hitWidth = p.hitHeight = 10, p.x = 300, p.y = 200;
  shot(28, 300, 205);
  frame();
  EXPECT_EQ(enemyShots[0].kind, 0);
  EXPECT_EQ(playerShots[0].kind, 0);

  // Bounces off the right edge without being moved back, then leaves later.
  SetUp();
  playerX = -1000;
  shot(28, 610, 200).vx = 4.0;
  frame();
  frame();
  frame();
  EXPECT_EQ(enemyShots[0].vx, -4.0);
  EXPECT_EQ(enemyShots[0].x, 622.0);
  enemyShots[0].counter = 30 * currentDifficulty + 100;
  enemyShots[0].vx = 10.0;
  for (int f = 0; f < 5; ++f) frame();
  EXPECT_EQ(enemyShots[0].kind, 0);

  // The aimed one turns toward the ship at 4 pixels a frame from (x + 6, y + 6).
  SetUp();
  playerX = 306;
  playerY = 306;
  shot(29, 300, -1, 5).vy = -1.0;
  frame();
  EXPECT_NEAR(enemyShots[0].vx, 0.0, 1e-12);
  EXPECT_NEAR(enemyShots[0].vy, 4.0 * 308.0 / 308.0, 1e-12);
}

TEST_F(KindTest, StrikeTurnsOnceAfterItsCountAndLaysTrailsEveryOtherFrame) {
  playerX = 100;
  playerY = 80;
  spawnEnemyShot(300.0, 300.0, 0.0, 1.0, 20, 30, images);
  for (int f = 1; f < 20; ++f) frame();
  EXPECT_EQ(enemyShots[0].vx, 1.0);
  frame();
  EXPECT_NEAR(enemyShots[0].vx, -15.0 / std::sqrt(2.0), 1e-9);
  EXPECT_EQ(countKind(31), 4);  // one at counts 20, 18, ..., 2, each living 10 frames

  SetUp();
  spawnEnemyShot(300.0, 300.0, 0.0, 1.0, -1, 30, images);
  for (int f = 1; f < 100; ++f) frame();
  EXPECT_EQ(enemyShots[0].vx, 1.0);
}

// A shot exactly on a bound stays; just beyond, it is freed and, for the kinds
// that stop there, not drawn.
TEST_F(KindTest, BoundsAreStrict) {
  struct Case {
    uint8_t kind;
    int32_t counter;
    double x, y;
  };
  const Case onEdge[] = {
      {1, 0, 660, 240},  {1, 0, 320, -70}, {7, -1, 780, 240}, {8, 0, -70, 240},
      {33, 0, 320, 500}, {6, 0, 740, 240}, {26, 60, 760, 240}, {21, 0, 680, 240},
      {30, 1, 320, 500}, {32, 0, 640, 240}, {19, 1, -170, 240},
  };
  for (const Case& c : onEdge) {
    for (double beyond : {0.0, 1e-6}) {
      SetUp();
      playerX = -1000;
      double dx = c.x > 320 ? beyond : c.x < 320 ? -beyond : 0.0;
      double dy = c.y > 240 ? beyond : c.y < 240 ? -beyond : 0.0;
      EnemyShot& s = shot(c.kind, c.x + dx, c.y + dy, c.counter);
      if (c.kind == 32) s.vy = -0.2;   // falls by 0.2 first
      if (c.kind == 21) s.vx = -100;  // its thrust brings it to a stop
      frame();
      SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " beyond " << beyond);
      EXPECT_EQ(enemyShots[0].kind == c.kind, beyond == 0.0);
      if (beyond != 0.0) {
        EXPECT_TRUE(draws(images[0]).empty());
      }
    }
  }
}

}  // namespace
