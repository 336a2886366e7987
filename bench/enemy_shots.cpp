// One frame of updateEnemyShots with all 800 slots busy, drawing included,
// on the headless backend (software compositor into the 640 x 480 buffer).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/platform.h"
#include "shell/shell.h"
#include "stage/boss.h"
#include "stage/enemy_shot_kinds.h"
#include "stage/enemy_shots.h"
#include "stage/stage_state.h"

namespace {

// Handles of sixteen blank 24 x 24 graphs, made anew by each settle call; every shot kind is given
// this set through make.
int images[16];
// Six more sets of sixteen handles for the composite kinds: kind 12 takes all six, kind 14 takes
// sets 3, 1 and 4, the others at most three.
int extra[6][16];

// A shot of `kind` made the way the bosses and parent kinds make it.
void make(int kind, double x, double y, double a) {
  int* im = images;
  // The kind number is narrowed to a byte for the spawn calls, while the switch and the kind 17,
  // 18 and 42 tests below use the int.
  auto k = static_cast<uint8_t>(kind);
  switch (kind) {
    case 3: spawnEnemyShot(x, y, a, 0.0, 50, k, im); break;
    case 4: spawnAimedEnemyShot(x, y, 0, 0, 0.0, -1, k, im); break;
    case 5: spawnEnemyShot(x, y, a, 2.0, 25, k, im); break;
    case 6: spawnSnakingEnemyShot(x, y, a, 13.0, 0, k, im); break;
    case 7: spawnAimedEnemyShot(x, y, playerX, playerY, 5.0, 30, k, im); break;
    case 9: placeEnemyShot(x, y, a, 10, k, im); break;
    case 10: case 17: case 18: case 20: case 42:
      // These kinds get the addresses of bossX and bossY rather than their values; kind 17 alone
      // gets 2.0 in the argument after the angle, and kinds 18 and 42 get 20 in the one after
      // that.
      spawnAnchoredEnemyShot(30.0, 20.0, &bossX, &bossY, a, kind == 17 ? 2.0 : 0.0,
                             kind == 18 || kind == 42 ? 20 : 0, k, im);
      break;
    case 11: spawnEnemyShot(x, y, a, 0.0, 300, k, im); break;
    case 12:
      spawnEnemyShot(bossX, bossY, 0.0, 0.0, 220, k, im, extra[0], extra[1], extra[2],
                     extra[3], extra[4], extra[5]);
      break;
    case 14: spawnEnemyShot(x, y, 0.0, 0.0, 0, k, im, extra[3], extra[1], extra[4]); break;
    case 15: spawnEnemyShot(x, y, 0.0, 0.0, -5, k, im); break;
    case 16: spawnEnemyShot(bossX, bossY, a, 2.0, 0, k, im, extra[0], extra[1], extra[2]); break;
    case 21: spawnEnemyShot(x, y, a, 300.0, 50, k, im); break;
    case 22: placeEnemyShot(x, y, a, 40, k, im); break;
    case 23: spawnEnemyShotAtEnd(x, y, 0.0, 0.0, 100, k, im, extra[0]); break;
    case 24: spawnEnemyShot(x, -265.0, kHalfPi, 26.0, 200, k, im); break;
    case 25: spawnEnemyShot(-345.0, y, 0.0, 34.0, 200, k, im); break;
    case 26: spawnEnemyShot(x, y, a, 3.0, 60, k, im); break;
    case 27:
      spawnEnemyShot(playerX + 300 * std::cos(a), playerY + 300 * std::sin(a), a - kPi,
                     23.0, 0, k, im, extra[0]);
      break;
    case 30: spawnEnemyShot(x, y, a, 8.0, 20, k, im); break;
    case 31: placeEnemyShot(x, y, a, 10, k, im); break;
    case 32: spawnEnemyShot(x, y, -kHalfPi, 10.0, 0, k, im); break;
    // With currentDifficulty set to 4 by settle, this passes 4 - 12 = -8.
    case 34: placeEnemyShot(playerX, playerY, 0.0, currentDifficulty - 12, k, im, extra[0]); break;
    case 35: case 51: placeEnemyShot(x, y, 0.0, 0, k, im); break;
    case 36: spawnEnemyShot(x, 450.0, 0.0, 0.0, -100, k, im, extra[0], extra[1]); break;
    case 37: case 38: spawnEnemyShot(x, y, a, 1.0, 40, k, im); break;
    case 39: spawnAimedEnemyShot(x, y, playerX, playerY, 20.0, 0, k, im); break;
    case 40: spawnEnemyShot(x, y, 0.0, 0.0, 150, k, im, extra[0]); break;
    case 43: spawnEnemyShot(x, y, degrees(90), 6.0, 0, k, im); break;
    case 44: spawnEnemyShot(x, y, a, 0.5, 500, k, im); break;
    case 45: case 47: spawnEnemyShot(bossX, bossY, 0.0, 0.0, 0, k, im); break;
    case 46: spawnEnemyShot(0.0, bossY, a, 20.0, 0, k, im); break;
    case 48: spawnEnemyShot(x, y, 0.0, 0.0, 0, k, im, extra[0]); break;
    case 50: spawnEnemyShot(x, y, a, 25.0, 0, k, im); break;
    case 53: spawnEnemyShot(x, y, a, 5.0, 10, k, im); break;
    case 54: spawnEnemyShot(x, y, a, 160.0, 10, k, im); break;
    case 55: placeEnemyShot(x, y, a, 7, k, im); break;
    case 57: spawnEnemyShotRaw(bossX, bossY, bossX, bossY, a, 0, k, im); break;
    case 58: placeEnemyShot(x, y, a, 15, k, im); break;
    case 59: spawnAimedEnemyShot(x, y, playerX, playerY, 25.0, 300, k, im); break;
    case 60: placeEnemyShot(x, y, a, 50, k, im); break;
    case 63: placeEnemyShot(x, -200.0, 0.0, 0, k, im); break;
    case 64: spawnEnemyShot(320.0, 195.0, a, 12.0, 0, k, im); break;
    case 65: placeEnemyShot(x, y, a, 25, k, im); break;
    case 66: spawnEnemyShot(x, y, a, 2.0, 20, k, im); break;
    case 67: spawnEnemyShot(bossX, bossY, a, 5.0, 0, k, im); break;
    default: spawnEnemyShot(x, y, a, 3.0, 0, k, im); break;  // the plain bullets
  }
}

// The settled pool and the player position, copied back before every measured frame.
struct Snapshot {
  EnemyShot shots[800];
  int32_t playerX, playerY;
};

// Fills the pool with the kinds `pick` chooses, lets it settle for a few
// frames (topping it up to 800 each frame) and returns the state.
template <class Pick>
void settle(Snapshot* out, Pick pick) {
  // A fixed seed makes GetRandom give the same sequence on every call of settle, so each run of a
  // benchmark measures the same pool.
  headless::Enable(99);
  InitLibrary();
  ReleaseAllGraphs();
  for (int i = 0; i < 16; ++i) {
    images[i] = CreateBlankGraph(24, 24);
    for (auto& set : extra) set[i] = CreateBlankGraph(24, 24);
  }
  // Every slot starts free (kind 0).
  std::fill(std::begin(enemyShots), std::end(enemyShots), EnemyShot{});
  playerX = 320, playerY = 400, playerHitWidth = playerHitHeight = 20;
  playerHp = playerMaxHp = 1000.0, playerEnergy = playerMaxEnergy = 100.0;
  bossX = 320.0, bossY = 120.0, bossHp = 1000.0, bossPhase = 1, bossImageHeight = 120;
  bossParts[4].y = 140.0;
  currentDifficulty = 4;
  // Counts make calls across all 60 frames, so pick keeps cycling through its kinds instead of
  // restarting each frame.
  int n = 0;
  for (int f = 0; f < 60; ++f) {
    // One make call for each slot found free, which tops the pool back up after the previous
    // update.
    for (EnemyShot& s : enemyShots) {
      if (s.kind != 0) continue;
      // GetRandom(n) returns 0 to n inclusive, so x is 40 to 600, y is 40 to 340 and the angle is
      // 0 to 360 degrees.
      make(pick(n++), 40 + GetRandom(560), 40 + GetRandom(300), GetRandom(360) * kDegToRad);
    }
    // The last frame is not updated, so the snapshot holds the pool just after its final top-up.
    if (f < 59) updateEnemyShots();
    // The player is put back every frame, and invulnerableFrames is zeroed as well.
    playerX = 320, playerY = 400, invulnerableFrames = 0;
  }
  std::memcpy(out->shots, enemyShots, sizeof(enemyShots));
  out->playerX = playerX;
  out->playerY = playerY;
}

void runFrames(benchmark::State& state, const Snapshot& snap) {
  for (auto _ : state) {
    state.PauseTiming();
    // Restored while timing is paused, so only updateEnemyShots is measured and each iteration
    // starts from the same 800 shots.
    std::memcpy(enemyShots, snap.shots, sizeof(enemyShots));
    playerX = snap.playerX, playerY = snap.playerY, invulnerableFrames = 0;
    // Reset because hits during the previous iteration may have lowered it.
    playerHp = 1000.0;
    state.ResumeTiming();
    updateEnemyShots();
    benchmark::ClobberMemory();
  }
}

// All the kinds in turn: the heavy composites, beams and explosions included.
void BM_AllKindsMixed(benchmark::State& state) {
  // Static keeps the 800-shot copy off the stack; settle still runs on every call of the function.
  static Snapshot snap;
  // Picks kinds 1 to kEnemyShotKindCount in turn and never 0: n = 0 gives kind 1, and n =
  // kEnemyShotKindCount wraps back to 1.
  settle(&snap, [](int n) { return n % kEnemyShotKindCount + 1; });
  runFrames(state, snap);
}
BENCHMARK(BM_AllKindsMixed)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// The same pool with every handle invalid: the draw calls are made but draw
// nothing, which leaves the cost of the shots' own work.
void BM_AllKindsMixedWithoutPixels(benchmark::State& state) {
  static Snapshot snap;
  settle(&snap, [](int n) { return n % kEnemyShotKindCount + 1; });
  // Zeroed only after settle, so the pool is settled as in BM_AllKindsMixed, from the same seed.
  std::fill(std::begin(images), std::end(images), 0);
  for (auto& set : extra) std::fill(std::begin(set), std::end(set), 0);
  runFrames(state, snap);
}
BENCHMARK(BM_AllKindsMixedWithoutPixels)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// A boss-like cloud: plain and aimed bullets with their trails.
void BM_BulletCloud(benchmark::State& state) {
  static Snapshot snap;
  // Fifteen entries with kind 1 listed three times, so a fifth of the picks are kind 1.
  static const int kinds[] = {1, 1, 1, 7, 8, 26, 33, 49, 53, 56, 61, 9, 31, 58, 60};
  settle(&snap, [](int n) { return kinds[n % 15]; });
  runFrames(state, snap);
}
BENCHMARK(BM_BulletCloud)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

// Runs the three benchmarks registered above, five repetitions each, reporting only the
// aggregates.
BENCHMARK_MAIN();
