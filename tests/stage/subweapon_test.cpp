/*
 * Tests for the sub-weapon plug-ins, driven through shared stage globals. The fixture resets the
 * shot pool, the boss parts, the plug-in levels and use counts, the trig tables, and the ship and
 * boss state before every test. `loaded` writes a level and a use count into the globals, then
 * creates and loads a plug-in. Each test holds or releases Z and calls `fire`, `updateShots` or
 * `getCooldown`, then reads the results back from `playerShots`, `pluginUseCounts`, `playerEnergy`
 * and the boss globals.
 */
#include "stage/subweapon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <set>

#include "shell/shell.h"
#include "stage/boss.h"
#include "stage/hits.h"
#include "stage/player_ship.h"
#include "stage/stage_state.h"
#include "stage_test_pack.h"

namespace {

// Every test starts headless with the stage pack, empty shot and part pools, a full 100 energy,
// and a live boss at (320, 100) with 10000 HP.
class SubWeaponTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stagetest::startHeadless(7);
    stagetest::useStagePack();
    for (PlayerShot& s : playerShots) s = PlayerShot{};
    for (BossPart& p : bossParts) p = BossPart{};
    // Eleven slots each for levels and use counts; `loaded` indexes them by plug-in number minus
    // one.
    for (int i = 0; i < 11; ++i) pluginLevels[i] = pluginUseCounts[i] = 0;
    // One entry per whole degree, so table lookups agree with the std::cos and std::sin values the
    // tests compare against to within 1e-9.
    for (int i = 0; i < 360; ++i) {
      sinTable[i] = static_cast<float>(std::sin(i * kDegToRad));
      cosTable[i] = static_cast<float>(std::cos(i * kDegToRad));
    }
    currentStage = 1;
    playerX = 320;
    playerY = 430;
    shipAimAngle = 0.0;
    playerMaxEnergy = 100;
    playerEnergy = 100;
    bossX = 320;
    bossY = 100;
    bossAlive = 1;
    bossHp = bossMaxHp = 10000;
    bossBodyShielded = 0;
    // The body takes this test until a test swaps in `hitTestBossImageBox` to count damage.
    bossBodyTest = hitTestNoBody;
    attackFactor = 1.0f;
    tensionFactor = 1.0f;
    // Z starts released, so tests that fire press it themselves; TearDown releases every key.
    headless::SetKey(Key::Z, false);
  }
  void TearDown() override {
    headless::ReleaseAllKeys();
    ReleaseAllGraphs();
  }

  // The level and use count are stored before `load` because `load` reads them and may raise the
  // stored level (see LevelsGrowFromUseCountsAtLoad).
  static std::unique_ptr<SubWeapon> loaded(int plugin, int level, int useCount = 0) {
    pluginLevels[plugin - 1] = level;
    pluginUseCounts[plugin - 1] = useCount;
    std::unique_ptr<SubWeapon> w(createSubWeapon(plugin));
    w->load();
    return w;
  }
  // Each slot adds 1 when its kind matches. The tests count kind plug-in + 1 for a plug-in's shots
  // (2 shot, 3 arrow, 4 blade, 5 blow) and kind 9 for a blade's afterimage.
  static int shotsOfKind(int kind) {
    int n = 0;
    for (const PlayerShot& s : playerShots) n += s.kind == kind;
    return n;
  }
};

// A firing shows up as a change in the use count. For example, plug-in 1 at level 1 has cooldown
// 6, so it fires at frames 0, 7 and 14.
TEST_F(SubWeaponTest, FiringPeriodByLevelWithZHeld) {
  // Full cooldowns of levels 1..5; with Z held a plug-in fires every cooldown + 1 frames.
  const int cooldowns[4][5] = {{6, 4, 3, 2, 2},
                               {27, 24, 21, 18, 15},
                               {470, 440, 410, 380, 350},
                               {180, 160, 140, 120, 100}};
  headless::SetKey(Key::Z, true);
  for (int plugin = 1; plugin <= 4; ++plugin) {
    for (int level = 1; level <= 5; ++level) {
      auto weapon = loaded(plugin, level);
      int current = -1, full = -1;
      weapon->getCooldown(&current, &full);
      EXPECT_EQ(full, cooldowns[plugin - 1][level - 1]) << plugin << "/" << level;
      EXPECT_EQ(current, 0);
      std::vector<int> firedAt;
      int lastCount = 0;
      for (int frame = 0; frame <= 2 * (full + 1); ++frame) {
        // Energy is refilled and the pool emptied every frame, so neither cost nor a full pool can
        // skip a firing.
        playerEnergy = 100;
        for (PlayerShot& s : playerShots) s.kind = 0;
        weapon->fire(kStagePlaying);
        if (pluginUseCounts[plugin - 1] != lastCount) firedAt.push_back(frame);
        lastCount = pluginUseCounts[plugin - 1];
      }
      EXPECT_EQ(firedAt, (std::vector<int>{0, full + 1, 2 * (full + 1)}))
          << plugin << "/" << level;
    }
  }
}

// The costs are per plug-in 1 to 4. Energy 0.01 short spends nothing, sets no cooldown, counts no
// use and places no shot.
TEST_F(SubWeaponTest, EnergyBelowCostFiresNothing) {
  const double costs[4] = {1.8, 10, 30, 25};
  headless::SetKey(Key::Z, true);
  for (int plugin = 1; plugin <= 4; ++plugin) {
    auto weapon = loaded(plugin, 1);
    playerEnergy = costs[plugin - 1] - 0.01;
    weapon->fire(kStagePlaying);
    int current = -1, full = 0;
    weapon->getCooldown(&current, &full);
    EXPECT_EQ(current, 0) << plugin;
    EXPECT_EQ(pluginUseCounts[plugin - 1], 0) << plugin;
    EXPECT_EQ(shotsOfKind(plugin + 1), 0) << plugin;

    playerEnergy = costs[plugin - 1];  // exactly the cost: fires and leaves nothing
    weapon->fire(kStagePlaying);
    EXPECT_NEAR(playerEnergy, 0.0, 1e-9) << plugin;
    weapon->getCooldown(&current, &full);
    // A firing that goes through restarts the cooldown at its full value.
    EXPECT_EQ(current, full) << plugin;
    EXPECT_GT(pluginUseCounts[plugin - 1], 0) << plugin;
    // The pool is cleared so the next plug-in's shots are counted from empty.
    for (PlayerShot& s : playerShots) s = PlayerShot{};
  }
}

// Without Z, a loaded plug-in places nothing. Plug-in 0 makes an empty weapon that leaves
// `current` untouched (123 stays), reports a full cooldown of 0, and spends no energy.
TEST_F(SubWeaponTest, NoZNoPluginNoFire) {
  auto shot = loaded(1, 1);
  shot->fire(kStagePlaying);
  EXPECT_EQ(shotsOfKind(2), 0);
  headless::SetKey(Key::Z, true);
  std::unique_ptr<SubWeapon> empty(createSubWeapon(0));
  empty->load();
  empty->fire(kStagePlaying);
  int current = 123, full = -1;
  empty->getCooldown(&current, &full);
  EXPECT_EQ(full, 0);
  EXPECT_EQ(current, 123);
  EXPECT_EQ(playerEnergy, 100);
}

// One level-1 firing of plug-in 1 places four shots and counts one use per shot. Shot 0 moves at
// speed 13 on -120 degrees.
TEST_F(SubWeaponTest, ShotPluginCountsEachShotPlaced) {
  headless::SetKey(Key::Z, true);
  auto weapon = loaded(1, 1);
  weapon->fire(kStagePlaying);
  EXPECT_EQ(shotsOfKind(2), 4);
  EXPECT_EQ(pluginUseCounts[0], 4);
  // Two shots 30 degrees either side of straight up, two near straight down.
  EXPECT_NEAR(playerShots[0].vx, 13 * std::cos(-120 * kDegToRad), 1e-9);
  EXPECT_LT(playerShots[1].vy, 0);
  EXPECT_GT(playerShots[2].vy, 0);

  // A full pool: energy is spent, but no cooldown and no count.
  for (PlayerShot& s : playerShots) s.kind = 1;
  auto again = loaded(1, 1);
  playerEnergy = 50;
  again->fire(kStagePlaying);
  int current = -1, full = 0;
  again->getCooldown(&current, &full);
  EXPECT_EQ(current, 0);
  EXPECT_EQ(pluginUseCounts[0], 0);
  EXPECT_NEAR(playerEnergy, 48.2, 1e-9);
}

// `load` grows the stored level from the use count. For plug-in 1, 300 uses stay at level 1 and
// 301 give level 2. A stored level of 4 with no uses stays at 4.
TEST_F(SubWeaponTest, LevelsGrowFromUseCountsAtLoad) {
  struct Case {
    int plugin, storedLevel, useCount, level;
  } cases[] = {
      {1, 1, 300, 1}, {1, 1, 301, 2}, {1, 1, 701, 3}, {1, 1, 3501, 5}, {1, 4, 0, 4},
      {2, 1, 100, 1}, {2, 1, 301, 3}, {2, 1, 1501, 5}, {3, 1, 41, 2},  {3, 2, 461, 5},
      {4, 1, 60, 1},  {4, 1, 501, 4}, {4, 1, 1001, 5},
  };
  for (const Case& c : cases) {
    loaded(c.plugin, c.storedLevel, c.useCount);
    EXPECT_EQ(pluginLevels[c.plugin - 1], c.level)
        << c.plugin << " with " << c.useCount << " uses";
  }

  // Shots per firing follow the grown level.
  auto arrow2 = loaded(2, 2);
  auto arrow3 = loaded(2, 3);
  EXPECT_EQ(static_cast<ArrowPlugin*>(arrow2.get())->arrowsPerFiring, 2);
  EXPECT_EQ(static_cast<ArrowPlugin*>(arrow3.get())->arrowsPerFiring, 3);
  const int blades[5] = {1, 1, 2, 2, 3};
  for (int level = 1; level <= 5; ++level) {
    auto slash = loaded(3, level);
    EXPECT_EQ(static_cast<SlashPlugin*>(slash.get())->bladesPerFiring, blades[level - 1]);
    auto blow = loaded(4, level);
    EXPECT_EQ(static_cast<BlowPlugin*>(blow.get())->blowsPerFiring, level + 4);
  }
}

// Levels far outside 1 to 5 still give a positive cooldown. In the two blow cases, -5 gives 4
// blows and 99 gives 9.
TEST_F(SubWeaponTest, OutOfRangeLevelsStayUsable) {
  for (int plugin = 1; plugin <= 4; ++plugin) {
    for (int level : {-1, -7, 11, 17, 1000, INT32_MIN, INT32_MAX}) {
      EXPECT_GT(pluginCooldown(plugin, level), 0) << plugin << "/" << level;
      auto weapon = loaded(plugin, level);
      int current = 0, full = 0;
      weapon->getCooldown(&current, &full);
      EXPECT_GT(full, 0);
    }
  }
  auto blow = loaded(4, -5);
  EXPECT_EQ(static_cast<BlowPlugin*>(blow.get())->blowsPerFiring, 4);
  auto many = loaded(4, 99);
  EXPECT_EQ(static_cast<BlowPlugin*>(many.get())->blowsPerFiring, 9);
  // The count does not wrap past INT32_MAX when the shot fires.
  pluginUseCounts[0] = INT32_MAX;  // a count at the limit stays there
  headless::SetKey(Key::Z, true);
  pluginLevels[0] = 1;
  // This plug-in is built without `load`; it fires with the level written on the line above.
  ShotPlugin shot;
  shot.fire(kStagePlaying);
  EXPECT_EQ(pluginUseCounts[0], INT32_MAX);
}

// The target is sampled 400 times, and the set of x pointers shows which targets can come up. For
// a part, the owning BossPart is found by stepping back `offsetof(BossPart, x)` bytes, so y and
// alive must belong to that same part.
TEST_F(SubWeaponTest, TargetsByStage) {
  auto pickedSet = [] {
    std::set<const double*> picked;
    for (int i = 0; i < 400; ++i) {
      double *x = nullptr, *y = nullptr;
      int32_t* alive = nullptr;
      pickRandomTarget(&x, &y, &alive);
      picked.insert(x);
      if (x == &bossX) {
        EXPECT_EQ(y, &bossY);
        EXPECT_EQ(alive, &bossAlive);
      } else {
        const BossPart* part = reinterpret_cast<const BossPart*>(
            reinterpret_cast<const char*>(x) - offsetof(BossPart, x));
        EXPECT_EQ(y, &part->y);
        EXPECT_EQ(alive, &part->state);
      }
    }
    return picked;
  };
  // State 1 on the odd parts, 0 on the even ones.
  for (int i = 0; i < 20; ++i) bossParts[i].state = i % 2;  // odd parts alive

  // Stage 1 offers only the boss body.
  currentStage = 1;
  EXPECT_EQ(pickedSet(), (std::set<const double*>{&bossX}));
  currentStage = 3;  // the live arms among parts 0..5
  EXPECT_EQ(pickedSet(), (std::set<const double*>{&bossX, &bossParts[1].x, &bossParts[3].x,
                                                  &bossParts[5].x}));
  currentStage = 4;  // any live part
  std::set<const double*> stage4{&bossX};
  for (int i = 1; i < 20; i += 2) stage4.insert(&bossParts[i].x);
  EXPECT_EQ(pickedSet(), stage4);
  // Only parts 1 and 3 appear here, and the body never does.
  currentStage = 6;  // the live wings, never the body
  EXPECT_EQ(pickedSet(), (std::set<const double*>{&bossParts[1].x, &bossParts[3].x}));
}

// Blades stand 75 pixels from the ship at evenly spread angles, one for levels 1 and 2, two at 180
// degrees apart for level 3, three at 120 degrees apart for level 5. Their age starts at 100 + 10
// × level, so 110 at level 1.
TEST_F(SubWeaponTest, SlashBladesAndOrbit) {
  headless::SetKey(Key::Z, true);
  struct Case {
    int level;
    std::vector<double> degrees;
  } cases[] = {{1, {0}}, {3, {0, 180}}, {5, {0, 120, 240}}};
  for (const Case& c : cases) {
    for (PlayerShot& s : playerShots) s = PlayerShot{};
    playerEnergy = 100;
    auto weapon = loaded(3, c.level);
    weapon->fire(kStagePlaying);
    ASSERT_EQ(shotsOfKind(4), static_cast<int>(c.degrees.size())) << c.level;
    for (size_t i = 0; i < c.degrees.size(); ++i) {
      const double a = c.degrees[i] * kDegToRad;
      EXPECT_NEAR(playerShots[i].x, 320 + 75 * std::cos(a), 1e-9);
      EXPECT_NEAR(playerShots[i].y, 430 + 75 * std::sin(a), 1e-9);
      EXPECT_EQ(playerShots[i].age, 100 + 10 * c.level);
    }
  }
  // One turn of 10 degrees per update around the ship's current position.
  playerX = 200;
  playerY = 300;
  playerEnergy = 100;
  auto weapon = loaded(3, 1);
  for (PlayerShot& s : playerShots) s = PlayerShot{};
  weapon->fire(kStagePlaying);
  weapon->updateShots(kStagePlaying);
  EXPECT_NEAR(playerShots[0].x, 200 + 75 * std::cos(10 * kDegToRad), 1e-9);
  EXPECT_NEAR(playerShots[0].y, 300 + 75 * std::sin(10 * kDegToRad), 1e-9);
  EXPECT_EQ(shotsOfKind(9), 1);  // its afterimage
  // The blade lives 110 updates at level 1.
  for (int i = 1; i < 110; ++i) weapon->updateShots(kStagePlaying);
  EXPECT_EQ(shotsOfKind(4), 0);
}

TEST_F(SubWeaponTest, BladeAndArrowRehitEveryFourthFrame) {
  // A 2000 × 2000 image box covers the screen, so every hit test on the body lands.
  bossBodyTest = hitTestBossImageBox;
  bossImageWidth = 2000;
  bossImageHeight = 2000;
  headless::SetKey(Key::Z, true);
  for (int plugin : {2, 3}) {
    for (PlayerShot& s : playerShots) s = PlayerShot{};
    auto weapon = loaded(plugin, 1);
    weapon->fire(kStagePlaying);
    // Z is released so no new shots join the one being counted.
    headless::SetKey(Key::Z, false);
    // Keep just one arrow or blade to count its hits.
    for (int i = 1; i < 300; ++i) playerShots[i].kind = 0;
    std::vector<int> hitFrames;
    for (int frame = 0; frame < 12; ++frame) {
      const double before = bossHp;
      weapon->updateShots(kStagePlaying);
      if (bossHp < before) hitFrames.push_back(frame);
    }
    // The single arrow or blade hits at frames 0, 4 and 8, skipping three frames between hits.
    EXPECT_EQ(hitFrames, (std::vector<int>{0, 4, 8})) << plugin;
    headless::SetKey(Key::Z, true);
  }
}

TEST_F(SubWeaponTest, ArrowWithDeadTargetKeepsItsCourse) {
  playerY = 240;
  headless::SetKey(Key::Z, true);
  auto weapon = loaded(2, 1);
  weapon->fire(kStagePlaying);
  // The target dies after firing, so the arrow has nothing to steer toward.
  bossAlive = 0;
  for (int i = 1; i < 300; ++i) playerShots[i].kind = 0;
  const double angle = playerShots[0].angle;
  double speed = 0;
  for (int frame = 0; frame < 30; ++frame) {
    weapon->updateShots(kStagePlaying);
    if (playerShots[0].kind != 3) break;  // left the screen
    EXPECT_EQ(playerShots[0].angle, angle);
    const double now = std::hypot(playerShots[0].vx, playerShots[0].vy);
    EXPECT_GT(now, speed);  // never brakes
    speed = now;
    // Trail shots spawned by the update are dropped so slot 0 stays the only arrow.
    for (int i = 1; i < 300; ++i) playerShots[i].kind = 0;  // drop the trails
  }
  EXPECT_GT(speed, 1500);  // it flew through its steering frames
}

TEST_F(SubWeaponTest, BlowsBrakeThenDashTwoFramesApart) {
  playerY = 240;  // room on every side for the burst
  headless::SetKey(Key::Z, true);
  auto weapon = loaded(4, 1);
  weapon->fire(kStagePlaying);
  ASSERT_EQ(shotsOfKind(5), 5);
  // Blow i starts at age -2i (0, -2, -4, -6, -8), which staggers their dashes two frames apart.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(playerShots[i].age, -2 * i);
  headless::SetKey(Key::Z, false);
  bossBodyShielded = 1;
  std::vector<int> dashAt(5, -1);
  double dashVx = 0, dashVy = 0;
  for (int frame = 1; frame <= 30; ++frame) {
    if (frame == 21) {  // the first blow has dashed: its target moves away
      dashVx = playerShots[0].vx;
      dashVy = playerShots[0].vy;
      // The boss moves only after the first blow has dashed.
      bossX = 600;
    }
    weapon->updateShots(kStagePlaying);
    if (frame > 21 && playerShots[0].kind == 5) {  // it never re-aims
      EXPECT_EQ(playerShots[0].vx, dashVx) << frame;
      EXPECT_EQ(playerShots[0].vy, dashVy) << frame;
    }
    for (int i = 0; i < 5; ++i) {
      // A blow counts as dashed the first frame its `canHit` is 1. Blow i dashes at frame 20 + 2i.
      if (dashAt[i] < 0 && playerShots[i].kind == 5 && playerShots[i].canHit == 1) {
        dashAt[i] = frame;
        EXPECT_NEAR(std::hypot(playerShots[i].vx, playerShots[i].vy), 25.0, 1e-9);
        // Straight at the boss from where the blow stood.
        const double dx = bossX - playerShots[i].x, dy = bossY - playerShots[i].y;
        // A zero cross product means the velocity points along the line from the blow to the boss.
        EXPECT_NEAR(playerShots[i].vx * dy - playerShots[i].vy * dx, 0.0, 1e-6);
      }
    }
  }
  EXPECT_EQ(dashAt, (std::vector<int>{20, 22, 24, 26, 28}));
}

}  // namespace
