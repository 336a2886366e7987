/*
 * Tests the menu building blocks one frame at a time, with no scene loop, by calling update() or
 * draw() directly. MenuInput turns held keys into press reports with a 15-then-3-frame repeat, and
 * it ignores buttons held at construction. MenuCursor glides toward its target and leaves a trail.
 * HelpBar scrolls wide messages, and the backdrops drift sheets or particles. Draw checks read the
 * headless call log: a test enables logging and clears the log before the frame it inspects, then
 * filters the log by operation name.
 */
#include "screens/menu_widgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"
#include "stage/stage_test_support.h"

namespace {

using headless::SetKey;

// Widgets that load pictures need the data set; the fixture provides it.
class MenuWidgetsTest : public StageDataTest {
 protected:
  // Zeroes padCount and removes any frame hook so that nothing runs between the test's own calls.
  void SetUp() override {
    StageDataTest::SetUp();
    padCount = 0;
    headless::SetFrameHook(nullptr, nullptr);
  }
  // Returns every logged call with this op name; callers clear the log first so the result covers
  // one frame.
  static std::vector<headless::Call> draws(const char* op) {
    std::vector<headless::Call> out;
    for (const auto& c : headless::Log())
      if (c.op == op) out.push_back(c);
    return out;
  }
};

// Frames (from 0) on which upPressed reports, given per frame whether Up is held.
std::vector<int> upReports(MenuInput& input, const std::vector<bool>& held) {
  // The key is set before update() so that each frame's report reflects that frame's state.
  std::vector<int> frames;
  for (int f = 0; f < static_cast<int>(held.size()); ++f) {
    SetKey(Key::Up, held[f]);
    input.update();
    if (input.upPressed()) frames.push_back(f);
  }
  return frames;
}

TEST_F(MenuWidgetsTest, DirectionRepeatsAfter15FramesThenEvery3) {
  MenuInput input;
  // With Up held for 28 frames, reports come at 0, then at 15, then every 3 frames: 18, 21, 24,
  // 27.
  std::vector<bool> held(28, true);
  EXPECT_EQ(upReports(input, held), (std::vector<int>{0, 15, 18, 21, 24, 27}));

  // Released on frame 16 and pressed again on 17: reported at once.
  MenuInput again;
  // The release at 16 resets the repeat, so the press at 17 reports at once instead of waiting for
  // the next 3-frame step.
  std::vector<bool> script(20, true);
  script[16] = false;
  EXPECT_EQ(upReports(again, script), (std::vector<int>{0, 15, 17}));
}

TEST_F(MenuWidgetsTest, OppositeDirectionsHeldTogetherReportNeither) {
  MenuInput input;
  SetKey(Key::Up, true);
  SetKey(Key::Down, true);
  SetKey(Key::Left, true);
  SetKey(Key::Right, true);
  // 40 frames is past the 15-frame repeat delay, so a repeat would have shown had the opposite
  // keys not cancelled.
  for (int f = 0; f < 40; ++f) {
    input.update();
    EXPECT_FALSE(input.upPressed()) << f;
    EXPECT_FALSE(input.downPressed()) << f;
    EXPECT_FALSE(input.leftPressed()) << f;
    EXPECT_FALSE(input.rightPressed()) << f;
  }
  // Letting go of Down frees Up at once.
  SetKey(Key::Down, false);
  input.update();
  EXPECT_TRUE(input.upPressed());
}

TEST_F(MenuWidgetsTest, ButtonsReportOncePerPressAndIgnoreAPressHeldAtStart) {
  struct Case {
    int key;
    // A pointer to member function lets one loop cover all three buttons.
    bool (MenuInput::*query)();
  } cases[] = {{Key::C, &MenuInput::cPressed},
               {Key::X, &MenuInput::xPressed},
               {Key::Z, &MenuInput::zPressed}};
  for (const Case& c : cases) {
    SetKey(c.key, true);
    MenuInput input;  // held while the screen opens
    for (int f = 0; f < 20; ++f) {
      input.update();
      EXPECT_FALSE((input.*c.query)()) << c.key << " frame " << f;
    }
    // The release frame itself reports nothing; only a fresh press after it counts.
    SetKey(c.key, false);
    input.update();
    EXPECT_FALSE((input.*c.query)());
    SetKey(c.key, true);
    int reports = 0;
    for (int f = 0; f < 30; ++f) {
      input.update();
      // No query for the first 10 frames: the press still counts when first asked.
      if (f >= 10 && (input.*c.query)()) ++reports;
    }
    // The press is latched until first queried at frame 10, then reported once and never repeated
    // while held.
    EXPECT_EQ(reports, 1) << c.key;
    SetKey(c.key, false);
  }
}

TEST_F(MenuWidgetsTest, CursorGlidesAThirdOfTheWayAndLeavesATrail) {
  // Each update moves a third of the gap: x 28 + (18 - 28) / 3 = 24.667 and y 126 + (106 - 126) /
  // 3 = 119.333. The trail point in slot 19 stores the truncated values 24 and 119.
  MenuCursor cursor(28, 126);
  cursor.setTarget(18, 106);
  cursor.update();
  EXPECT_NEAR(cursor.x, 24.666666, 1e-5);
  EXPECT_NEAR(cursor.y, 119.333333, 1e-5);
  EXPECT_TRUE(cursor.trailUsed[19]);
  EXPECT_EQ(cursor.trailX[19], 24);
  EXPECT_EQ(cursor.trailY[19], 119);

  // Within one pixel of the target in both axes: no move, no new trail point.
  MenuCursor still(100, 100);
  // Both offsets are 0.9, under one pixel, so update() must leave the position exactly as it was.
  still.x = 100.9;
  still.y = 99.1;
  still.update();
  EXPECT_DOUBLE_EQ(still.x, 100.9);
  EXPECT_DOUBLE_EQ(still.y, 99.1);
  for (bool used : still.trailUsed) EXPECT_FALSE(used);
  still.release();
  cursor.release();
}

TEST_F(MenuWidgetsTest, CursorTrailHoldsAtMost16PointsAndFadesOut) {
  MenuCursor cursor(0, 0);
  // A 75-pixel jump takes 11 frames and leaves 11 trail points.
  cursor.setTarget(75, 0);
  int added = 0;
  for (int f = 0; f < 30; ++f) {
    // Snapshots all 20 slots so that only slots turned on by this update are counted.
    bool before[20];
    for (int i = 0; i < 20; ++i) before[i] = cursor.trailUsed[i];
    cursor.update();
    for (int i = 0; i < 20; ++i)
      if (cursor.trailUsed[i] && !before[i]) ++added;
  }
  EXPECT_EQ(added, 11);

  // Moving on every frame for a long time never shows more than 16 copies.
  int most = 0;
  for (int f = 0; f < 200; ++f) {
    // Alternating between (600, 400) and the origin keeps the cursor moving on every frame.
    cursor.setTarget(f % 2 ? 0 : 600, f % 2 ? 0 : 400);
    headless::ClearLog();
    headless::EnableLog(true);
    cursor.update();
    // The trail copies, then the cursor itself, unblended.
    const auto d = draws("DrawGraphAt");
    // Minus one removes the cursor's own draw, which comes last.
    most = std::max(most, static_cast<int>(d.size()) - 1);
    EXPECT_EQ(d.back().blendMode, 0);
  }
  // The arrays have 20 slots, yet at most 16 trail copies are ever drawn.
  EXPECT_EQ(most, 16);
  headless::EnableLog(false);
  cursor.release();
}

TEST_F(MenuWidgetsTest, HelpBarScrollsOnlyWideMessagesAndLoopsWithoutAJump) {
  HelpBar bar;
  const GraphHandle narrow = CreateBlankGraph(300, 20);
  bar.setMessage(narrow);
  for (int f = 0; f < 400; ++f) bar.draw(150);
  EXPECT_EQ(bar.scrollWidth, 0);
  EXPECT_EQ(bar.scrollOffset, 0);
  EXPECT_EQ(bar.appearTimer, 0);

  const GraphHandle wide = CreateBlankGraph(640, 20);
  bar.setMessage(wide);
  // A 640-wide message gets a scroll width of 660, 20 more than its width.
  EXPECT_EQ(bar.scrollWidth, 660);
  std::vector<int> offsets;
  // 61 still frames, 330 steps of 2 up to 660, the wrap frame, then 455 steps from -250 back to
  // 660 (-250 + 2 × 455).
  for (int f = 0; f < 61 + 330 + 1 + 455; ++f) {
    offsets.push_back(bar.scrollOffset);
    bar.draw(150);
  }
  // Offsets are recorded before each draw, so entry f is the state that the f-th draw starts from.
  for (int f = 0; f < 61; ++f) ASSERT_EQ(offsets[f], 0) << f;
  // Entry 390 is 660, and the next entry wraps to -250 rather than jumping to 0.
  for (int k = 1; k <= 330; ++k) ASSERT_EQ(offsets[60 + k], 2 * k) << k;
  EXPECT_EQ(offsets[391], -250);
  EXPECT_EQ(offsets[392], -248);
  EXPECT_EQ(offsets.back(), 660);

  // The same message again changes nothing, mid-scroll.
  const int offset = bar.scrollOffset;
  bar.setMessage(wide);
  EXPECT_EQ(bar.scrollOffset, offset);
  EXPECT_EQ(bar.appearTimer, 0);
  // Another message restarts the cycle.
  bar.setMessage(narrow);
  EXPECT_EQ(bar.scrollOffset, 0);
  EXPECT_EQ(bar.appearTimer, 60);
}

TEST_F(MenuWidgetsTest, HelpBarFadesTheMessageInThenStandsAdditive) {
  HelpBar bar;
  bar.setMessage(CreateBlankGraph(640, 20));
  headless::EnableLog(true);
  std::vector<headless::Call> first;
  for (int f = 0; f < 12; ++f) {
    headless::ClearLog();
    bar.draw(150);
    const auto d = draws("DrawGraphAt");
    ASSERT_EQ(d.size(), 19u);  // 16 tiles, the cap, the message and its second copy
    // Index 17 is the message itself, after 16 tiles and the cap.
    first.push_back(d[17]);
  }
  // Over 10 frames the message slides from x 30 to 21 with blend mode 1, its weight rising 0, 25,
  // … 225; at frame 10 it sits at x 20 in mode 2.
  for (int f = 0; f < 10; ++f) {
    EXPECT_EQ(first[f].args[0], 30 - f) << f;
    EXPECT_EQ(first[f].blendMode, 1);
    EXPECT_EQ(first[f].blendWeight, 25 * f);
  }
  EXPECT_EQ(first[10].args[0], 20);
  EXPECT_EQ(first[10].blendMode, 2);
  headless::EnableLog(false);
}

TEST_F(MenuWidgetsTest, HelpBarWithoutMessageDrawsTheStripAndLeavesAlphaOn) {
  HelpBar bar;
  headless::EnableLog(true);
  bar.draw(150);
  const auto d = draws("DrawGraphAt");
  ASSERT_EQ(d.size(), 17u);
  // The 16 tiles are placed 40 pixels apart, covering 640 pixels; the cap is drawn at y 445.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(d[i].args[0], 40 * i);
  EXPECT_EQ(d[16].args[1], 445);
  headless::ClearLog();
  // A draw after draw() still uses blend mode 1 at weight 150, the value passed to draw(), so the
  // bar leaves that state set.
  DrawGraphAt(0, 0, bar.capImage, 0);
  ASSERT_FALSE(headless::Log().empty());
  EXPECT_EQ(headless::Log().back().blendMode, 1);
  EXPECT_EQ(headless::Log().back().blendWeight, 150);
  headless::EnableLog(false);
}

TEST_F(MenuWidgetsTest, MenuBackdropSheetsDriftAndComeBackAtRandomPlaces) {
  MenuBackdrop backdrop;
  backdrop.load();
  headless::EnableLog(true);
  std::vector<int> first, second;
  for (int f = 0; f < 620; ++f) {
    headless::ClearLog();
    backdrop.drawFrame(0);
    const auto d = draws("DrawGraphAt");
    ASSERT_EQ(d.size(), 3u);
    first.push_back(static_cast<int>(d[0].args[0]));
    second.push_back(static_cast<int>(d[1].args[0]));
    EXPECT_EQ(d[1].blendMode, 2);
    EXPECT_EQ(d[1].blendWeight, 150);
    EXPECT_EQ(d[2].blendMode, 0);
  }
  // -330, -325, ..., 800 (227 frames), then somewhere from -380 to -330.
  for (int f = 0; f < 227; ++f) ASSERT_EQ(first[f], -330 + 5 * f);
  EXPECT_GE(first[227], -380);
  EXPECT_LE(first[227], -330);
  // 800, 798, ..., -400 (601 frames), then somewhere from 650 to 750.
  for (int f = 0; f < 601; ++f) ASSERT_EQ(second[f], 800 - 2 * f);
  EXPECT_GE(second[601], 650);
  EXPECT_LE(second[601], 750);
  headless::EnableLog(false);
}

TEST_F(MenuWidgetsTest, TunnelStartsOneParticlePerFrameAimedAtTheCentre) {
  TunnelBackdrop tunnel;
  tunnel.load();
  headless::EnableLog(true);
  tunnel.drawFrame(255);
  std::vector<double> randomArgs;
  for (const auto& c : headless::Log())
    if (c.op == "GetRandom") randomArgs.push_back(c.args[0]);
  // Exactly three random draws, with those arguments, start one particle.
  EXPECT_EQ(randomArgs, (std::vector<double>{100, 360, 3}));
  const TunnelParticle& p = tunnel.particles[0];
  // A cell of 1 to 4 marks a slot in use, and 0 a free one; slot 1 still being free shows that
  // only one particle started.
  ASSERT_GE(p.cell, 1);
  ASSERT_LE(p.cell, 4);
  EXPECT_EQ(tunnel.particles[1].cell, 0);
  // Velocity after one frame points at the centre; the top of the cell along it.
  const double dx = 320.0 - p.x, dy = 240.0 - p.y;
  const double d = std::sqrt(dx * dx + dy * dy);
  // After one frame the speed is 30 × 16 / 17 ≈ 28.24, along the unit vector toward (320, 240).
  EXPECT_NEAR(p.vx, dx / d * 30.0 * 16.0 / 17.0, 1e-3);
  EXPECT_NEAR(p.vy, dy / d * 30.0 * 16.0 / 17.0, 1e-3);
  // atan2(vx, -vy) is zero for motion straight up the screen.
  EXPECT_NEAR(p.angle, std::atan2(p.vx, -p.vy), 1e-5);
  EXPECT_GT(d, 370.0);
  EXPECT_LT(d, 500.0);

  // The particle reaches the centre box and is freed.
  bool freed = false;
  // Runs at most 200 frames so that a particle that never arrives fails the test instead of
  // hanging.
  for (int f = 0; f < 200 && !freed; ++f) {
    headless::ClearLog();
    tunnel.drawFrame(255);
    freed = tunnel.particles[0].cell == 0;
  }
  EXPECT_TRUE(freed);
  headless::EnableLog(false);
}

TEST_F(MenuWidgetsTest, TunnelWithAFullPoolStartsNoneAndLevelZeroDrawsBlack) {
  TunnelBackdrop tunnel;
  tunnel.load();
  // All 100 slots are taken by particles on a circle of radius 300 around (320, 240), so no start
  // is possible and no GetRandom may appear.
  for (int i = 0; i < 100; ++i) {
    TunnelParticle& p = tunnel.particles[i];
    p = TunnelParticle{};
    const double a = i * 0.0628;
    p.x = static_cast<float>(320 + 300 * std::cos(a));
    p.y = static_cast<float>(240 + 300 * std::sin(a));
    p.cell = 1 + i % 4;
  }
  headless::EnableLog(true);
  // 256 has the same low 8 bits as 0.
  for (int level : {0, 256}) {
    headless::ClearLog();
    tunnel.drawFrame(level);
    int drawn = 0;
    for (const auto& c : headless::Log()) {
      EXPECT_NE(c.op, "GetRandom");
      if (c.op != "DrawGraphRotated") continue;
      ++drawn;
      EXPECT_EQ(c.bright[0], 0);
      // Full size at 240 pixels from the centre.
      EXPECT_NEAR(c.args[2], 300.0 / 240.0, 1e-3);
    }
    EXPECT_EQ(drawn, 100);
  }
  headless::EnableLog(false);
}

}  // namespace
