/*
 * Implements the shared stage-test helpers. stageDataDir builds the placeholder data set once per
 * process under a file lock. StageDataTest moves into that folder, starts the headless library,
 * reads pack.dat and the music list, fills the trigonometry tables, resets the stage globals and
 * installs a frame hook. Each hook call first tallies and empties the call log through collectLog,
 * then runs the test's onFrame. The shot helpers count the enemy-shot pool by kind, and
 * fireAndSteerUnder drives a scripted player through the key state.
 */
#include "stage_test_support.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/platform.h"
#include "shell/archive.h"
#include "shell/shell.h"
#include "stage/boss.h"
#include "stage/enemy_shots.h"
#include "stage/stage_state.h"

const std::string& stageDataDir() {
  // One folder in the build tree, shared by the test processes that ctest runs
  // side by side: a lock keeps them from writing it at once, and qav2-mkdata
  // leaves an up-to-date data set alone.
  static const std::string dir = [] {
    const std::string path = std::string(QAV2_BINARY_DIR) + "/stage-test-data";
    const int lock = open((std::string(QAV2_BINARY_DIR) + "/stage-test-data.lock").c_str(),
                          O_CREAT | O_RDWR, 0644);
    // Any failure yields an empty path, which SetUp reports. Because dir is a static, that result
    // stays for the rest of the process.
    if (lock < 0 || flock(lock, LOCK_EX) != 0) return std::string();
    const std::string command =
        std::string(QAV2_BINARY_DIR) + "/qav2-mkdata " + path + " > /dev/null";
    const bool made = std::system(command.c_str()) == 0;
    flock(lock, LOCK_UN);
    close(lock);
    return made ? path : std::string();
  }();
  return dir;
}

// Zeroing the whole pool leaves every shot at kind 0, which the counters treat as free.
void clearEnemyShots() { std::memset(static_cast<void*>(enemyShots), 0, sizeof enemyShots); }

std::map<int, int> liveShotsByKind() {
  std::map<int, int> counts;
  for (const EnemyShot& s : enemyShots)
    if (s.kind != 0) counts[s.kind] += 1;
  return counts;
}

// The pool is cleared after each update, so every shot counted was made in that update and a
// long-lived shot counts once.
std::map<int, int> countSpawns(Boss& boss, int frames) {
  std::map<int, int> counts;
  for (int f = 0; f < frames; ++f) {
    boss.update();
    for (const auto& [kind, n] : liveShotsByKind()) counts[kind] += n;
    clearEnemyShots();
  }
  return counts;
}

void expectBaseLoaded(const Boss& boss, const int8_t* playState, const int32_t* fade) {
  EXPECT_EQ(boss.playState, playState);
  EXPECT_EQ(boss.fade, fade);
  EXPECT_EQ(boss.patternStep, 0);
  EXPECT_EQ(boss.spare, 0);
  EXPECT_EQ(boss.frameCounter, 0);
}

// Sorting places any repeated handle next to its twin, so {3, 5, 3} becomes {3, 3, 5} and
// adjacent_find finds it.
void expectSizedDistinctImages(const std::vector<SizedImage>& images) {
  std::vector<int> handles;
  for (const SizedImage& img : images) {
    SCOPED_TRACE(img.name);
    int w = 0, h = 0;
    ASSERT_EQ(GetGraphDimensions(img.handle, &w, &h), 0);
    EXPECT_EQ(w, img.w);
    EXPECT_EQ(h, img.h);
    handles.push_back(img.handle);
  }
  std::sort(handles.begin(), handles.end());
  EXPECT_EQ(std::adjacent_find(handles.begin(), handles.end()), handles.end());
}

// Both arrow keys are set on every call, so a key held from an earlier frame is released. The
// 4-pixel margin stops the ship from swinging left and right around x.
void fireAndSteerUnder(double x) {
  headless::SetKey(Key::C, true);
  headless::SetKey(Key::Left, playerX > x + 4);
  headless::SetKey(Key::Right, playerX < x - 4);
}

namespace {
// The hook is a plain function with a user pointer, so it is routed back to the fixture through
// that pointer.
void frameTrampoline(int presents, void* user) {
  auto* test = static_cast<StageDataTest*>(user);
  test->collectLog();
  test->runHook(presents);
}
}  // namespace

void StageDataTest::SetUp() {
  const std::string& dir = stageDataDir();
  ASSERT_FALSE(dir.empty()) << "qav2-mkdata did not make the data set";
  // If the assertion above fails, previousDir_ stays empty and TearDown does not change folders.
  previousDir_ = std::filesystem::current_path().string();
  std::filesystem::current_path(dir);

  headless::Enable(seed);
  ASSERT_EQ(InitLibrary(), 0);
  SetDrawTarget(-2);
  // Other suites point the archive at packs of their own.
  packArchive.path = "pack.dat";
  ASSERT_TRUE(packArchive.readDirectory("pack.dat"));
  // The tables are indexed in degrees, so sinTable[90] holds 1.
  for (int i = 0; i < 360; ++i) {
    const double a = i * kPi / 180.0;
    sinTable[i] = static_cast<float>(std::sin(a));
    cosTable[i] = static_cast<float>(std::cos(a));
  }
  readMusicList();
  seVolume = 10000;
  bgmVolume = 10000;
  currentScene = SceneNumber::Stage;
  currentStage = 1;
  currentDifficulty = 2;
  shipStyle = 0;
  shipFrame = 0;
  shipPlugin = 0;
  shipType = 1;
  quitRequested = 0;
  headless::SetFrameHook(frameTrampoline, this);
}

void StageDataTest::TearDown() {
  headless::SetFrameHook(nullptr, nullptr);
  headless::ReleaseAllKeys();
  headless::EnableLog(false);
  EndLibrary();
  if (!previousDir_.empty()) std::filesystem::current_path(previousDir_);
}

void StageDataTest::collectLog() {
  for (const auto& call : headless::Log()) {
    // The sound handle is the first argument, and the empty check keeps args[0] in range.
    if (call.op == "PlaySoundHandle" && !call.args.empty()) {
      soundPlays[static_cast<int>(call.args[0])] += 1;
    } else if (call.op == "PlayMusicFile") {
      musicPlayed.push_back(call.text);
    }
  }
  // Emptying the log means each call is tallied only once.
  headless::ClearLog();
}
