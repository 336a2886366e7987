/*
 * Tests the stage background's two falling hex-cell layers and the extra stage's spiral particles
 * by calling load and drawFrame against the headless graphics layer, whose call log shows each
 * DrawGraphAt. The fixture starts headless mode with the stage pack and sets stage 1, and each
 * test loads its own background. Placement rhythm, columns, fall speeds by stage, cells leaving
 * below the screen and a full cell pool are read from the cells array and the logged draws.
 * Teardown releases every graph made along the way.
 */
#include "stage/background.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shell/shell.h"
#include "stage_test_pack.h"

using stagetest::callsOf;

namespace {

class BackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stagetest::startHeadless(3);
    stagetest::useStagePack();
    currentStage = 1;
  }
  void TearDown() override { ReleaseAllGraphs(); }

  // Cells of a kind that entered the screen in the last call.
  static int placedNow(const StageBackground& bg, int kind, int speed) {
    int n = 0;
    // A cell enters at y -60 and moves by its layer's speed in the same call, so a back cell
    // (speed 2) placed now sits at -58 and a front cell (speed 3) at -57.
    for (const HexCell& c : bg.cells) n += c.kind == kind && c.y == -60 + speed;
    return n;
  }
};

TEST_F(BackgroundTest, LayerRhythms) {
  StageBackground bg;
  bg.load();
  std::vector<int> backCalls, frontCalls;
  // Each call places at most one batch per layer: two back cells or three front cells, as the
  // counts below require.
  for (int call = 1; call <= 60; ++call) {
    bg.drawFrame(0);
    const int back = placedNow(bg, 2, 2), front = placedNow(bg, 1, 3);
    if (back) {
      EXPECT_EQ(back, 2) << call;
      backCalls.push_back(call);
    }
    if (front) {
      EXPECT_EQ(front, 3) << call;
      frontCalls.push_back(call);
    }
  }
  // Back: a pair every 9 calls, the half beat 4 calls after each.
  EXPECT_EQ(backCalls, (std::vector<int>{1, 5, 10, 14, 19, 23, 28, 32, 37, 41, 46, 50, 55, 59}));
  // Front: a row every 19 calls, the half beat 9 calls after each.
  EXPECT_EQ(frontCalls, (std::vector<int>{1, 10, 20, 29, 39, 48, 58}));
}

TEST_F(BackgroundTest, CellColumnsAndDrawing) {
  StageBackground bg;
  bg.load();
  bg.drawFrame(0);  // beat: back x = 28 k, front x = 56 k
  for (int i = 0; i < 5; ++i) {
    const HexCell& c = bg.cells[i];
    const int column = c.kind == 2 ? 28 : 56;
    EXPECT_EQ(c.x % column, 0);
    EXPECT_GE(c.x, 0);
    EXPECT_LE(c.x, c.kind == 2 ? 28 * 24 : 56 * 12);
  }
  auto draws = callsOf("DrawGraphAt");
  ASSERT_EQ(draws.size(), 5u);
  EXPECT_EQ(draws[0].args[2], bg.backImage);
  EXPECT_EQ(draws[0].blendWeight, 30);
  EXPECT_EQ(draws[2].args[2], bg.frontImage);
  EXPECT_EQ(draws[2].blendWeight, 50);
  EXPECT_EQ(draws[2].args[3], 1);
  for (int i = 0; i < 4; ++i) bg.drawFrame(0);  // half beat of the back layer
  for (const HexCell& c : bg.cells)
    if (c.kind == 2 && c.y == -58) {
      // The back half-beat pair from call 5 has fallen once, so it sits at y -58; its columns are
      // shifted by 15 from the 28-pixel grid.
      EXPECT_EQ((c.x + 15) % 28, 0);
    }
}

TEST_F(BackgroundTest, FallSpeedsAndLeavingCells) {
  for (int stage : {1, 4, 5}) {
    currentStage = stage;
    StageBackground bg;
    bg.load();
    bg.drawFrame(0);
    // On the first call cells 0 and 1 are the back pair and 2 to 4 the front row; stage 5 doubles
    // both speeds, 2 to 4 and 3 to 6.
    EXPECT_EQ(bg.cells[0].y, -60 + (stage == 5 ? 4 : 2));
    EXPECT_EQ(bg.cells[2].y, -60 + (stage == 5 ? 6 : 3));
  }
  currentStage = 1;
  StageBackground bg;
  bg.load();
  // The last of the 300 slots holds a front cell at 479: one call takes it to 482 and still draws
  // it, and the next clears it to kind 0.
  bg.cells[299] = HexCell{100, 479, 1};
  bg.frontTimer = 5;
  bg.backTimer = 3;
  headless::ClearLog();
  bg.drawFrame(0);
  EXPECT_EQ(bg.cells[299].y, 482);  // moved below the screen and still drawn
  EXPECT_EQ(callsOf("DrawGraphAt").back().args[1], 482);
  headless::ClearLog();
  bg.drawFrame(0);
  EXPECT_EQ(bg.cells[299].kind, 0);
  EXPECT_TRUE(callsOf("DrawGraphAt").empty());
}

TEST_F(BackgroundTest, FullCellPoolSkipsNewCells) {
  StageBackground bg;
  bg.load();
  // With no slot of kind 0 nothing new is placed, and every cell only falls 2 from y 0.
  for (HexCell& c : bg.cells) c = HexCell{0, 0, 2};
  bg.drawFrame(0);
  for (const HexCell& c : bg.cells) EXPECT_EQ(c.y, 2);
}

TEST_F(BackgroundTest, SpiralCirclesTheCentre) {
  ExStageBackground bg;
  bg.load();
  for (const SpiralParticle& p : bg.particles) {
    // Every particle starts between radius 20 and 170 of the spiral centre (320, 195).
    const double r = std::hypot(p.x - 320, p.y - 195);
    EXPECT_GE(r, 20 - 1e-9);
    EXPECT_LE(r, 170 + 1e-9);
  }
  const SpiralParticle before = bg.particles[0];
  headless::ClearLog();
  bg.drawFrame(0);
  const SpiralParticle& after = bg.particles[0];
  // A quarter turn clockwise from outward, plus the outward drift.
  const double t = std::atan2(before.y - 195, before.x - 320) + kHalfPi;
  EXPECT_DOUBLE_EQ(after.angle, t);
  EXPECT_DOUBLE_EQ(after.x, before.x + before.vx + 2 * std::cos(t));
  EXPECT_EQ(bg.particles[3].cell, 3);
  auto draws = callsOf("DrawGraphAt");
  // The first 50 draws are particles and the last is the overlay.
  ASSERT_EQ(draws.size(), 51u);
  EXPECT_EQ(draws[0].args[0], static_cast<int>(after.x) - 10);
  EXPECT_EQ(draws[0].blendMode, 2);
  EXPECT_EQ(draws[0].blendWeight, 150);
  EXPECT_EQ(draws[50].args[0], 47);
  EXPECT_EQ(draws[50].args[1], -78);
  EXPECT_EQ(draws[50].args[2], bg.overlayImage);
}

}  // namespace
