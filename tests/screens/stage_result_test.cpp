/*
 * Tests stage result settling and the stage result screen through global game state.
 * settleStageResult turns the globals that setStage fills into a StageResultFigures of bonuses,
 * total and rank. It also writes the course slots, achievement flags, bests and packed grades.
 * Each settle test first calls clearRecords, so a record from an earlier case can neither raise
 * nor hide a result. The scene tests run stageResultScene headless, driving C and closing the
 * window from the fixture's onFrame callback, then check the successor scene, music fade, save
 * words and drawn pixels.
 */
#include "screens/stage_result.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "screens/screen_fixture.h"
#include "shell/save_file.h"
#include "shell/shell.h"
#include "stage/stage_state.h"

namespace {

// What a stage leaves behind for its result; the defaults earn no bonus at all.
struct Cleared {
  int32_t stage = 1, difficulty = 2;
  // With hp 400 of 1000 the player is under half, so the defaults earn no life bonus.
  double maxHp = 1000.0, hp = 400.0;
  int32_t fired = 0, missed = 0, clearTime = 1000;
  uint32_t maxCombo = 0;
  int32_t bonusCount = 0;
  uint32_t bestSingleBonus = 0;
  // 1000 guards is far over the limit of 25 checked below, so the defaults earn no guard bonus.
  int32_t guards = 1000;
  uint32_t score = 0;
};

// Zeroes every record that settleStageResult reads or raises, so a best left by an earlier case
// cannot mask what the current one writes.
void clearRecords() {
  for (auto& t : stageTotals) t = 0;
  for (auto& r : stageRanks) r = 0;
  courseMaxCombo = 0;
  noDamageAchieved = noGuardAchieved = sharpshooterAchieved = 0;
  bestMaxCombo = bestBonus = bestHitRate = bestScore = bestStageTotal = 0;
  bestGradesLow = bestGradesHigh = 0;
}

// Copies a Cleared into the globals that the settle code and the screen read; it runs after
// clearRecords and before settleStageResult or stageResultScene.
void setStage(const Cleared& c) {
  currentStage = c.stage;
  currentDifficulty = c.difficulty;
  playerMaxHp = c.maxHp;
  playerHp = c.hp;
  shotsFired = c.fired;
  missedShots = c.missed;
  clearTimeSeconds = c.clearTime;
  resultMaxCombo = c.maxCombo;
  comboBonusCount = c.bonusCount;
  resultBestBonus = c.bestSingleBonus;
  guardUses = c.guards;
  score = c.score;
}

struct BonusCase {
  const char* name;
  std::function<void(Cleared&)> change;
  // Member pointer to the one StageResultFigures field the case checks, read at the check as
  // f.*bonus.
  int32_t StageResultFigures::*bonus;
  int32_t expected;
};

TEST(StageResultFigures, BonusesAtTheirEdges) {
  using F = StageResultFigures;
  // Each case moves one default to an edge. At difficulty 2, half hp gives 1000 and 777 hp gives
  // 1554, twice the hp with no cut to tens, while 21 bonuses give 670, cut to tens.
  const BonusCase cases[] = {
      {"hp exactly half keeps the life bonus", [](Cleared& c) { c.hp = 500.0; }, &F::lifeBonus,
       1000},
      {"hp just under half", [](Cleared& c) { c.hp = 499.9; }, &F::lifeBonus, 0},
      {"full hp adds 2000 x l", [](Cleared& c) { c.hp = 1000.0; }, &F::lifeBonus, 6000},
      {"life bonus is not cut to tens", [](Cleared& c) { c.hp = 777.0; }, &F::lifeBonus, 1554},
      {"time at its limit", [](Cleared& c) { c.clearTime = 60; }, &F::timeBonus, 1200},
      {"time one second over", [](Cleared& c) { c.clearTime = 61; }, &F::timeBonus, 0},
      {"combo 29", [](Cleared& c) { c.maxCombo = 29; }, &F::comboBonus, 0},
      {"combo 30", [](Cleared& c) { c.maxCombo = 30; }, &F::comboBonus, 120},
      {"combo past 20 x l + 80 adds 1000 x l", [](Cleared& c) { c.maxCombo = 121; },
       &F::comboBonus, 2480},
      {"bonus count 19", [](Cleared& c) { c.bonusCount = 19; }, &F::bonusCountBonus, 0},
      {"bonus count 21 is cut to tens", [](Cleared& c) { c.bonusCount = 21; },
       &F::bonusCountBonus, 670},
      {"hit rate 69", [](Cleared& c) { c.fired = 100, c.missed = 31; }, &F::hitRateBonus, 0},
      {"hit rate 70 at l 3",
       [](Cleared& c) { c.fired = 100, c.missed = 30, c.difficulty = 3; }, &F::hitRateBonus,
       2520},
      {"hit rate 100 at l 6 is the cap",
       [](Cleared& c) { c.fired = 50, c.stage = 6, c.difficulty = 6; }, &F::hitRateBonus, 20400},
      {"no shot fired", [](Cleared& c) { c.missed = 3; }, &F::hitRateBonus, 0},
      {"no guard adds 1000 x l", [](Cleared& c) { c.guards = 0; }, &F::guardBonus, 3400},
      {"guards at the limit", [](Cleared& c) { c.guards = 25; }, &F::guardBonus, 400},
      {"guards over the limit", [](Cleared& c) { c.guards = 26; }, &F::guardBonus, 0},
  };
  for (const BonusCase& bc : cases) {
    SCOPED_TRACE(bc.name);
    clearRecords();
    Cleared c;
    bc.change(c);
    setStage(c);
    const StageResultFigures f = settleStageResult();
    EXPECT_EQ(f.*bc.bonus, bc.expected);
    // Summing all six bonuses proves the change earned nothing elsewhere; the defaults earn zero,
    // so the sum must equal the one expected bonus.
    const uint32_t sum = f.lifeBonus + f.timeBonus + f.comboBonus + f.bonusCountBonus +
                         f.hitRateBonus + f.guardBonus;
    EXPECT_EQ(sum, static_cast<uint32_t>(bc.expected)) << "only this bonus is earned";
    // The total is the stage score plus the bonuses, with no other term.
    EXPECT_EQ(f.total, c.score + sum);
  }
}

TEST(StageResultFigures, RankThresholdsAreStrict) {
  struct Case { uint32_t total; int32_t difficulty; uint8_t rank; };
  // Rank 0 is best and 5 worst, and a total must be strictly above a threshold: at difficulty 2,
  // 45001 gives rank 0 and 45000 gives rank 1. The 4000000000 case checks that a total near the
  // top of uint32_t still ranks 0.
  const Case cases[] = {{45001, 2, 0}, {45000, 2, 1}, {36001, 2, 1}, {36000, 2, 2},
                        {27000, 2, 3}, {18000, 2, 4}, {9001, 2, 4},  {9000, 2, 5},
                        {0, 2, 5},     {60001, 5, 0}, {48000, 5, 2}, {65001, 6, 0},
                        {13000, 6, 5}, {4000000000u, 3, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(stageRankFor(c.total, c.difficulty), c.rank)
        << "total " << c.total << " at l " << c.difficulty;
  }
}

TEST(StageResultFigures, SettlesCourseRecordsFlagsAndBests) {
  clearRecords();
  bestScore = 999999;  // a better score from before stays
  Cleared c;
  // Full hp, no guard, and 90 of 100 shots hit each meet one achievement, so all three flags rise.
  c.stage = 3, c.difficulty = 4, c.hp = 1000.0, c.guards = 0, c.fired = 100, c.missed = 10;
  c.maxCombo = 55, c.bestSingleBonus = 1234, c.score = 30000;
  setStage(c);
  const StageResultFigures f = settleStageResult();
  EXPECT_EQ(stageHitRate, 90u);
  // Stage 3 fills course slot 2, since stages count from 1 and slots from 0.
  EXPECT_EQ(stageTotals[2], f.total);
  EXPECT_EQ(stageRanks[2], f.rank);
  EXPECT_EQ(stageTotals[0] + stageTotals[1] + stageTotals[3] + stageTotals[4], 0u);
  EXPECT_EQ(noDamageAchieved, 1);
  EXPECT_EQ(noGuardAchieved, 1);
  EXPECT_EQ(sharpshooterAchieved, 1);
  EXPECT_EQ(courseMaxCombo, 55u);
  EXPECT_EQ(bestMaxCombo, 55u);
  EXPECT_EQ(bestBonus, 1234u);
  EXPECT_EQ(bestHitRate, 90u);
  EXPECT_EQ(bestScore, 999999u);
  EXPECT_EQ(bestStageTotal, f.total);
  // The stored grade is 6 minus the rank, so a higher grade is better.
  EXPECT_EQ(storedGrade(3, 4), 6u - f.rank);

  // A worse stage lowers nothing and raises no flag that was clear.
  noDamageAchieved = noGuardAchieved = sharpshooterAchieved = 0;
  // The defaults with score 0 give a total of 0 and so rank 5.
  Cleared worse;
  worse.stage = 3, worse.difficulty = 4;
  setStage(worse);
  settleStageResult();
  EXPECT_EQ(noDamageAchieved + noGuardAchieved + sharpshooterAchieved, 0);
  EXPECT_EQ(bestMaxCombo, 55u);
  EXPECT_EQ(bestHitRate, 90u);
  EXPECT_EQ(bestStageTotal, f.total);
  EXPECT_EQ(storedGrade(3, 4), 6u - f.rank);
  EXPECT_EQ(stageRanks[2], 5);  // the course keeps the last clear
}

TEST(StageResultFigures, HitRatePastAHundredIsCappedInTheRecords) {
  clearRecords();
  Cleared c;
  c.fired = 10, c.missed = 20;  // more misses than shots: the rate wraps
  setStage(c);
  const StageResultFigures f = settleStageResult();
  EXPECT_EQ(f.hitRateBonus, 0);
  // The recorded rate is held at 100 even though the bonus stays zero.
  EXPECT_EQ(stageHitRate, 100u);
  EXPECT_EQ(bestHitRate, 100u);
}

TEST(StageResultFigures, ExtraStageGradeKeepsTheBestAndHasNoCourseSlot) {
  clearRecords();
  // Bits 30 and 31 of each word are cleared, so the later checks compare only the fields the extra
  // stage must leave alone.
  bestGradesLow = 0x12345678u & ~(3u << 30);
  bestGradesHigh = 0x0ABCDEF0u & ~(3u << 30);
  const uint32_t lowOthers = bestGradesLow, highOthers = bestGradesHigh;
  // 9 is no rank the settle code writes, so any write to a course slot would show.
  for (uint8_t& r : stageRanks) r = 9;
  Cleared c;
  c.stage = 6, c.difficulty = 6;
  // Totals for ranks 3, 1 and 4 at difficulty 6.
  for (uint32_t total : {26001u, 52001u, 13001u}) {
    c.score = total;
    setStage(c);
    settleStageResult();
  }
  // Ranks 3, 1 and 4 give grades 3, 5 and 2, and the best of them, 5, is kept.
  EXPECT_EQ(storedGrade(6, 6), 5u);
  // The extra stage's grade is split over the top two bits of both words, and for grade 5 each
  // half holds 1.
  EXPECT_EQ(bestGradesLow >> 30, 1u);
  EXPECT_EQ(bestGradesHigh >> 30, 1u);
  EXPECT_EQ(bestGradesLow & ~(3u << 30), lowOthers);
  EXPECT_EQ(bestGradesHigh & ~(3u << 30), highOthers);
  // The five course slots are untouched by the extra stage.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(stageTotals[i], 0u);
    EXPECT_EQ(stageRanks[i], 9);
  }
}

TEST(StageResultFigures, GradeFieldsOfEachDifficulty) {
  struct Case { int32_t stage, difficulty; uint32_t* word; int shift; };
  // Each course grade is a three-bit field. Difficulties 2 and 3 fill bits 0 to 29 of
  // bestGradesLow, and 4 and 5 those of bestGradesHigh. Stage s sits 3 × (s − 1) past its
  // difficulty's base; stage 4 at difficulty 5 is at 15 + 9 = 24.
  const Case cases[] = {{1, 2, &bestGradesLow, 0},   {5, 2, &bestGradesLow, 12},
                        {1, 3, &bestGradesLow, 15},  {5, 3, &bestGradesLow, 27},
                        {2, 4, &bestGradesHigh, 3},  {4, 5, &bestGradesHigh, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " l " << c.difficulty);
    bestGradesLow = bestGradesHigh = 0;
    raiseGrade(c.stage, c.difficulty, 4);
    EXPECT_EQ(*c.word, 4u << c.shift);
    // Setting one field touches no bit of any other field in either word.
    EXPECT_EQ(bestGradesLow | bestGradesHigh, 4u << c.shift);
    raiseGrade(c.stage, c.difficulty, 2);  // worse: kept at 4
    EXPECT_EQ(storedGrade(c.stage, c.difficulty), 4u);
    raiseGrade(c.stage, c.difficulty, 6);
    EXPECT_EQ(storedGrade(c.stage, c.difficulty), 6u);
  }
  // A field already better than this clear is kept, every bit of it.
  bestGradesLow = bestGradesHigh = 0xFFFFFFFFu;
  clearRecords();
  // Every grade field in bestGradesLow holds 7, the most three bits can hold.
  bestGradesLow = 0xFFFFFFFFu;
  Cleared c;
  c.stage = 2, c.difficulty = 3, c.score = 50001;  // rank 0, grade 6 < 7 stored
  setStage(c);
  settleStageResult();
  EXPECT_EQ(bestGradesLow, 0xFFFFFFFFu);
  // The score record still rises when the grade does not.
  EXPECT_EQ(bestScore, 50001u);
}

// ---- the screen ---------------------------------------------------------------------

class StageResultSceneTest : public screentest::ResultScreenTest {
 protected:
  // Runs the screen, tapping C (five frames down, five up) every ten frames
  // from frame tapsFrom on, and at the single frames in extraTaps. Returns
  // the frames presented.
  int run(int tapsFrom, std::vector<int> extraTaps = {}) {
    const int base = headless::PresentCount();
    // Captures by value so the tap plan outlives run's locals; closing at frame 6000 bounds a
    // screen that never leaves.
    onFrame = [=](int presents) {
      const int frame = presents - base;
      // With tapsFrom 200, C is down on frames 200 to 204, then 210 to 214, and so on.
      bool down = frame >= tapsFrom && (frame - tapsFrom) % 10 < 5;
      for (int t : extraTaps) down = down || frame == t;
      headless::SetKey(Key::C, down);
      if (frame > 6000) headless::RequestClose();
    };
    stageResultScene();
    finishLog();
    return headless::PresentCount() - base;
  }
  void setUpStage(int32_t stage, int32_t difficulty) {
    clearRecords();
    Cleared c;
    // hp 800 of 1000, a 90% hit rate, 50 s, combo 40, 25 bonuses and 3 guards earn several bonuses
    // at once on a score of 23456.
    c.stage = stage, c.difficulty = difficulty, c.hp = 800.0, c.fired = 200, c.missed = 20;
    c.clearTime = 50, c.maxCombo = 40, c.bonusCount = 25, c.guards = 3, c.score = 23456;
    setStage(c);
  }
};

TEST_F(StageResultSceneTest, EachStageLeadsToItsSuccessor) {
  struct Case {
    int32_t stage, difficulty, scene, nextStage;
    bool musicFades;
  };
  // Stages 2 and 4 go on to the next stage. Stage 5 goes to the course result with the stage
  // number unchanged, and stage 6 goes to the title.
  const Case cases[] = {{2, 3, SceneNumber::Stage, 3, true},
                        {4, 2, SceneNumber::Stage, 5, true},
                        {5, 4, SceneNumber::CourseResult, 5, false},
                        {6, 6, SceneNumber::Title, 6, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage);
    setUpStage(c.stage, c.difficulty);
    // Set first, so the check afterwards shows whether the screen stored a successor.
    currentScene = SceneNumber::StageResult;
    volumes.clear();
    musicStops = 0;
    run(0);
    EXPECT_EQ(currentScene, c.scene);
    EXPECT_EQ(currentStage, c.nextStage);
    EXPECT_EQ(quitRequested, 0);
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.front(), 255);
    if (c.musicFades) {
      // Lowered by 255 / 31 = 8 a frame until below 10, then stopped.
      ASSERT_GE(volumes.size(), 2u);
      EXPECT_EQ(volumes[1], 247);
      // 255 − 31 × 8 = 7 is the first volume below 10, after which the music stops.
      EXPECT_EQ(volumes.back(), 7);
      EXPECT_EQ(musicStops, 1);
    } else {
      // The course result plays on with this music at full volume.
      EXPECT_EQ(volumes.size(), 1u);
      EXPECT_EQ(musicStops, 0);
    }
  }
}

TEST_F(StageResultSceneTest, SavesRecordsGradesAndPluginsBeforeTheFirstFrame) {
  // These words are the screen's to leave alone, and the file must still hold them after it saves.
  writeSave({{SaveWord::DifficultySetting, 4},
             {SaveWord::UnlockFlags, 0x01000000u},
             {SaveWord::BestCourseTotal, 777},
             {SaveWord::BgmVolume, 5000}});
  setUpStage(3, 5);
  pluginLevels[1] = 3;
  pluginUseCounts[1] = 77;
  unlockFlags = 0x0FFFFFFFu;  // not the screen's to save
  uint32_t words[SaveWord::Count] = {};
  onFrame = [&](int presents) {
    // By the first present, the save must already hold the new records.
    if (presents == 0) {
      ASSERT_TRUE(readSave(words));
      headless::RequestClose();
    }
  };
  stageResultScene();
  EXPECT_EQ(words[SaveWord::BestMaxCombo], 40u);
  EXPECT_EQ(words[SaveWord::BestHitRate], 90u);
  EXPECT_EQ(words[SaveWord::BestScore], 23456u);
  EXPECT_EQ(words[SaveWord::BestStageTotal], stageTotals[2]);
  EXPECT_EQ(words[SaveWord::BestGradesHigh], bestGradesHigh);
  EXPECT_NE(bestGradesHigh, 0u);
  EXPECT_EQ(words[SaveWord::PluginLevels + 1], 3u);
  EXPECT_EQ(words[SaveWord::PluginUseCounts + 1], 77u);
  EXPECT_EQ(words[SaveWord::DifficultySetting], 4u);
  EXPECT_EQ(words[SaveWord::UnlockFlags], 0x01000000u);
  EXPECT_EQ(words[SaveWord::BestCourseTotal], 777u);
  EXPECT_EQ(words[SaveWord::BgmVolume], 5000u);
  // Closed by the window: no successor stored, the music stopped.
  EXPECT_EQ(currentScene, SceneNumber::Stage);
  EXPECT_EQ(currentStage, 3);
  // Reset so later tests start with no plugin level or use count.
  pluginLevels[1] = 0;
  pluginUseCounts[1] = 0;
}

// Records that could not be saved are written by the next save that opens
// the file.
TEST_F(StageResultSceneTest, WithoutASaveFileTheRecordsWaitForTheNextSave) {
  // The screen runs with no save file present.
  std::remove(savePath().c_str());
  setUpStage(1, 2);
  run(0);
  EXPECT_EQ(currentScene, SceneNumber::Stage);
  EXPECT_EQ(currentStage, 2);
  EXPECT_EQ(bestScore, 23456u);
  EXPECT_EQ(std::fopen(savePath().c_str(), "rb"), nullptr) << "no save.dat made";

  const uint32_t zeros[SaveWord::Count] = {};
  uint32_t words[SaveWord::Count];
  // A later save from all-zero words must carry the records the screen kept in memory.
  ASSERT_TRUE(screentest::wordsAfterTheNextSave(savePath(), zeros, words));
  EXPECT_EQ(words[SaveWord::BestScore], 23456u);
  EXPECT_EQ(words[SaveWord::BestGradesLow], bestGradesLow);
  EXPECT_NE(bestGradesLow, 0u);
}

TEST_F(StageResultSceneTest, FireCountsOnlyOnceTheRowsAreInPlace) {
  // The score counts up by 23 a frame: about 1000 frames unless skipped.
  setUpStage(1, 2);
  // Taps from frame 200 cut the count-up short. Extra taps at 20, 60 and 100 come before the rows
  // are in place and must change nothing, while one at 150 skips sooner.
  const int plain = run(200);
  setUpStage(1, 2);
  const int earlyTaps = run(200, {20, 60, 100});  // row 7 is in place from frame 101
  setUpStage(1, 2);
  const int skipEarlier = run(200, {150});
  EXPECT_EQ(earlyTaps, plain);
  EXPECT_LT(skipEarlier, plain);
  // A full count at 23 a frame would take about 23456 / 23 ≈ 1020 frames, so taps must end the run
  // well before that.
  EXPECT_LT(plain, 600);
}

TEST_F(StageResultSceneTest, HeldFireFromTheStageWaitsForARelease) {
  setUpStage(1, 2);
  score = 0;  // the count-up is over in the first frame
  const int base = headless::PresentCount();
  int sceneAtFrame300 = -1;
  onFrame = [&](int presents) {
    // C stays held from the stage's end until frame 299, then is released for good.
    headless::SetKey(Key::C, presents - base < 300);
    if (presents - base == 300) sceneAtFrame300 = currentScene;
    if (presents - base > 2000) headless::RequestClose();
  };
  currentScene = SceneNumber::StageResult;
  stageResultScene();
  // The count-up ended at once, yet a press held since the stage does not advance the screen.
  EXPECT_EQ(sceneAtFrame300, SceneNumber::StageResult);
  EXPECT_EQ(currentScene, SceneNumber::StageResult) << "no second press came";
}

TEST_F(StageResultSceneTest, DarkensTheStagesLastFrameBehindTheRows) {
  // A white last frame, as the stage scene would leave it.
  resultBackgroundImage = CreateBlankGraph(640, 480);
  DrawRectangle(0, 0, 640, 480, ScreenColorFromRgb(255, 255, 255), 1);
  CopyScreenToGraph(0, 0, 640, 480, resultBackgroundImage, 0);
  ClearScreen();
  setUpStage(1, 2);
  std::vector<uint32_t> corner;  // a spot no row reaches, after each frame
  const int base = headless::PresentCount();
  onFrame = [&](int presents) {
    const int frame = presents - base;
    // One sample is taken per presented frame, with index 0 being frame 1.
    if (frame > 0 && static_cast<int>(corner.size()) < frame) {
      corner.push_back(headless::Pixel(630, 470));
    }
    if (frame >= 45) headless::RequestClose();
  };
  stageResultScene();
  // Released and zeroed so later tests draw over no leftover background.
  ReleaseGraph(resultBackgroundImage);
  resultBackgroundImage = 0;
  ASSERT_GE(corner.size(), 40u);
  // The white background dims by 4 a frame. It reaches 99 at frame 39 (255 − 39 × 4) and holds
  // there.
  EXPECT_EQ(corner[0], 0xFBFBFBu);   // 251 in the first frame
  EXPECT_EQ(corner[1], 0xF7F7F7u);
  EXPECT_EQ(corner[38], 0x636363u);  // 99 from the 39th frame on
  EXPECT_EQ(corner[39], 0x636363u);
}

}  // namespace
