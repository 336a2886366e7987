/*
 * Checks the HUD drawing routines against the headless graphics layer, which logs every draw call
 * with its arguments, blend mode and blend weight. The fixture creates blank images for the score,
 * combo and small digit fonts and the player face, then clears the log so each test sees only its
 * own calls. Tests call one routine, pull its calls with callsOf, and check positions, which image
 * cell was drawn, and weights. The bonus tests add the stage pack and step the message list and
 * queue frame by frame to check their timing.
 */
#include "stage/hud.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "stage/stage_state.h"
#include "stage_test_pack.h"

using stagetest::callsOf;

namespace {

class HudTest : public ::testing::Test {
 protected:
  // Score and combo fonts get 10 cells each. The small font gets 13 cells, and cellOf is searched
  // over all 13 for it.
  void SetUp() override {
    stagetest::startHeadless();
    for (int i = 0; i < 10; ++i) {
      scoreDigitImages[i] = CreateBlankGraph(15, 17);
      comboDigitImages[i] = CreateBlankGraph(25, 35);
    }
    for (int i = 0; i < 13; ++i) smallDigitImages[i] = CreateBlankGraph(12, 15);
    playerFaceImage = CreateBlankGraph(50, 40);
    headless::ClearLog();
  }
  void TearDown() override { ReleaseAllGraphs(); }

  // The log stores a handle as a double, so it is cast back and matched against the created
  // handles. The result is the digit cell, or -1 when the handle is from another image.
  static int cellOf(const int* images, int count, double handle) {
    for (int i = 0; i < count; ++i)
      if (images[i] == static_cast<int>(handle)) return i;
    return -1;
  }
};

// Digits come least significant first, each 11 pixels left of the one before. For example, 1000
// draws 0, 0, 0, 1 at x 608, 597, 586 and 575. Zero and negative values both draw a single "0".
TEST_F(HudTest, DrawNumberPlacesDigitsRightToLeft) {
  struct Case {
    int64_t value;
    const char* digitsRightToLeft;
  } cases[] = {{0, "0"},
               {7, "7"},
               {1000, "0001"},
               {4294967295LL, "5927694924"},
               {1874919424, "4249194781"},  // a 32-bit digit count never ends here
               {123456789012LL, "210987654321"},
               {-42, "0"}};
  for (const Case& c : cases) {
    headless::ClearLog();
    // Font 1 draws with the score digit images at a fixed size.
    drawNumber(c.value, 1, 608, 447, 11);
    const auto draws = callsOf("DrawGraphAt");
    const std::string expected = c.digitsRightToLeft;
    ASSERT_EQ(draws.size(), expected.size()) << c.value;
    for (size_t j = 0; j < draws.size(); ++j) {
      EXPECT_EQ(draws[j].args[0], 608 - 11.0 * j) << c.value;
      EXPECT_EQ(draws[j].args[1], 447);
      EXPECT_EQ(cellOf(scoreDigitImages, 10, draws[j].args[2]), expected[j] - '0') << c.value;
      EXPECT_EQ(draws[j].args[3], 1);  // transparent
    }
  }
}

// Font 2 uses the small digits with plain draws, and "35" puts its 5 at x 100 and its 3 at 90.
// Fonts 5 and 0 use the combo digits drawn rotated.
TEST_F(HudTest, DrawNumberFonts) {
  drawNumber(35, 2, 100, 50, 10);
  auto small = callsOf("DrawGraphAt");
  ASSERT_EQ(small.size(), 2u);
  EXPECT_EQ(cellOf(smallDigitImages, 13, small[0].args[2]), 5);
  EXPECT_EQ(small[1].args[0], 90);

  headless::ClearLog();
  comboAlpha = 10;
  comboZoom = 2.0;
  // The first digit lands at x + 5 = 305 and the next one 25 to its left at 280, both at y + 15 =
  // 135.
  drawNumber(35, 5, 300, 120, 25);  // steady: centred, full weight, pop-in untouched
  auto steady = callsOf("DrawGraphRotated");
  ASSERT_EQ(steady.size(), 2u);
  EXPECT_EQ(steady[0].args[0], 305);
  EXPECT_EQ(steady[1].args[0], 280);
  EXPECT_EQ(steady[1].args[1], 135);
  EXPECT_EQ(steady[1].args[2], 1.0);
  EXPECT_EQ(steady[1].blendMode, 1);
  EXPECT_EQ(steady[1].blendWeight, 255);
  EXPECT_EQ(cellOf(comboDigitImages, 10, steady[1].args[4]), 3);
  EXPECT_EQ(comboAlpha, 10);
  EXPECT_EQ(comboZoom, 2.0);
  // A plain draw right after drawNumber shows that it sets the blend mode back to 0.
  DrawGraphAt(0, 0, scoreDigitImages[0], 1);  // the blend mode is back to none
  EXPECT_EQ(callsOf("DrawGraphAt").back().blendMode, 0);

  // Pop-in right after a hit: it advances once per digit drawn.
  headless::ClearLog();
  // The weight rises by 7 and the zoom falls by 0.15 before each digit: 57, 64, 71 and 2.85, 2.70,
  // 2.55. Digit spacing scales with the zoom, so the third digit sits at 565 - 2 × 22 × 2.55.
  comboAlpha = 50;
  comboZoom = 3.0;
  drawNumber(123, 0, 560, 120, 22);
  auto pop = callsOf("DrawGraphRotated");
  ASSERT_EQ(pop.size(), 3u);
  EXPECT_EQ(pop[0].blendWeight, 57);
  EXPECT_DOUBLE_EQ(pop[0].args[2], 2.85);
  EXPECT_EQ(pop[0].args[0], 565);
  EXPECT_EQ(pop[2].blendWeight, 71);
  EXPECT_DOUBLE_EQ(pop[2].args[2], 2.55);
  EXPECT_EQ(pop[2].args[0], static_cast<int>(560 + 5 - 2 * 22 * 2.55));
  EXPECT_EQ(cellOf(comboDigitImages, 10, pop[2].args[4]), 1);
}

// Lines of a bar by their starting y.
int linesAt(double y) {
  // The HP bar's lines start at y 445 and the energy bar's at y 455.
  int n = 0;
  for (const auto& c : callsOf("DrawLineSegment"))
    if (c.args[1] == y) ++n;
  return n;
}

// Each entry is 0.15 × maximum HP or 1.5 × maximum energy. For style 0 with frame 3, the maximums
// are 1300 HP and 70 energy, giving 195 and 105 lines.
TEST_F(HudTest, PlayerHudBarLengthsFollowTheMaximums) {
  // Maximum hit points and energy of every style and frame pairing, with the
  // lines of each bar (0.15 lines per hit point, 1.5 per unit of energy).
  const double styleHp[3] = {1000, 1500, 800}, styleEnergy[3] = {100, 150, 80};
  // The first three frames leave both maximums as the style gives them.
  const double frameHp[8] = {0, 0, 0, 300, -300, -500, 1000, 500};
  const double frameEnergy[8] = {0, 0, 0, -30, 30, -50, 0, 50};
  const int hpLines[3][8] = {{150, 150, 150, 195, 105, 75, 300, 225},
                             {225, 225, 225, 270, 180, 150, 375, 300},
                             {120, 120, 120, 165, 75, 45, 270, 195}};
  const int energyLines[3][8] = {{150, 150, 150, 105, 195, 75, 150, 225},
                                 {225, 225, 225, 180, 270, 150, 225, 300},
                                 {120, 120, 120, 75, 165, 45, 120, 195}};
  for (int style = 0; style < 3; ++style) {
    for (int frame = 0; frame < 8; ++frame) {
      playerMaxHp = styleHp[style] + frameHp[frame];
      playerMaxEnergy = styleEnergy[style] + frameEnergy[frame];
      playerHp = playerMaxHp;
      playerEnergy = playerMaxEnergy;
      headless::ClearLog();
      drawPlayerHud();
      EXPECT_EQ(linesAt(445), hpLines[style][frame]) << style << "/" << frame;
      EXPECT_EQ(linesAt(455), energyLines[style][frame]) << style << "/" << frame;
      // Full bars: every line shimmers.
      for (const auto& c : callsOf("DrawLineSegment")) EXPECT_EQ(c.blendWeight, 150);
    }
  }
}

// At 500 of 1000 HP the 150-line bar splits into 75 lines at weight 150 and 75 grey lines at
// weight 50.
TEST_F(HudTest, PlayerHudClampsAndSplitsBars) {
  playerMaxHp = 1000;
  playerMaxEnergy = 100;
  playerHp = 500;
  playerEnergy = 130;  // raised past the maximum by hits this frame
  drawPlayerHud();
  // drawPlayerHud writes the clamped value back into playerEnergy, not only into what it draws.
  EXPECT_EQ(playerEnergy, 100);
  int shimmering = 0, grey = 0;
  for (const auto& c : callsOf("DrawLineSegment")) {
    if (c.args[1] != 445) continue;
    (c.blendWeight == 150 ? shimmering : grey) += 1;
    if (c.blendWeight == 50) {
      EXPECT_EQ(c.args[4], ScreenColorFromRgb(100, 100, 100));
    }
  }
  EXPECT_EQ(shimmering, 75);
  EXPECT_EQ(grey, 75);
  auto lines = callsOf("DrawLineSegment");
  // Bar lines slant, going from (70, 445) to (63, 452).
  EXPECT_EQ(lines[0].args[0], 70);
  EXPECT_EQ(lines[0].args[2], 63);
  EXPECT_EQ(lines[0].args[3], 452);

  // Below 1.0 counts as nothing: no shimmering line at all.
  playerHp = 0.6;
  playerEnergy = 0.9;
  headless::ClearLog();
  drawPlayerHud();
  EXPECT_EQ(playerHp, 0.0);
  EXPECT_EQ(playerEnergy, 0.0);
  for (const auto& c : callsOf("DrawLineSegment")) EXPECT_EQ(c.blendWeight, 50);
}

// drawHudCornerLines draws 12 lines. The first starts at (640, 444) and ends at x 492, and the
// last is drawn faint at weight 50.
TEST_F(HudTest, CornerLineEnds) {
  drawHudCornerLines();
  auto lines = callsOf("DrawLineSegment");
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0].args[0], 640);
  EXPECT_EQ(lines[0].args[1], 444);
  EXPECT_EQ(lines[0].args[2], 492);
  EXPECT_EQ(lines[11].args[1], 466);
  EXPECT_EQ(lines[11].args[2], 451);
  EXPECT_EQ(lines[11].blendWeight, 50);
}

// A gauge of 150 lines splits into 112 charged lines at weight 100 and 38 grey ones.
TEST_F(HudTest, GaugeSplitsChargedAndGrey) {
  drawSubWeaponGauge(15, 60, 0);
  int charged = 0, grey = 0;
  for (const auto& c : callsOf("DrawLineSegment")) (c.blendWeight == 100 ? charged : grey)++;
  EXPECT_EQ(charged, 112);
  EXPECT_EQ(grey, 38);
  headless::ClearLog();
  drawSubWeaponGauge(0, 0, 0);  // no plug-in: no gauge
  EXPECT_TRUE(callsOf("DrawLineSegment").empty());
}

// Of 130 lines, the first 100 are the fill and the remaining 30 are grey at RGB 200.
TEST_F(HudTest, BossBarHasFillThenGrey) {
  drawBossBar(100, 130.0, 0);
  auto lines = callsOf("DrawLineSegment");
  ASSERT_EQ(lines.size(), 130u);
  EXPECT_EQ(lines[99].args[0], 169);
  EXPECT_EQ(lines[100].args[0], 174);  // the grey part starts higher and further right
  EXPECT_EQ(lines[100].args[1], 4);
  EXPECT_EQ(lines[100].args[4], ScreenColorFromRgb(200, 200, 200));
}

class BonusTest : public HudTest {
 protected:
  // The stage pack is loaded after the HUD images, before any bonus message object is built.
  void SetUp() override {
    HudTest::SetUp();
    stagetest::useStagePack();
  }
};

// The kind-2 message takes row 0 and draws strips[1] at y 170. Each loop step counts draws, so the
// log holds only the most recent one.
TEST_F(BonusTest, RowSlidesInDriftsAndFades) {
  BonusMessageList list;
  list.add(2, 150);
  list.add(3, 0);  // a value of 0 is never shown
  EXPECT_EQ(list.rowKinds[1], 0);
  struct Step {
    int frame;
    double x;
    int weight;
  } steps[] = {{1, 630, 255}, {12, 520, 255}, {13, 510, 255}, {110, 510, 255},
               {111, 511, 245}, {135, 535, 5}};
  int frame = 0;
  for (const Step& s : steps) {
    while (frame < s.frame) {
      headless::ClearLog();
      list.draw();
      ++frame;
    }
    auto strip = callsOf("DrawGraphAt");
    ASSERT_FALSE(strip.empty()) << s.frame;
    EXPECT_EQ(strip[0].args[0], s.x) << s.frame;
    EXPECT_EQ(strip[0].args[1], 170);
    EXPECT_EQ(strip[0].args[2], list.strips[1]);
    EXPECT_EQ(strip[0].blendWeight, s.weight) << s.frame;
    // The value's digits run right to left from x + 116 with a spacing of 10, so the last draw is
    // the third digit at x + 96.
    EXPECT_EQ(strip.back().args[0], s.x + 116 - 10 * 2);  // "150": three small digits
  }
  EXPECT_EQ(list.rowKinds[0], 0);  // freed at 135, after its last draw
  headless::ClearLog();
  list.draw();
  EXPECT_TRUE(callsOf("DrawGraphAt").empty());
}

// The list has 7 rows. The eighth add finds no free row and its value 17 is stored nowhere.
TEST_F(BonusTest, FullListDropsMessages) {
  BonusMessageList list;
  for (int i = 0; i < 8; ++i) list.add(1, 10 + i);
  EXPECT_EQ(list.rowValues[6], 16u);
  for (int r = 0; r < 7; ++r) EXPECT_NE(list.rowValues[r], 17u);
}

// pump hands one queued message to a row on the first call and then every 21 calls. Rows fill in
// queue order.
TEST_F(BonusTest, QueueHandsOnEvery21Frames) {
  QueuedBonusMessages q;
  const uint8_t kinds[6] = {1, 2, 3, 5, 6, 7};
  for (int i = 0; i < 6; ++i) q.enqueue(kinds[i], 100 * (i + 1));
  std::vector<int> shownAt;
  for (int frame = 0; frame < 130; ++frame) {
    q.pump();
    int rows = 0;
    for (int r = 0; r < 7; ++r) rows += q.rowKinds[r] != 0;
    if (rows > static_cast<int>(shownAt.size())) shownAt.push_back(frame);
  }
  EXPECT_EQ(shownAt, (std::vector<int>{0, 21, 42, 63, 84, 105}));
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(q.rowKinds[i], kinds[i]);
    EXPECT_EQ(q.rowValues[i], 100u * (i + 1));
  }
}

// The queue holds 10 messages, so the eleventh enqueue is lost. Ten hand-ons of 21 pumps each
// empty it.
TEST_F(BonusTest, EleventhQueuedMessageIsLost) {
  QueuedBonusMessages q;
  for (int i = 0; i < 11; ++i) q.enqueue(1, 10 * (i + 1));
  EXPECT_EQ(q.pending, 10);
  EXPECT_EQ(q.queueValues[9], 100u);
  for (int frame = 0; frame < 21 * 10; ++frame) q.pump();
  EXPECT_EQ(q.pending, 0);
  EXPECT_EQ(q.queueKinds[0], 0);
}

}  // namespace
