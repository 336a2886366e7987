#include <gtest/gtest.h>

#include "platform/platform.h"
#include "screens/rank_icon.h"

namespace {

class RankIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable(1, 0);
    ASSERT_EQ(InitLibrary(), 0);
    headless::EnableLog(true);
  }
  void TearDown() override {
    headless::EnableLog(false);
    EndLibrary();
  }
  // Half-width of the quad drawn by the last call.
  static int lastHalfWidth() {
    const auto& log = headless::Log();
    const auto& c = log.back();
    EXPECT_EQ(c.op, "DrawGraphQuad");
    return static_cast<int>(c.args[2] - c.args[0]) / 2;
  }
};

TEST_F(RankIconTest, TurnsOncePerCycleOf294Calls) {
  int phase = 0;
  int firstTurn = 0, lastTurn = 0, mirrored = 0;
  for (int call = 1; call <= 294; ++call) {
    headless::ClearLog();
    drawRankIcon(100, 50, 3, &phase);
    const int w = lastHalfWidth();
    if (w != 10) {
      if (firstTurn == 0) firstTurn = call;
      lastTurn = call;
    }
    if (w < 0) ++mirrored;
  }
  EXPECT_EQ(phase, 0);  // back at the start on call 294
  EXPECT_EQ(firstTurn, 234);
  EXPECT_LE(lastTurn, 293);
  EXPECT_GT(mirrored, 0);  // the back side shows mirrored
}

TEST_F(RankIconTest, QuadIsCentredTwentyPixelsHigh) {
  int phase = 1400 - 6 + 90;  // the edge-on moment: half-width 0
  drawRankIcon(200, 120, 3, &phase);
  const auto& c = headless::Log().back();
  ASSERT_EQ(c.args.size(), 10u);
  EXPECT_EQ(c.args[0], c.args[2]);  // zero width
  EXPECT_EQ(c.args[0], 200);
  EXPECT_EQ(c.args[1], 110);
  EXPECT_EQ(c.args[5], 130);
  EXPECT_EQ(c.args[9], 0);  // not transparent
}

TEST_F(RankIconTest, HalfWidthFollowsTheGamesShortenedPi) {
  // The game's pi is a hair short, so cos 300 degrees comes out just below
  // 0.5: the icon is 8 pixels wide there, not 10; 60 degrees keeps 10.
  struct Case {
    int degrees, halfWidth;
  };
  for (const Case& c : {Case{60, 5}, Case{180, -10}, Case{300, 4}}) {
    int phase = kRankIconTurnStart + c.degrees - 6;
    headless::ClearLog();
    drawRankIcon(0, 0, 3, &phase);
    EXPECT_EQ(lastHalfWidth(), c.halfWidth) << c.degrees;
  }
}

TEST_F(RankIconTest, NegativePhaseDelaysTheTurn) {
  int phase = -300;
  for (int i = 0; i < 50; ++i) drawRankIcon(0, 0, 3, &phase);
  EXPECT_EQ(phase, 0);
  EXPECT_EQ(lastHalfWidth(), 10);
}

}  // namespace
