// Shared set-up for tests that run the stage scene on the headless backend
// with the placeholder data set (pack.dat, sound and music lists).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>
#include <string>

// Folder in the build tree holding the placeholder data set (made or refreshed
// by qav2-mkdata on first use).
const std::string& stageDataDir();

// One loaded image and the size it should have.
struct SizedImage {
  const char* name;
  int handle, w, h;
};
// Every image has its size and no two of them share a handle.
void expectSizedDistinctImages(const std::vector<SizedImage>& images);

class Boss;
// A boss right after its load: it keeps the two pointers it was given and its
// shared counters are cleared.
void expectBaseLoaded(const Boss& boss, const int8_t* playState, const int32_t* fade);

// Empties the enemy-shot pool.
void clearEnemyShots();
// The live enemy shots, counted by kind.
std::map<int, int> liveShotsByKind();
// Runs frames updates of boss and counts the shots they made by kind,
// emptying the pool after every frame so that it never fills.
std::map<int, int> countSpawns(Boss& boss, int frames);

// For a scripted player, once a frame: holds fire and steers to within 4
// pixels of being under x.
void fireAndSteerUnder(double x);

// Runs the headless library inside the data folder with the archive directory
// read, the trigonometry tables filled and a stage 1 set-up at difficulty 2.
class StageDataTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // Called at the start of every ProcessWindowMessages with the presents so far.
  std::function<void(int)> onFrame;
  // With the call log on, sounds played so far by handle; the log is emptied
  // every frame so long runs stay small.
  std::map<int, int> soundPlays;
  std::vector<std::string> musicPlayed;  // paths given to PlayMusicFile
  void collectLog();
  void runHook(int presents) {
    if (onFrame) onFrame(presents);
  }


 protected:
  uint64_t seed = 7;

 private:
  std::string previousDir_;
};
