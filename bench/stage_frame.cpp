// The heaviest stage 1 frame: the boss in its second phase at difficulty 5,
// with the enemy-shot, player-shot and effect pools full. One iteration is one
// pass of the stage loop (update and draw of everything, display included),
// without the frame wait and the present.
//
// Needs a data set: QAV2_DATA names its folder, or the benchmark makes one in
// its build folder with the qav2-mkdata built there.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "shell/archive.h"
#include "shell/shell.h"
#include "stage/boss.h"
#include "stage/bosses/zohar.h"
#include "stage/effects.h"
#include "stage/enemy_shots.h"
#include "stage/player_ship.h"
#include "stage/stage_scene.h"
#include "stage/stage_state.h"

namespace {

std::string dataDir() {
  if (const char* dir = std::getenv("QAV2_DATA")) return dir;
  const std::filesystem::path build =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
  const std::string dir = (build / "bench-data").string();
  // qav2-mkdata leaves an up-to-date data set alone.
  const std::string command = (build / "qav2-mkdata").string() + " " + dir + " > /dev/null";
  if (std::system(command.c_str()) != 0) return "";
  return dir;
}

// Everything one frame changes, kept to start every measured frame alike.
struct Snapshot {
  EnemyShot shots[800];
  PlayerShot playerShotPool[300];
  Effect effectPool[100];
  ZoharBoss boss;
  double x, y;
};

template <typename T, size_t N, typename Busy>
void fillFreeSlots(T (&pool)[N], Busy busy) {
  bool any = false;
  for (const T& item : pool) any = any || busy(item);
  if (!any) return;
  size_t source = 0;
  for (size_t i = 0; i < N; ++i) {
    if (busy(pool[i])) continue;
    while (!busy(pool[source % N])) ++source;
    pool[i] = pool[source % N];
    ++source;
  }
}

void BM_StageFrame(benchmark::State& state) {
  static const std::string dir = dataDir();
  if (dir.empty()) {
    state.SkipWithError("no data set");
    return;
  }
  std::filesystem::current_path(dir);
  headless::Enable(3);
  InitLibrary();
  SetDrawTarget(-2);
  packArchive.readDirectory("pack.dat");
  for (int i = 0; i < 360; ++i) {
    sinTable[i] = static_cast<float>(std::sin(i * kPi / 180.0));
    cosTable[i] = static_cast<float>(std::cos(i * kPi / 180.0));
  }
  currentStage = 1;
  currentDifficulty = 5;

  {
    StageRun run;
    auto* boss = static_cast<ZoharBoss*>(run.boss);
    run.playState = kStagePlaying;
    bossPhase = 1;
    boss->lightCellBase = 3;
    headless::SetKey(Key::C, true);

    // A whole cycle of the second phase (moving and still patterns) with the
    // ship under the boss, firing; then every pool is topped up to full with
    // copies of what is in it, so the mix of kinds stays that of the fight.
    for (int f = 0; f < 1399; ++f) {
      bossHp = bossMaxHp;
      playerHp = playerMaxHp;
      invulnerableFrames = 2;
      headless::SetKey(Key::Left, playerX > bossX + 4);
      headless::SetKey(Key::Right, playerX < bossX - 4);
      run.frame();
    }
    headless::SetKey(Key::Left, false);
    headless::SetKey(Key::Right, false);
    fillFreeSlots(enemyShots, [](const EnemyShot& s) { return s.kind != 0; });
    for (int i = 0; effects[99].type == 0 && i < 100; ++i) {
      const double x = 100 + GetRandom(440), y = 40 + GetRandom(200);
      spawnHitSlash(x, y);
      spawnHitSparks(x, y);
      spawnHitWave(x, y);
    }
    fillFreeSlots(effects, [](const Effect& e) { return e.type != 0; });
    if (playerShots[0].kind == 0) {
      playerShots[0] = PlayerShot{};
      playerShots[0].kind = 1;
      playerShots[0].vy = -20;
      playerShots[0].hitWidth = 20;
      playerShots[0].hitHeight = 35;
      playerShots[0].damage = 5;
      playerShots[0].energyGain = 1.0;
      playerShots[0].canHit = 1;
    }
    fillFreeSlots(playerShots, [](const PlayerShot& s) { return s.kind != 0; });
    for (int i = 0; i < 300; ++i) {  // spread the shots over the screen
      playerShots[i].x = 40 + (i * 37) % 560;
      playerShots[i].y = 60 + (i * 53) % 400;
    }

    static Snapshot snap;
    std::memcpy(snap.shots, enemyShots, sizeof enemyShots);
    std::memcpy(snap.playerShotPool, playerShots, sizeof playerShots);
    std::memcpy(snap.effectPool, effects, sizeof effects);
    snap.boss = *boss;
    snap.x = bossX;
    snap.y = bossY;

    for (auto _ : state) {
      state.PauseTiming();
      std::memcpy(enemyShots, snap.shots, sizeof enemyShots);
      std::memcpy(playerShots, snap.playerShotPool, sizeof playerShots);
      std::memcpy(effects, snap.effectPool, sizeof effects);
      *boss = snap.boss;
      bossX = snap.x;
      bossY = snap.y;
      bossHp = bossMaxHp;
      playerHp = playerMaxHp;
      invulnerableFrames = 2;
      state.ResumeTiming();
      benchmark::DoNotOptimize(run.frame());
    }
  }
  headless::ReleaseAllKeys();
  EndLibrary();
}

}  // namespace

BENCHMARK(BM_StageFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
