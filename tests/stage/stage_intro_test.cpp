/*
 * Tests runStageIntro, the loop that plays the stage introduction before control passes to play.
 * The fixture starts the headless library with a small picture pack. It fills the player gauges,
 * creates blank name, meter and needle images, and passes counting Background and Boss subclasses
 * so each test can count their calls. Each test then reads the logged draw calls to check
 * positions, brightness, frame counts and image release. It also exercises the early exits through
 * Esc, quitRequested and a zero fullCooldown, and checks the scale and weight table of
 * stageIntroBanner directly.
 */
#include "stage/stage_intro.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/shell.h"
#include "stage/background.h"
#include "stage/boss.h"
#include "stage/enemy_shots.h"
#include "stage/stage_state.h"
#include "stage_test_pack.h"

using stagetest::callsOf;

namespace {

// load does nothing, so the background needs no pack images; each drawFrame call adds one to
// frames.
struct CountingBackground : Background {
  void load() override {}
  void drawFrame(int32_t) override { ++frames; }
  int frames = 0;
};

// update and draw are counted apart, so a test can show the boss is drawn every frame yet never
// updated.
struct CountingBoss : Boss {
  void load(int8_t*, int32_t*) override {}
  void update() override { ++updates; }
  void draw() override { ++draws; }
  int updates = 0, draws = 0;
};

// A free function with a global counter is installed as shipMoveRoutine, so the test can count how
// often the introduction moves the ship.
int shipMoves = 0;
void countShipMove() { ++shipMoves; }

class StageIntroTest : public ::testing::Test {
 protected:
  // startHeadless must come first because CreateBlankGraph needs the library running. ClearLog at
  // the end drops the calls made while building the images, so the log holds only the run.
  void SetUp() override {
    stagetest::startHeadless(5);
    stagetest::useStagePack();
    for (EnemyShot& s : enemyShots) s = EnemyShot{};
    currentStage = 2;
    quitRequested = 0;
    shipMoveRoutine = countShipMove;
    shipMoves = 0;
    // Full hit points and energy let the gauge be checked as drawn full, at 150 lines per frame.
    playerMaxHp = playerHp = 1000;
    playerMaxEnergy = playerEnergy = 100;
    tensionNeedleAngle = 250.0f;
    for (int i = 0; i < 6; ++i) names[i] = CreateBlankGraph(106, 25);
    meter = CreateBlankGraph(100, 100);
    needle = CreateBlankGraph(10, 60);
    headless::ClearLog();
  }
  void TearDown() override {
    headless::SetFrameHook(nullptr, nullptr);
    headless::ReleaseAllKeys();
    ReleaseAllGraphs();
  }

  // presentsBefore is taken here so each test counts only the presents made by this call.
  bool run(int32_t fullCooldown = 27) {
    presentsBefore = headless::PresentCount();
    return runStageIntro(&playState, &fade, &shimmer, names, &background, fullCooldown, &boss,
                         meter, needle);
  }

  int8_t playState = kStageIntroduction;
  int32_t fade = 0, shimmer = 0;
  int names[6] = {};
  int meter = 0, needle = 0;
  int presentsBefore = 0;
  CountingBackground background;
  CountingBoss boss;
};

TEST_F(StageIntroTest, RunsItsTimelineAndHandsOverToPlay) {
  EXPECT_TRUE(run());
  EXPECT_EQ(playState, kStagePlaying);
  EXPECT_EQ(headless::PresentCount() - presentsBefore, 200);
  EXPECT_EQ(background.frames, 400);  // 200 silent frames first
  EXPECT_EQ(boss.draws, 200);
  EXPECT_EQ(boss.updates, 0);  // the boss does not move or attack
  EXPECT_EQ(shipMoves, 200);   // the ship moves
  EXPECT_EQ(fade, 0);

  // The banner for stage 2 is centred on x 140, the stage name on x 350.
  int vs = 0, name = 0;
  int bars[2] = {0, 0};
  std::vector<double> barAx;
  for (const auto& c : callsOf("DrawGraphRotated")) {
    if (c.args[1] != 220) continue;
    if (c.args[0] == 140) vs = static_cast<int>(c.args[4]);
    if (c.args[0] == 350) name = static_cast<int>(c.args[4]);
  }
  int bossBarLines = 0, gaugeLines = 0, plates = 0;
  for (const auto& c : callsOf("DrawGraphAt")) {
    if (c.args[1] == 200) {
      bars[0] = static_cast<int>(c.args[2]);
      barAx.push_back(c.args[0]);
    }
    if (c.args[1] == 230) bars[1] = static_cast<int>(c.args[2]);
    if (c.args[0] == 0 && c.args[1] == -3) {  // the boss-name plate of stage 2
      ++plates;
      EXPECT_EQ(c.args[2], names[1]);
      EXPECT_EQ(c.args[3], 1);  // transparent here
    }
  }
  for (const auto& c : callsOf("DrawLineSegment")) {
    bossBarLines += c.args[1] == 8;
    gaugeLines += c.args[1] == 465;
  }
  EXPECT_EQ(plates, 200);
  ASSERT_EQ(barAx.size(), 200u);
  // From -485 to 10 is 495 pixels over 33 frames. The last expected value, 10 - 35 - 460, is also
  // -485, so the bar ends where it began.
  EXPECT_EQ(barAx[0], -485);
  EXPECT_EQ(barAx[33], 10);  // slid in from the left edge
  EXPECT_EQ(barAx[199], 10 - 35 - 23 * 20);
  // Summed over 200 frames this is 39800 lines.
  EXPECT_EQ(bossBarLines, 2 * (199 * 200 / 2));  // 0, 2, ..., 398 lines
  EXPECT_EQ(gaugeLines, 150 * 200);              // the gauge shown full

  // Its four images are released when it hands over.
  int w = 0, h = 0;
  for (int image : {vs, name, bars[0], bars[1]}) {
    EXPECT_NE(image, 0);
    // A result of -1 shows the handle no longer holds an image.
    EXPECT_EQ(GetGraphDimensions(image, &w, &h), -1);
  }
  // The banner is drawn in a brightness rising by 2 per frame from black.
  std::vector<int> bannerBrightness;
  for (const auto& c : callsOf("DrawGraphRotated"))
    if (c.args[0] == 350) bannerBrightness.push_back(c.bright[0]);
  ASSERT_EQ(bannerBrightness.size(), 200u);
  // Rising by 2 from 2, frame 126 gives 2 + 252 = 254. Frame 127 would give 256, which is held at
  // 255.
  EXPECT_EQ(bannerBrightness[0], 2);
  EXPECT_EQ(bannerBrightness[126], 254);
  EXPECT_EQ(bannerBrightness[127], 255);
  EXPECT_EQ(bannerBrightness[199], 255);
}

TEST_F(StageIntroTest, EscLeavesThePlayStateAtThree) {
  headless::SetFrameHook(
      [](int presents, void*) {
        if (presents >= 50) headless::SetKey(Key::Esc, true);
      },
      nullptr);
  EXPECT_FALSE(run());
  EXPECT_EQ(playState, kStageIntroduction);
  EXPECT_LT(headless::PresentCount() - presentsBefore, 200);
}

// With the flag already set, the run returns false before presenting a single frame.
TEST_F(StageIntroTest, QuitRequestLeavesThePlayStateAtThree) {
  quitRequested = 1;
  EXPECT_FALSE(run());
  EXPECT_EQ(playState, kStageIntroduction);
  EXPECT_EQ(headless::PresentCount() - presentsBefore, 0);
  quitRequested = 0;
}

// The hook stops the run after three presents, enough to see whether any gauge line at y 465
// appears when fullCooldown is 0.
TEST_F(StageIntroTest, NoGaugeWithoutPlugin) {
  quitRequested = 0;
  headless::SetFrameHook([](int presents, void*) {
    if (presents >= 3) quitRequested = 1;
  }, nullptr);
  run(0);
  for (const auto& c : callsOf("DrawLineSegment")) EXPECT_NE(c.args[1], 465);
  quitRequested = 0;
}

TEST_F(StageIntroTest, BannerPlaceByStage) {
  // "VS" is centred on its own x per stage; the stage name always on x 350.
  const int bannerX[6] = {200, 140, 230, 120, 200, 150};
  // The hook lambda captures nothing, since SetFrameHook takes a plain function and a user
  // pointer. The start count must therefore live in a static.
  static int firstPresent = 0;
  headless::SetFrameHook([](int presents, void*) {
    if (presents > firstPresent) quitRequested = 1;  // one frame each
  }, nullptr);
  for (int stage = 1; stage <= 6; ++stage) {
    currentStage = stage;
    quitRequested = 0;
    firstPresent = headless::PresentCount();
    headless::ClearLog();
    run();
    std::vector<double> xs;
    for (const auto& c : callsOf("DrawGraphRotated"))
      if (c.args[1] == 220) xs.push_back(c.args[0]);
    // Each stage gives exactly two banner draws at y 220: the VS image at that stage's x, then the
    // name at 350.
    EXPECT_EQ(xs, (std::vector<double>{static_cast<double>(bannerX[stage - 1]), 350.0}))
        << stage;
  }
  quitRequested = 0;
}

// The rows fit these rules. Scale falls 0.1 per frame from 4.0 to 1.0 at k 30 while weight rises 8
// per frame, then is held at 255. After k 180, scale grows by 0.1 and weight is 250 - 25 * (k -
// 180), reaching -225 at k 199.
TEST(StageIntroBanner, ScaleAndWeightByFrame) {
  struct Case {
    int k;
    double scale;
    int weight;
  } cases[] = {{0, 4.0, 0},     {1, 3.9, 8},      {29, 1.1, 232},  {30, 1.0, 255},
               {180, 1.0, 255}, {181, 1.1, 225},  {189, 1.9, 25},  {190, 2.0, 0},
               {199, 2.9, -225}};
  for (const Case& c : cases) {
    double scale = 0;
    int32_t weight = 0;
    stageIntroBanner(c.k, &scale, &weight);
    EXPECT_NEAR(scale, c.scale, 1e-9) << c.k;
    EXPECT_EQ(weight, c.weight) << c.k;
  }
}

}  // namespace
