#include "screens/records.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/platform.h"
#include "screens/screen_fixture.h"
#include "shell/shell.h"

namespace {

// Grade field of stage s (1..5) at difficulty d (2..5) in its word.
uint32_t field(int stage, int difficulty, uint32_t grade) {
  return grade << (difficulty % 2 == 0 ? 3 * stage - 3 : 3 * stage + 12);
}

TEST(GradeGrid, ColumnsAndRowsFollowTheClears) {
  struct Case {
    const char* what;
    uint32_t low, high;
    int columns, rows;
  };
  const Case cases[] = {
      {"nothing cleared", 0, 0, 0, 0},
      {"stages 1-3 at difficulty 2",
       field(1, 2, 6) | field(2, 2, 3) | field(3, 2, 1), 0, 2, 3},
      {"stage 1 at difficulty 3 only", field(1, 3, 2), 0, 2, 1},
      {"stage 5 at difficulty 3", field(1, 2, 1) | field(5, 3, 4), 0, 3, 5},
      {"stage 5 at difficulty 4", field(5, 3, 4), field(5, 4, 1), 4, 5},
      {"difficulty 4 alone adds no row", 0, field(3, 4, 6), 0, 0},
      {"only the extra stage", 0xC0000000u, 0x40000000u, 0, 0},
  };
  for (const Case& c : cases) {
    const GradeGrid g = GradeGrid::fromSaved(c.low, c.high);
    EXPECT_EQ(g.columnCount, c.columns) << c.what;
    EXPECT_EQ(g.rowCount, c.rows) << c.what;
  }
}

TEST(GradeGrid, ReadsEveryFieldAndRejectsImpossibleGrades) {
  const GradeGrid g = GradeGrid::fromSaved(field(2, 2, 5) | field(4, 3, 7) | 0x40000000u,
                                           field(1, 4, 3) | field(5, 5, 6) | 0x40000000u);
  EXPECT_EQ(g.grade[1][0], 5);
  EXPECT_EQ(g.grade[3][1], 0);  // 7 is no grade any clear writes
  EXPECT_EQ(g.grade[0][2], 3);
  EXPECT_EQ(g.grade[4][3], 6);
  EXPECT_EQ(g.extraGrade, 5);  // 4 x 1 + 1
  EXPECT_EQ(GradeGrid::fromSaved(0xC0000000u, 0xC0000000u).extraGrade, 0);  // 15
  EXPECT_EQ(GradeGrid::fromSaved(0x40000000u, 0x80000000u).extraGrade, 6);
}

class RecordsTest : public screentest::SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    bestMaxCombo = bestBonus = bestHitRate = bestScore = bestStageTotal = bestCourseTotal = 0;
    bestGradesLow = bestGradesHigh = 0;
    currentScene = SceneNumber::Records;
    padCount = 0;
  }
  // Frame on which the icon centred at (x, y) first turns (a quad narrower
  // than 20 pixels); 0 when it never does.
  int firstTurn(int x, int y) const {
    for (const auto& c : callsOf("DrawGraphQuad")) {
      const auto& a = c.call.args;
      if ((a[0] + a[2]) / 2 == x && a[1] == y - 10 && a[2] - a[0] != 20) return c.frame;
    }
    return 0;
  }
  static std::function<std::vector<int>(int)> script(std::map<int, std::vector<int>> byFrame,
                                                    int escFrame) {
    return [byFrame, escFrame](int frame) {
      if (frame >= escFrame) return std::vector<int>{Key::Esc};
      auto it = byFrame.find(frame);
      return it == byFrame.end() ? std::vector<int>{} : it->second;
    };
  }
};

TEST_F(RecordsTest, ColumnsStartTurningFiftyFramesApart) {
  // Stage 1 at all four difficulties (stage 5 of difficulties 3 and 4 opens them),
  // and the extra stage.
  bestGradesLow = field(1, 2, 6) | field(1, 3, 5) | field(5, 3, 1) | 0x40000000u;
  bestGradesHigh = field(1, 4, 4) | field(5, 4, 1) | field(1, 5, 3);
  keysDown = script({}, 500);
  run(recordsScene);
  EXPECT_EQ(firstTurn(190, 260), 234);
  EXPECT_EQ(firstTurn(280, 260), 284);
  EXPECT_EQ(firstTurn(370, 260), 334);
  EXPECT_EQ(firstTurn(460, 260), 384);
  EXPECT_EQ(firstTurn(550, 460), 434);  // extra stage
  EXPECT_EQ(currentScene, SceneNumber::Records);  // Esc leaves no successor
}

TEST_F(RecordsTest, CursorStepsOncePerPressAndFireTurnsItsIcon) {
  // Every field of difficulties 2 to 5 at the top grade: a full 4 x 5 grid.
  bestGradesLow = bestGradesHigh = 0x36DB6DB6u;
  std::map<int, std::vector<int>> keys;
  for (int f = 40; f < 50; ++f) keys[f] = {Key::Right};  // held: one step, column 1
  keys[60] = keys[70] = keys[80] = {Key::Right};          // stops at column 3
  keys[90] = {Key::Left};                                 // column 2
  keys[99] = {Key::Right};                                // column 3 ...
  keys[100] = {Key::Right, Key::Down};                    // ... Down held with it: nothing
  keys[105] = {Key::Left};                                // column 2
  keys[110] = {Key::Down};                                // row 1
  for (int f = 120; f < 150; ++f) keys[f] = {Key::C};
  keysDown = script(keys, 150);
  run(recordsScene);
  // Only the icon under the cursor turns, at once; the others rest until
  // their cycles come round (frame 234 at the earliest).
  EXPECT_EQ(firstTurn(370, 300), 120);
  int otherTurns = 0;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 5; ++r) {
      if (!(c == 2 && r == 1)) otherTurns += firstTurn(190 + 90 * c, 260 + 40 * r) != 0;
    }
  }
  EXPECT_EQ(otherTurns, 0);
}

TEST_F(RecordsTest, FireHeldKeepsTheIconTurning) {
  bestGradesLow = field(1, 2, 6);
  std::map<int, std::vector<int>> keys;
  for (int f = 40; f < 200; ++f) keys[f] = {Key::C};
  keysDown = script(keys, 300);
  run(recordsScene);
  int narrowFrames = 0, lastNarrow = 0;
  for (const auto& c : callsOf("DrawGraphQuad")) {
    if (c.call.args[2] - c.call.args[0] != 20) {
      ++narrowFrames;
      lastNarrow = c.frame;
    }
  }
  // Turning from frame 40 through the hold; released at 200 it finishes its
  // turn (a turn is 60 frames) and rests until the next cycle at frame 294+.
  EXPECT_GT(narrowFrames, 150);
  EXPECT_LT(lastNarrow, 260);
}

TEST_F(RecordsTest, XPlaysCancelAndFadesToTheTitle) {
  bestHitRate = 250;
  keysDown = script({{50, {Key::X}}}, 1000);
  const int frames = run(recordsScene);
  EXPECT_EQ(currentScene, SceneNumber::Title);
  EXPECT_EQ(frames, 50 + 34);
  const auto plays = callsOf("PlaySoundHandle");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_GT(plays[0].call.args[0], 0);  // the cancel sound of the list's third line
  EXPECT_EQ(plays[0].frame, 50);
  EXPECT_EQ(bestHitRate, 100u);  // lowered in memory only
  EXPECT_TRUE(callsOf("DrawGraphQuad").empty());  // nothing cleared: no grid
}

TEST_F(RecordsTest, XBeforeTheFadeInEndsIsIgnored) {
  keysDown = script({{20, {Key::X}}, {40, {Key::X}}}, 1000);
  const int frames = run(recordsScene);
  EXPECT_EQ(frames, 40 + 34);
}

TEST_F(RecordsTest, MissingSoundListFadesOutInSilence) {
  std::filesystem::remove("sound");
  keysDown = script({{40, {Key::X}}}, 1000);
  run(recordsScene);
  EXPECT_EQ(currentScene, SceneNumber::Title);
  const auto plays = callsOf("PlaySoundHandle");
  for (const auto& p : plays) EXPECT_LE(p.call.args[0], 0);
}

}  // namespace
