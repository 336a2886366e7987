#include "screens/course_result.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "screens/screen_fixture.h"
#include "shell/shell.h"

namespace {

// A finished course that earns nothing: every unlock already open or missed.
void resetCourse() {
  std::fill(stageTotals, stageTotals + 5, 0u);
  std::fill(stageRanks, stageRanks + 5, uint8_t{0});
  std::fill(pluginLevels, pluginLevels + 11, 0);
  std::fill(pluginUseCounts, pluginUseCounts + 11, 0);
  courseMaxCombo = 0;
  redZoneAchieved = sharpshooterAchieved = noGuardAchieved = noDamageAchieved = 0;
  difficulty3ClearedBefore = difficulty4ClearedBefore = 0;
  bestGradesLow = bestGradesHigh = 0;
  unlockFlags = 0x01111111;  // style and frames all open
  bestCourseTotal = 0;
  currentDifficulty = 2;
}

std::vector<int> earned(uint32_t courseTotal) {
  uint8_t list[14] = {};
  const int n = evaluateUnlocks(list, courseTotal);
  return std::vector<int>(list, list + std::max(n, 0));
}

using V = std::vector<int>;

TEST(EvaluateUnlocks, ThresholdsAreInclusive) {
  struct Case {
    const char* what;
    void (*set)();
    uint32_t courseTotal;
    V ids;
  };
  const Case cases[] = {
      {"combo 99", [] { courseMaxCombo = 99; }, 0, {}},
      {"combo 100", [] { courseMaxCombo = 100; }, 0, {6}},
      {"course 349999", [] {}, 349999, {}},
      {"course 350000", [] {}, 350000, {8}},
      {"stage 59999", [] { stageTotals[2] = 59999; }, 0, {}},
      {"stage 60000", [] { stageTotals[4] = 60000; }, 0, {7}},
      {"difficulty 5", [] { currentDifficulty = 5; }, 0, {9}},
  };
  for (const Case& c : cases) {
    resetCourse();
    unlockFlags = 0;
    currentDifficulty = 3;
    difficulty3ClearedBefore = 1;
    c.set();
    EXPECT_EQ(earned(c.courseTotal), c.ids) << c.what;
  }
}

TEST(EvaluateUnlocks, DifficultyAnnouncementsComeFirstAndOnlyOnce) {
  resetCourse();
  currentDifficulty = 3;
  courseMaxCombo = 100;
  unlockFlags = 0;
  EXPECT_EQ(earned(0), (V{1, 2, 6}));
  EXPECT_EQ(unlockFlags, 0x00010000u);  // the announcements open nothing

  resetCourse();
  currentDifficulty = 3;
  difficulty3ClearedBefore = 1;
  EXPECT_EQ(earned(0), V{});

  resetCourse();
  currentDifficulty = 4;
  difficulty3ClearedBefore = 0;  // read only at difficulty 3
  EXPECT_EQ(earned(0), V{3});
  difficulty4ClearedBefore = 1;
  EXPECT_EQ(earned(0), V{});
}

TEST(EvaluateUnlocks, OpensEachFlagOnceAndKeepsTheTopBits) {
  resetCourse();
  unlockFlags = 0xA0000000u | (2u << 20);  // FRAME 2 holds a stray 2
  currentDifficulty = 2;
  EXPECT_EQ(earned(0), V{5});
  EXPECT_EQ(unlockFlags, 0xA0100000u);
  EXPECT_EQ(earned(0), V{});  // open now: not earned again
  EXPECT_EQ(unlockFlags, 0xA0100000u);
}

TEST(EvaluateUnlocks, TopGradesCountOnlyTheTwentyCourseFields) {
  // Stage s at difficulty 2 and 3 in the low word, 4 and 5 in the high word.
  auto grade = [](int stage, int difficulty) {
    return 6u << (difficulty % 2 == 0 ? 3 * stage - 3 : 3 * stage + 12);
  };
  EXPECT_EQ(countTopGrades(0xC0000000u, 0xC0000000u), 0);  // extra-stage bits
  EXPECT_EQ(countTopGrades(0x3FFFFFFFu, 0), 0);  // 7 in every field is not 6
  uint32_t low = 0, high = 0;
  for (int s = 1; s <= 4; ++s) low |= grade(s, 2);
  EXPECT_EQ(countTopGrades(low, high), 4);

  resetCourse();
  unlockFlags = 0;
  currentDifficulty = 3;
  difficulty3ClearedBefore = 1;
  bestGradesLow = low;
  EXPECT_EQ(earned(0), V{});
  bestGradesLow |= grade(5, 3);
  EXPECT_EQ(earned(0), V{4});  // five top grades: STYLE 2

  for (int s = 1; s <= 5; ++s) {
    bestGradesLow |= grade(s, 2) | grade(s, 3);
    bestGradesHigh |= grade(s, 4);
  }
  EXPECT_EQ(earned(0), V{10});  // fifteen: FRAME 7
}

TEST(EvaluateUnlocks, PluginsOpenAtLevelOneUnlessOwned) {
  resetCourse();
  redZoneAchieved = sharpshooterAchieved = noGuardAchieved = noDamageAchieved = 1;
  pluginLevels[1] = 3;
  noGuardAchieved = 2;  // only 1 counts as achieved
  EXPECT_EQ(earned(0), (V{11, 14}));
  EXPECT_EQ(pluginLevels[0], 1);
  EXPECT_EQ(pluginLevels[1], 3);
  EXPECT_EQ(pluginLevels[2], 0);
  EXPECT_EQ(pluginLevels[3], 1);
}

TEST(EvaluateUnlocks, AtMostElevenItems) {
  resetCourse();
  unlockFlags = 0;
  currentDifficulty = 3;
  courseMaxCombo = 500;
  stageTotals[0] = 400000;
  bestGradesLow = bestGradesHigh = 0x36DB6DB6u;  // every course field at 6
  redZoneAchieved = sharpshooterAchieved = noGuardAchieved = noDamageAchieved = 1;
  EXPECT_EQ(earned(400000), (V{1, 2, 4, 6, 7, 8, 10, 11, 12, 13, 14}));
}

// ---- the screen ---------------------------------------------------------------

class CourseResultTest : public screentest::SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    resetCourse();
    currentScene = SceneNumber::CourseResult;
  }
  // Presses C for one frame every other frame from `from` on.
  void tapFireFrom(int from) {
    keysDown = [from](int frame) {
      return frame >= from && frame % 2 == 0 ? std::vector<int>{Key::C} : std::vector<int>{};
    };
  }
  // First frame on which `count` rank icons were drawn.
  int firstFrameWithIcons(int count) const {
    std::vector<int> perFrame(2000, 0);
    for (const auto& c : callsOf("DrawGraphQuad")) {
      if (c.frame < 2000) ++perFrame[c.frame];
    }
    for (int f = 0; f < 2000; ++f) {
      if (perFrame[f] >= count) return f;
    }
    return -1;
  }
};

TEST_F(CourseResultTest, CountUpOfARowAndTheFireKeyThatFillsIt) {
  // Fade-in takes frames 1..32; row 0 counts from frame 33 and reaches full
  // alpha at frame 47, so a press from frame 48 on fills it.
  struct Case {
    int pressFrame;  // 0: no press
    int row1Frame;
  };
  for (const Case c : {Case{0, 763}, Case{47, 763}, Case{48, 49}}) {
    resetCourse();
    stageTotals[0] = 100000;
    keysDown = [&c](int frame) {
      if (frame == c.pressFrame) return std::vector<int>{Key::C};
      if (frame == 800) return std::vector<int>{Key::Esc};
      return std::vector<int>{};
    };
    run(courseResultScene);
    EXPECT_EQ(firstFrameWithIcons(2), c.row1Frame) << "press at " << c.pressFrame;
  }
}

TEST_F(CourseResultTest, NewBestAndUnlocksAreSavedThenTheKeywordScreenFollows) {
  currentDifficulty = 3;  // first course at difficulty 3
  unlockFlags = 0x50000000u;
  stageTotals[0] = 1000;
  stageTotals[4] = 2000;
  stageRanks[4] = 5;
  redZoneAchieved = 1;
  pluginUseCounts[0] = 7;
  writeSave({{SaveWord::BestCourseTotal, 2999}, {SaveWord::BgmVolume, 1234}});
  bestCourseTotal = 2999;
  tapFireFrom(40);
  keep.insert("DrawGraphAt");
  run(courseResultScene);

  EXPECT_EQ(currentScene, SceneNumber::Keyword);
  EXPECT_EQ(bestCourseTotal, 3000u);
  uint32_t words[SaveWord::Count];
  ASSERT_TRUE(readSave(words));
  EXPECT_EQ(words[SaveWord::BestCourseTotal], 3000u);
  EXPECT_EQ(words[SaveWord::UnlockFlags], 0x50000000u);  // ids 1, 2, 11 open no flag
  EXPECT_EQ(words[SaveWord::PluginLevels + 0], 1u);
  EXPECT_EQ(words[SaveWord::PluginUseCounts + 0], 7u);
  EXPECT_EQ(words[SaveWord::BgmVolume], 1234u);  // other words left alone

  // The three items settle one under the other at x 81..86.
  for (int k = 0; k < 3; ++k) {
    const int y = 100 + 35 * k;
    bool settled = false;
    for (const auto& c : callsOf("DrawGraphAt")) {
      if (c.call.args[1] == y && c.call.args[0] >= 81 && c.call.args[0] <= 86) settled = true;
    }
    EXPECT_TRUE(settled) << "item " << k;
  }
  EXPECT_EQ(callsOf("StopMusicPlayback").size(), 1u);
}

TEST_F(CourseResultTest, NothingEarnedFadesStraightOutAndWritesNothing) {
  stageTotals[0] = 500;
  bestCourseTotal = 500;  // equal is no new best
  writeSave({{SaveWord::BestCourseTotal, 500}, {SaveWord::UnlockFlags, 0x01111111}});
  uint32_t before[SaveWord::Count];
  ASSERT_TRUE(readSave(before));
  tapFireFrom(40);
  keep.insert("DrawGraphAt");
  const int frames = run(courseResultScene);

  EXPECT_EQ(currentScene, SceneNumber::Title);  // difficulty 2 leads to the title
  uint32_t after[SaveWord::Count];
  ASSERT_TRUE(readSave(after));
  EXPECT_TRUE(std::equal(before, before + SaveWord::Count, after));
  EXPECT_EQ(bestCourseTotal, 500u);
  // Fade-in, the rows, one press, then the 34-frame fade-out: no item list.
  EXPECT_LT(frames, 32 + 6 * 16 + 4 + 34 + 2);
  for (const auto& c : callsOf("DrawGraphAt")) {
    EXPECT_FALSE(c.call.args[0] == 380 && c.call.args[1] == 350) << "new-best mark";
  }
}

TEST_F(CourseResultTest, NewBestMarkShowsOnceTheTotalIsCounted) {
  stageTotals[1] = 137;
  keep.insert("DrawGraphAt");
  keysDown = [](int frame) {
    return frame == 200 ? std::vector<int>{Key::Esc} : std::vector<int>{};
  };
  run(courseResultScene);
  int firstMark = 0;
  for (const auto& c : callsOf("DrawGraphAt")) {
    if (c.call.args[0] == 380 && c.call.args[1] == 350 && firstMark == 0) firstMark = c.frame;
  }
  // Rows 0..4 end on frames 33, 35, 36, 37, 38; the total row counts its one
  // step of 137 on frame 39 and shows the mark at once.
  EXPECT_EQ(firstMark, 39);
}

TEST_F(CourseResultTest, EscStillStoresTheSuccessorAfterTheSaves) {
  currentDifficulty = 5;
  stageTotals[3] = 10;
  keysDown = [](int) { return std::vector<int>{Key::Esc}; };
  run(courseResultScene);
  EXPECT_EQ(currentScene, SceneNumber::Keyword);
  uint32_t words[SaveWord::Count];
  ASSERT_TRUE(readSave(words));
  EXPECT_EQ(words[SaveWord::BestCourseTotal], 10u);
  EXPECT_EQ(words[SaveWord::UnlockFlags], 0u);  // nothing earned: FRAME 6 was open
  EXPECT_EQ(callsOf("StopMusicPlayback").size(), 1u);
}

// The new best and the unlocks of a save that cannot be opened are written
// by the next save that opens the file.
TEST_F(CourseResultTest, UnreadableSaveKeepsTheResultsForTheNextSave) {
  std::filesystem::remove(savePath());
  unlockFlags = 0;
  stageTotals[0] = 42;
  keysDown = [](int) { return std::vector<int>{Key::Esc}; };
  run(courseResultScene);
  EXPECT_EQ(bestCourseTotal, 42u);
  EXPECT_EQ(unlockFlags, 0x00100000u);  // FRAME 2 at difficulty 2
  EXPECT_FALSE(std::filesystem::exists(savePath()));  // never created
  EXPECT_EQ(currentScene, SceneNumber::Title);

  uint32_t before[SaveWord::Count] = {}, words[SaveWord::Count];
  before[SaveWord::BgmVolume] = 1234;
  ASSERT_TRUE(screentest::wordsAfterTheNextSave(savePath(), before, words));
  EXPECT_EQ(words[SaveWord::BestCourseTotal], 42u);
  EXPECT_EQ(words[SaveWord::UnlockFlags], 0x00100000u);
  EXPECT_EQ(words[SaveWord::BgmVolume], 1234u);
}

TEST_F(CourseResultTest, MusicFadesWithTheScreen) {
  bgmVolume = 10000;  // level 255, step 1
  stageTotals[0] = 1;
  tapFireFrom(40);
  run(courseResultScene);
  const auto volumes = callsOf("SetMusicVolume");
  ASSERT_EQ(volumes.size(), 34u);
  EXPECT_EQ(volumes.front().call.args[0], 254);
  EXPECT_EQ(volumes.back().call.args[0], 221);
}

}  // namespace
