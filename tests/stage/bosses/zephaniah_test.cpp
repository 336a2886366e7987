#include "stage/bosses/zephaniah.h"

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
#include "stage/player_ship.h"
#include "stage/stage_scene.h"
#include "stage/stage_state.h"
#include "stage/stage_test_support.h"

namespace {

// A stage 4 boss as its load leaves it, without the archive: images are blank
// graphs so that their draws show in the call log.
class ZephaniahTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable(23);
    ASSERT_EQ(InitLibrary(), 0);
    SetDrawTarget(-2);
    currentStage = 4;
    currentDifficulty = 2;
    resetStageState();
    std::memset(static_cast<void*>(playerShots), 0, sizeof playerShots);
    boss.playState = &playState;
    boss.fade = &fade;
    bossImage = CreateBlankGraph(120, 100);
    bossImageWidth = 120;
    bossImageHeight = 100;
    boss.upperOrnamentImage = CreateBlankGraph(348, 176);
    boss.lowerOrnamentImage = CreateBlankGraph(148, 100);
    boss.optionImage = CreateBlankGraph(40, 40);
    bossY = 150.0;
    ZephaniahBoss::ornamentY() = 150.0;
  }
  void TearDown() override {
    headless::EnableLog(false);
    EndLibrary();
  }

  // Holds the body still, away from its glide target.
  void holdBody() {
    bossVelX = bossVelY = 0.0;
    boss.targetX = 600;
    boss.targetY = 50;
  }

  std::map<int, int> countSpawns(int frames) { return ::countSpawns(boss, frames); }

  // A player shot that stays in the box an option is hit in.
  static void aimShotAt(const BossPart& o, int damage) {
    PlayerShot& s = playerShots[0];
    s = PlayerShot{};
    s.x = static_cast<int>(o.x) - 10;
    s.y = static_cast<int>(o.y) - 30;
    s.kind = 1;
    s.hitWidth = 4;
    s.hitHeight = 4;
    s.damage = damage;
    s.canHit = 1;
  }

  ZephaniahBoss boss;
  int8_t playState = kStagePlaying;
  int32_t fade = 0;
};

struct BodyCounts {
  int difficulty;
  int fan, reflect, rain, strike;
};

// Shots of one full run (frames 2 to 150) of each of the body's patterns 1 to 5.
const BodyCounts kBodyCounts[] = {
    {2, 44, 12, 10, 3},
    {3, 78, 16, 14, 5},
    {4, 112, 22, 20, 7},
    {5, 140, 36, 36, 15},
};

TEST_F(ZephaniahTest, BodyPatternsFireTheirShotsByDifficultyAndEndAt150) {
  for (const BodyCounts& c : kBodyCounts) {
    SCOPED_TRACE(c.difficulty);
    currentDifficulty = c.difficulty;
    bossParts[0].state = 0;  // no options: only the body fires
    struct Run {
      int pattern, kind, expected;
    };
    const Run runs[] = {{1, 33, c.fan},     {2, 28, c.reflect}, {3, 29, c.reflect},
                        {4, 32, c.rain},    {5, 30, c.strike}};
    for (const Run& r : runs) {
      SCOPED_TRACE(r.pattern);
      holdBody();
      boss.patternStep = r.pattern;
      boss.frameCounter = 1;
      auto counts = countSpawns(148);  // frames 2..149
      EXPECT_EQ(boss.patternStep, r.pattern);
      auto last = countSpawns(1);  // frame 150 still fires, then the choice follows
      for (auto& [kind, n] : last) counts[kind] += n;
      EXPECT_EQ(counts[r.kind], r.expected);
      EXPECT_EQ(counts.size(), 1u);
      EXPECT_EQ(boss.patternStep, 0);
      EXPECT_EQ(boss.frameCounter, 0);
    }
  }
}

TEST_F(ZephaniahTest, BodyShotsStartWhereTheyShouldWithTheirImages) {
  bossParts[0].state = 0;
  holdBody();
  bossX = 300.0;
  bossY = 140.0;
  struct Case {
    int pattern, frame, kind;
    double x, y;
    int* images;
    int counter;
  };
  const Case cases[] = {
      {2, 23, 28, 188.0, 90.0, &boss.reflectImages[0], 0},
      {3, 23, 29, 188.0, 90.0, &boss.reflectImages[1], 0},
      {4, 26, 32, 188.0, 90.0, &boss.rainImage, 0},
      {5, 40, 30, 300.0, 205.0, &boss.strikeImage, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    clearEnemyShots();
    boss.patternStep = c.pattern;
    boss.frameCounter = c.frame - 1;
    boss.update();
    const EnemyShot& s = enemyShots[0];
    ASSERT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.x, c.x);
    EXPECT_EQ(s.y, c.y);
    EXPECT_EQ(s.images, c.images);
    EXPECT_EQ(s.counter, c.counter);
    if (c.pattern == 4) {
      EXPECT_NEAR(s.vy, -10.0, 1e-9);
      EXPECT_EQ(enemyShots[1].x, 412.0);  // the second from the right
    }
    if (c.pattern == 5) {
      // An upward fan, 210 to 330 degrees, at 8 pixels per frame.
      EXPECT_GE(s.angle, 210 * kDegToRad - 1e-12);
      EXPECT_LE(s.angle, 330 * kDegToRad + 1e-12);
      EXPECT_NEAR(std::hypot(s.vx, s.vy), 8.0, 1e-9);
    }
  }
}

// Pairs 30 degrees apart centred on the aim, each pair 2 degrees wide.
TEST_F(ZephaniahTest, FanSpreadsPairsAroundTheAim) {
  bossParts[0].state = 0;
  holdBody();
  bossX = 320.0;
  bossY = 150.0;
  playerX = 320;
  playerY = 430;  // straight below: the aim is a quarter turn
  for (int d : {2, 5}) {
    SCOPED_TRACE(d);
    currentDifficulty = d;
    clearEnemyShots();
    boss.patternStep = 1;
    boss.frameCounter = 4;
    boss.update();
    std::vector<double> degrees;
    for (const EnemyShot& s : enemyShots) {
      if (s.kind == 0) continue;
      EXPECT_EQ(s.y, 215.0);
      EXPECT_EQ(s.images, &boss.needleImages[0]);
      degrees.push_back(std::round((s.angle / kDegToRad - 90.0) * 1000) / 1000);
    }
    std::vector<double> expected;
    for (int i = 0; i < d; ++i) {
      const double centre = 30.0 * i - 15.0 * (d - 1);
      expected.push_back(centre + 1);
      expected.push_back(centre - 1);
    }
    EXPECT_EQ(degrees, expected);
  }
}

TEST_F(ZephaniahTest, ChoiceWidensAsHitPointsFall) {
  struct Case {
    double hpShare;
    std::set<int> body, options;
  };
  const Case cases[] = {
      {1.0, {1, 2}, {1, 2}},
      {0.66, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {0.3, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hpShare);
    bossHp = bossMaxHp * c.hpShare;
    std::set<int> body, options;
    BossPart o{};
    for (int i = 0; i < 300; ++i) {
      boss.patternStep = 0;
      boss.frameCounter = 0;
      boss.runPattern();
      body.insert(boss.patternStep);
      o = BossPart{};
      o.state = 1;
      o.mode = 0;
      boss.runOption(&o);
      options.insert(o.mode);
    }
    EXPECT_EQ(body, c.body);
    EXPECT_EQ(options, c.options);
  }
}

TEST_F(ZephaniahTest, GlideTargetChangesOnlyInsideTheStrictWindow) {
  struct Case {
    double dx, dy;
    bool retargets;
  };
  const Case cases[] = {
      {0, 0, true},      {4.9, 4.9, true},  {-4.9, -4.9, true}, {5, 0, false},
      {-5, 0, false},    {0, 5, false},     {0, -5, false},     {4.9, 5.1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    boss.targetX = 300;
    boss.targetY = 100;
    bossVelX = bossVelY = 0.0;
    bossX = 300 + c.dx;
    bossY = 100 + c.dy;
    boss.update();
    const bool moved = boss.targetX != 300 || boss.targetY != 100 || bossVelX != 0.0;
    EXPECT_EQ(moved, c.retargets);
    if (c.retargets) {
      EXPECT_NEAR(std::hypot(bossVelX, bossVelY), 1.0, 1e-12);
    }
  }
}

// A long flight keeps the body over the upper screen, reaches target after
// target, and the ornaments follow its height, through every pattern.
TEST_F(ZephaniahTest, GlideVisitsTargetsAndStaysOverTheUpperScreen) {
  bossHp = 1.0;  // all six patterns, thunder included
  boss.chooseGlideTarget();
  int targets = 0;
  int lastX = boss.targetX, lastY = boss.targetY;
  std::set<int> patterns;
  for (int f = 0; f < 20000; ++f) {
    boss.update();
    clearEnemyShots();
    patterns.insert(boss.patternStep);
    if (boss.targetX != lastX || boss.targetY != lastY) {
      ++targets;
      lastX = boss.targetX;
      lastY = boss.targetY;
    }
    ASSERT_GE(boss.targetX, 50);
    ASSERT_LE(boss.targetX, 590);
    ASSERT_GE(boss.targetY, 50);
    ASSERT_LE(boss.targetY, 230);
    ASSERT_GT(bossX, 44.0);
    ASSERT_LT(bossX, 596.0);
    ASSERT_GT(bossY, 41.0);
    ASSERT_LT(bossY, 239.0);
    const double drop = ZephaniahBoss::ornamentY() - bossY;
    ASSERT_GT(drop, -1e-6);
    ASSERT_LT(drop, 21.6 + 1e-6);
  }
  EXPECT_GT(targets, 50);
  EXPECT_EQ(patterns.size(), 7u);
}

TEST_F(ZephaniahTest, ThunderReturnsBodyAndOrnamentsToWhereTheyWere) {
  bossParts[0].state = 0;
  holdBody();
  bossX = 250.0;
  bossY = 150.0;
  playerX = 200;
  playerY = 400;
  currentDifficulty = 3;
  boss.patternStep = 6;
  boss.frameCounter = 1;
  int lights = 0, strikes = 0;
  double highest = bossY, lowestOrnament = 150.0;
  for (int f = 0; f < 316; ++f) {
    boss.update();
    highest = std::min(highest, bossY);
    lowestOrnament = std::max(lowestOrnament, ZephaniahBoss::ornamentY());
    for (const EnemyShot& s : enemyShots) {
      if (s.kind == 0) continue;
      if (s.kind == 10) {
        ++lights;
        EXPECT_EQ(s.anchorX, &bossX);
        EXPECT_EQ(s.anchorY, &bossParts[4].y);
        EXPECT_NEAR(std::hypot(s.x, s.y - 75.0), 20.0, 1e-9);
        EXPECT_GE(s.images, &boss.lightImages[0]);
        EXPECT_LE(s.images, &boss.lightImages[2]);
      } else if (s.kind == 34) {
        ++strikes;
        EXPECT_EQ(s.x, 200.0);
        EXPECT_EQ(s.y, 400.0);
        EXPECT_EQ(s.counter, -9);
        EXPECT_EQ(s.extra[0], boss.thunderSparkImages);
        EXPECT_GE(s.images, &boss.thunderImages[0]);
        EXPECT_LE(s.images, &boss.thunderImages[5]);
      } else {
        ADD_FAILURE() << "kind " << int(s.kind);
      }
    }
    clearEnemyShots();
  }
  EXPECT_EQ(lights, 70);
  EXPECT_EQ(strikes, 42);
  EXPECT_NEAR(highest, 150.0 - 3.6, 1e-9);
  EXPECT_EQ(lowestOrnament, 168.0);
  EXPECT_NEAR(bossY, 150.0, 1e-9);
  EXPECT_EQ(ZephaniahBoss::ornamentY(), 150.0);
  EXPECT_EQ(boss.patternStep, 0);
  EXPECT_EQ(boss.frameCounter, 0);
}

struct OptionCounts {
  int difficulty;
  int p1, p2, p3, p4, p5;
};

// Shots of one run of each option pattern after a choice (u = 2 to its end).
const OptionCounts kOptionCounts[] = {
    {2, 4, 6, 23, 2, 6},
    {3, 5, 9, 27, 3, 6},
    {4, 6, 9, 40, 4, 9},
    {5, 8, 12, 75, 5, 12},
};

TEST_F(ZephaniahTest, OptionPatternsFireByDifficultyAndEndAtTheirLimit) {
  const int limits[] = {0, 150, 150, 130, 120, 120};
  for (const OptionCounts& c : kOptionCounts) {
    SCOPED_TRACE(c.difficulty);
    currentDifficulty = c.difficulty;
    const int expected[] = {0, c.p1, c.p2, c.p3, c.p4, c.p5};
    for (int mode = 1; mode <= 5; ++mode) {
      SCOPED_TRACE(mode);
      BossPart o{};
      o.state = 1;
      o.mode = mode;
      o.timer = 1;
      o.x = 320;
      o.y = 200;
      o.angle = kHalfPi;
      int shots = 0, frames = 0;
      while (o.mode != 0 && frames < 1000) {
        boss.runOption(&o);
        ++frames;
        for (const EnemyShot& s : enemyShots) {
          if (s.kind == 0) continue;
          ++shots;
          EXPECT_EQ(s.kind, mode <= 3 ? 33 : 30);
          EXPECT_EQ(s.counter, mode <= 3 ? 0 : -1);
          EXPECT_EQ(s.images, mode == 3   ? &boss.needleImages[1]
                              : mode <= 2 ? &boss.needleImages[0]
                                          : &boss.strikeImage);
        }
        clearEnemyShots();
      }
      EXPECT_EQ(frames, limits[mode]);
      EXPECT_EQ(o.timer, 0);
      EXPECT_EQ(shots, expected[mode]);
    }
  }
}

TEST_F(ZephaniahTest, OptionTurnsTowardThePlayerByRawAnglesThenHolds) {
  BossPart o{};
  o.state = 1;
  o.mode = 1;
  o.x = 320;
  o.y = 200;
  // Facing just short of a half turn, with the player to the left and a little
  // above (about -pi): the raw comparison turns it the long way, through down.
  o.angle = 3.1;
  playerX = 100;
  playerY = 199;
  boss.runOption(&o);
  EXPECT_NEAR(o.angle, 3.1 - 3 * kDegToRad, 1e-12);
  EXPECT_NEAR(o.radius, std::cos(o.angle) * 25, 1e-12);
  EXPECT_NEAR(o.work3, std::sin(o.angle) * 25, 1e-12);

  // From u = 100 the facing and muzzle hold, and it fires along the last facing.
  o.timer = 98;
  o.angle = 1.0;
  o.radius = 7.0;
  o.work3 = 9.0;
  for (int u = 99; u <= 128; ++u) boss.runOption(&o);
  EXPECT_NEAR(o.angle, 1.0 - 3 * kDegToRad, 1e-12);  // turned at 99 only
  const double held = o.angle;
  const EnemyShot& s = enemyShots[0];
  ASSERT_EQ(s.kind, 33);  // u = 128 is a multiple of 32
  EXPECT_EQ(s.angle, held);
  EXPECT_NEAR(s.x, 320 + std::cos(held) * 25, 1e-9);
  EXPECT_NEAR(s.y, 200 + std::sin(held) * 25, 1e-9);
  clearEnemyShots();

  // Spinning (pattern 3) wraps only above a full turn.
  o.mode = 3;
  o.timer = 0;
  o.angle = 6.3;
  boss.runOption(&o);
  EXPECT_NEAR(o.angle, 6.3 - kTwoPi + 3 * kDegToRad, 1e-12);
  o.angle = -7.0;
  boss.runOption(&o);
  EXPECT_NEAR(o.angle, -7.0 + 3 * kDegToRad, 1e-12);
}

// The drift chosen at u = 1 is applied at u = 2..99 and once more at u = 1 of
// the next pattern: 99 steps of a hundredth of the way.
TEST_F(ZephaniahTest, OptionDriftsNinetyNineHundredthsOfTheWay) {
  BossPart o{};
  o.state = 1;
  o.mode = 0;
  o.x = 100;
  o.y = 300;
  headless::EnableLog(true);
  headless::ClearLog();
  boss.runOption(&o);
  std::vector<double> rolls;
  for (const auto& call : headless::Log()) {
    if (call.op == "GetRandom") rolls.push_back(call.args[1]);
  }
  ASSERT_GE(rolls.size(), 2u);
  const double tx = rolls[0] + 20, ty = rolls[1] + 20;
  EXPECT_NEAR(o.work1, (tx - 100) * 0.01, 1e-12);
  EXPECT_NEAR(o.work2, (ty - 300) * 0.01, 1e-12);
  while (o.mode != 0) boss.runOption(&o);
  boss.runOption(&o);  // u = 1 of the next: one more step, then a new choice
  EXPECT_NEAR(o.x, 100 + (tx - 100) * 0.99, 1e-9);
  EXPECT_NEAR(o.y, 300 + (ty - 300) * 0.99, 1e-9);
}

// Destroyed on the hit after its hit points run out, one point per hit
// whatever the damage, scoring, and drawn once more in that frame.
TEST_F(ZephaniahTest, OptionFallsOnTheHitAfterItsHitPoints) {
  currentDifficulty = 3;
  BossPart& o = bossParts[0];
  o = BossPart{};
  o.state = 1;
  o.mode = 1;
  o.x = 170;
  o.y = 60;
  o.hp = 100;
  bossParts[1] = o;
  bossParts[1].x = 470;
  const uint32_t scoreBefore = score;

  aimShotAt(o, 0);
  boss.draw();
  EXPECT_EQ(o.hp, 100);  // a shot of no damage costs nothing

  headless::EnableLog(true);
  for (int hit = 1; hit <= 101; ++hit) {
    aimShotAt(o, hit == 1 ? 500 : 1);
    headless::ClearLog();
    boss.draw();
    EXPECT_EQ(playerShots[0].kind, 0);  // the shot is spent on the option
    int drawn = 0;
    for (const auto& call : headless::Log()) {
      if (call.op == "DrawGraphRotated" && call.args[4] == boss.optionImage) ++drawn;
    }
    EXPECT_EQ(drawn, 2);
    if (hit <= 100) {
      ASSERT_EQ(o.state, 1) << hit;
    }
  }
  EXPECT_EQ(o.state, 0);
  EXPECT_EQ(bossParts[1].state, 1);
  EXPECT_EQ(bossParts[1].hp, 100);
  EXPECT_EQ(score - scoreBefore, 3000u);
  EXPECT_EQ(bossHp, bossMaxHp);

  headless::ClearLog();
  boss.draw();
  boss.update();
  int drawn = 0;
  for (const auto& call : headless::Log()) {
    if (call.op == "DrawGraphRotated") ++drawn;
  }
  EXPECT_EQ(drawn, 1);  // only the other option
  EXPECT_EQ(o.timer, 0);  // a destroyed option no longer runs
}

TEST_F(ZephaniahTest, DrawPlacesOrnamentsBodyAndOptionsAndFadesOut) {
  bossX = 300.7;
  bossY = 140.2;
  ZephaniahBoss::ornamentY() = 160.9;
  BossPart& o = bossParts[0];
  o.state = 1;
  o.x = 200.6;
  o.y = 250.4;
  o.angle = 0.5;
  o.hp = 50;
  headless::EnableLog(true);
  struct Case {
    int8_t state;
    int fade, mode, weight;  // weight: of alpha blending only
  };
  for (const Case& c : {Case{kStagePlaying, 0, 0, 0}, Case{kStageIntroduction, 0, 0, 0},
                        Case{kStageBossDestroyed, 100, 1, 155}}) {
    SCOPED_TRACE(int(c.state));
    playState = c.state;
    fade = c.fade;
    headless::ClearLog();
    boss.draw();
    std::vector<headless::Call> draws;
    for (const auto& call : headless::Log()) {
      if (call.op.rfind("Draw", 0) == 0) draws.push_back(call);
    }
    ASSERT_EQ(draws.size(), 4u);
    const double at[3][4] = {{300 - 174, 160 - 176, double(boss.upperOrnamentImage), 1},
                             {300 - 74, 160 - 1, double(boss.lowerOrnamentImage), 1},
                             {300 - 60, 140 - 50, double(bossImage), 1}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(draws[i].op, "DrawGraphAt");
      EXPECT_EQ(std::vector<double>(at[i], at[i] + 4), draws[i].args);
    }
    EXPECT_EQ(draws[3].op, "DrawGraphRotated");
    EXPECT_EQ(draws[3].args, (std::vector<double>{200, 250, 1.0, 0.5, double(boss.optionImage),
                                                  0, 0}));
    for (const auto& d : draws) {
      EXPECT_EQ(d.blendMode, c.mode);
      if (c.mode != 0) {
        EXPECT_EQ(d.blendWeight, c.weight);
      }
    }
  }
  // The draw leaves no blend mode behind: a draw after it is plain.
  headless::ClearLog();
  DrawGraphAt(0, 0, bossImage, 1);
  EXPECT_EQ(headless::Log().back().blendMode, 0);
}

TEST_F(ZephaniahTest, HitFlashShowsOnSixDrawsOfTheBody) {
  headless::EnableLog(true);
  bossHitFlash = 255;
  std::vector<int> weights;
  for (int i = 0; i < 10; ++i) {
    headless::ClearLog();
    boss.draw();
    int bodies = 0;
    for (const auto& call : headless::Log()) {
      if (call.op != "DrawGraphAt" || call.args[2] != bossImage) continue;
      if (++bodies == 2) {
        EXPECT_EQ(call.blendMode, 2);
        EXPECT_EQ(call.args[0], 320 - 60);
        EXPECT_EQ(call.args[1], 150 - 50);
        weights.push_back(call.blendWeight);
      }
    }
  }
  EXPECT_EQ(weights, (std::vector<int>{255, 205, 155, 105, 55, 5}));
}

// The load from the archive: start values, options by difficulty, and every
// image at the size of its cells.
class ZephaniahLoadTest : public StageDataTest {};

TEST_F(ZephaniahLoadTest, LoadSetsItsStartOptionsAndImages) {
  struct Case {
    int difficulty;
    std::vector<std::pair<double, double>> at;
    int hp;
  };
  const Case cases[] = {
      {2, {{320, 230}}, 50},
      {3, {{170, 60}, {470, 60}}, 100},
      {4, {{170, 60}, {470, 60}, {320, 230}}, 150},
      {5, {{170, 60}, {470, 60}, {170, 250}, {470, 250}}, 200},
      // Above the stage's range the options stay at four, clear of part 4.
      {6, {{170, 60}, {470, 60}, {170, 250}, {470, 250}}, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    currentStage = 4;
    currentDifficulty = c.difficulty;
    resetStageState();
    ZephaniahBoss boss;
    boss.patternStep = boss.spare = boss.frameCounter = 5;
    int8_t playState = kStageIntroduction;
    int32_t fade = 0;
    boss.load(&playState, &fade);
    EXPECT_EQ(boss.playState, &playState);
    EXPECT_EQ(boss.fade, &fade);
    EXPECT_EQ(boss.patternStep + boss.spare + boss.frameCounter, 0);
    EXPECT_EQ(bossX, 320.0);
    EXPECT_EQ(bossY, 150.0);
    EXPECT_EQ(bossParts[4].y, 150.0);
    EXPECT_EQ(bossParts[4].state, 0);
    EXPECT_NEAR(std::hypot(bossVelX, bossVelY), 1.0, 1e-12);
    EXPECT_NEAR(bossVelX * (boss.targetY - 150.0), bossVelY * (boss.targetX - 320.0), 1e-9);
    for (int i = 0; i < 20; ++i) {
      SCOPED_TRACE(i);
      const BossPart& o = bossParts[i];
      if (i < static_cast<int>(c.at.size())) {
        EXPECT_EQ(o.state, 1);
        EXPECT_EQ(o.mode, 1);
        EXPECT_EQ(o.x, c.at[i].first);
        EXPECT_EQ(o.y, c.at[i].second);
        EXPECT_EQ(o.angle, kHalfPi);
        EXPECT_EQ(o.hp, c.hp);
        EXPECT_EQ(o.work1, 0.0);
        EXPECT_EQ(o.timer, 0);
      } else {
        EXPECT_EQ(o.state, 0);
      }
    }

    if (c.difficulty != 2) continue;
    std::vector<SizedImage> images = {
        {"ZEPHANIAH", bossImage, 120, 100},
        {"ZEPHANIAH_B1", boss.upperOrnamentImage, 348, 176},
        {"ZEPHANIAH_B2", boss.lowerOrnamentImage, 148, 100},
        {"ZEPHANIAH_SUB", boss.optionImage, 40, 40},
        {"ES_ESTRIKE", boss.strikeImage, 20, 20},
        {"ES_SRAIN", boss.rainImage, 20, 44},
    };
    for (int h : boss.needleImages) images.push_back({"ES_NORMAL4", h, 15, 5});
    for (int h : boss.lightImages) images.push_back({"ES_TLIGHT", h, 129, 13});
    for (int h : boss.reflectImages) images.push_back({"ES_REFLECT", h, 18, 18});
    for (int h : boss.thunderImages) images.push_back({"ES_THUNDER", h, 800, 80});
    for (int h : boss.thunderSparkImages) images.push_back({"ES_TSPARTICLE", h, 16, 16});
    ASSERT_NO_FATAL_FAILURE(expectSizedDistinctImages(images));
  }
}

// A player that follows the boss in short dashes, holds still while it fires
// (the fan leaves the aimed line empty) and guards against shots close by
// wins stage 4 at difficulty 2.
TEST_F(ZephaniahLoadTest, ScriptedPlayerDestroysTheStage4Boss) {
  currentStage = 4;
  bool dashing = false;
  onFrame = [&](int) {
    const double gap = playerX - bossX;
    if (std::abs(gap) > 45) dashing = true;
    if (std::abs(gap) < 8) dashing = false;
    bool shotClose = false;
    for (const EnemyShot& s : enemyShots) {
      shotClose = shotClose || (s.kind != 0 && std::hypot(s.x - playerX, s.y - playerY) < 40);
    }
    headless::SetKey(Key::C, true);
    headless::SetKey(Key::X, shotClose);
    headless::SetKey(Key::Left, dashing && gap > 0);
    headless::SetKey(Key::Right, dashing && gap < 0);
  };
  stageScene();
  EXPECT_EQ(currentScene, SceneNumber::StageResult);
  EXPECT_LE(bossHp, 0.0);
  EXPECT_GT(playerHp, 0.0);
  EXPECT_GT(score, 0u);
  EXPECT_GT(guardUses, 0);
}

}  // namespace
