#include "stage/stage_display.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/platform.h"
#include "stage/hud.h"
#include "stage/stage_state.h"
#include "stage/subweapon.h"
#include "stage_test_support.h"

namespace {

// The multiplier after the given number of play frames without guarding, as
// the stage adds it up in single precision.
float multiplierAfter(int frames) {
  float m = 1.0f;
  for (int i = 0; i < frames; ++i) m += 0.002f;
  return m;
}

struct Award {
  uint8_t kind;
  uint32_t value;
};

struct ComboCase {
  const char* name;
  uint32_t hits;
  float multiplier;
  uint8_t noDamage, noGuard;
  std::vector<Award> awards;
};

class ComboStepTest : public StageDataTest {
 protected:
  void SetUp() override {
    StageDataTest::SetUp();
    resetStageState();
  }
};

TEST_F(ComboStepTest, BonusesAtTheEndOfACombo) {
  const ComboCase cases[] = {
      {"10 hits clean", 10, 1.0f, 1, 1, {{1, 10}, {2, 150}, {3, 50}}},
      {"9 hits", 9, 1.0f, 1, 1, {}},
      {"100 hits at 2.0, hurt and guarded", 100, 2.0f, 0, 0,
       {{1, 2000}, {5, 400}, {6, 1000}, {7, 2000}}},
      {"25 hits at 1.76", 25, 1.76f, 1, 1, {{1, 110}, {2, 300}, {3, 100}, {5, 350}}},
      // 0.1 in single precision makes kind 1 1809.99996, so 1800, not 1810.
      {"67 hits on play frame 1516", 67, multiplierAfter(1516), 1, 1,
       {{1, 1800}, {2, 2050}, {3, 920}, {5, 800}, {6, 2010}}},
  };
  for (const ComboCase& c : cases) {
    SCOPED_TRACE(c.name);
    resetStageState();
    QueuedBonusMessages messages;
    score = 1000;
    scoreMultiplier = c.multiplier;
    comboCount = c.hits;
    comboNoDamage = c.noDamage;
    comboNoGuard = c.noGuard;
    comboTimer = 1;

    runComboStep(messages);

    uint32_t total = 0, best = 0;
    ASSERT_EQ(messages.pending, c.awards.size());
    for (size_t i = 0; i < c.awards.size(); ++i) {
      EXPECT_EQ(messages.queueKinds[i], c.awards[i].kind) << i;
      EXPECT_EQ(messages.queueValues[i], c.awards[i].value) << i;
      total += c.awards[i].value;
      best = std::max(best, c.awards[i].value);
    }
    EXPECT_EQ(score, 1000 + total);
    EXPECT_EQ(comboBonusCount, static_cast<int32_t>(c.awards.size()));
    EXPECT_EQ(stageBestBonus, best);
    EXPECT_EQ(resultBestBonus, best);
    if (!c.awards.empty()) {
      EXPECT_EQ(lastComboBonus, c.awards[0].value);
    }
    EXPECT_EQ(stageMaxCombo, c.hits);
    EXPECT_EQ(resultMaxCombo, c.hits);
    // The combo is over: count and flags back to their start.
    EXPECT_EQ(comboCount, 0u);
    EXPECT_EQ(comboNoDamage, 1);
    EXPECT_EQ(comboNoGuard, 1);
  }
}

TEST_F(ComboStepTest, TimerCountsDownAndMaxComboNeedsTwoHits) {
  QueuedBonusMessages messages;
  // After the reset the timer cannot run out before a hit: flags stay as they are.
  comboNoDamage = 0;
  runComboStep(messages);
  EXPECT_EQ(comboNoDamage, 0);

  comboCount = 1;
  comboTimer = 3;
  runComboStep(messages);
  EXPECT_EQ(comboTimer, 2u);
  EXPECT_EQ(stageMaxCombo, 0u);  // a single hit is no combo
  comboCount = 2;
  runComboStep(messages);
  EXPECT_EQ(stageMaxCombo, 2u);
  runComboStep(messages);  // the timer reaches 0 and the combo ends
  EXPECT_EQ(comboCount, 0u);
  EXPECT_EQ(comboNoDamage, 1);
  // Between combos the timer stays at 0 and the flags are set back every frame.
  comboNoGuard = 0;
  runComboStep(messages);
  EXPECT_EQ(comboTimer, 0u);
  EXPECT_EQ(comboNoGuard, 1);
  EXPECT_EQ(resultMaxCombo, 2u);
}

class PlayDisplayTest : public StageDataTest {
 protected:
  void SetUp() override {
    StageDataTest::SetUp();
    resetStageState();
    display.comboBackImage = CreateBlankGraph(100, 40);
    for (int& h : display.bossNameImages) h = CreateBlankGraph(106, 25);
    messages = std::make_unique<QueuedBonusMessages>();  // loads its strips
  }
  void TearDown() override {
    messages.reset();
    StageDataTest::TearDown();
  }
  // One frame of the display's part of the stage loop.
  void frame() {
    runComboStep(*messages);
    drawStageDisplay(display, plugin, *messages);
  }
  int backingDraws() {
    int n = 0;
    for (const auto& call : headless::Log()) {
      if (call.op == "DrawGraphAt" && call.args.size() >= 3 &&
          call.args[2] == display.comboBackImage) {
        ++n;
      }
    }
    return n;
  }

  StageDisplay display;
  EmptyPlugin plugin;
  std::unique_ptr<QueuedBonusMessages> messages;
};

TEST_F(PlayDisplayTest, ComboCounterShowsFromTheThirdHitThenSlidesOut) {
  headless::EnableLog(true);
  comboDisplayState = 1;
  comboCount = 2;
  comboTimer = 30;
  headless::ClearLog();
  frame();
  EXPECT_EQ(backingDraws(), 0);
  EXPECT_EQ(comboDisplayX, 580);
  // A two-hit combo that ends is never shown: no slide either.
  comboTimer = 2;
  frame();
  frame();
  EXPECT_EQ(backingDraws(), 0);
  EXPECT_EQ(comboDisplayState, 1);

  comboTimer = 30;

  comboCount = 3;
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(comboDisplayX, 511);  // 5 pixels per frame, stopping at 511
  headless::ClearLog();
  frame();
  EXPECT_EQ(backingDraws(), 1);

  // The frame with one frame left switches to sliding out at once.
  while (comboTimer > 2) frame();
  frame();
  EXPECT_EQ(comboDisplayState, 2);
  EXPECT_EQ(comboDisplayX, 508);
  EXPECT_EQ(display.comboSnapshot, 3);

  int left = 1, right = 0;
  while (comboDisplayState == 2) {
    frame();
    if (comboDisplayState == 2) ++left;
  }
  ++right;
  while (comboDisplayState == 3) {
    frame();
    ++right;
  }
  EXPECT_EQ(left, 8);    // 511 - 3 x 8 = 487 is left of 490
  EXPECT_EQ(right, 16);  // 487 + 10 x 16 = 647 is past 640
  EXPECT_EQ(comboDisplayState, 0);
  EXPECT_EQ(comboDisplayX, 640);
}

TEST_F(PlayDisplayTest, BossBarGreyPartWaitsForTheComboToEnd) {
  bossHp = bossMaxHp / 2;  // 200 pixels of 400
  comboCount = 5;
  comboTimer = 100;
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(display.bossBarGrey, 400.0);
  EXPECT_EQ(display.bossBarTarget, 400.0);

  comboTimer = 1;  // ends this frame
  frame();
  EXPECT_EQ(display.bossBarTarget, 200.0);
  EXPECT_EQ(display.bossBarGrey, 400.0);
  for (int i = 0; i < 150; ++i) frame();
  EXPECT_EQ(display.bossBarGrey, 250.0);
  for (int i = 0; i < 100; ++i) frame();
  EXPECT_EQ(display.bossBarGrey, 200.0);
}

TEST_F(PlayDisplayTest, ShownScoreEasesAndSnaps) {
  score = 1000;
  display.shownScore = 990.0;
  frame();
  EXPECT_DOUBLE_EQ(display.shownScore, 991.0);
  frame();
  EXPECT_DOUBLE_EQ(display.shownScore, 991.9);
  int frames = 2;
  while (display.shownScore != 1000.0 && frames < 100) {
    EXPECT_LT(display.shownScore, 999.0);
    frame();
    ++frames;
  }
  EXPECT_EQ(display.shownScore, 1000.0);
}

TEST_F(PlayDisplayTest, BossNamePlateIsOpaqueAndOnlyForStages1To6) {
  headless::EnableLog(true);
  for (int stage : {1, 6, 7}) {
    SCOPED_TRACE(stage);
    currentStage = stage;
    headless::ClearLog();
    frame();
    int plates = 0;
    for (const auto& call : headless::Log()) {
      if (call.op != "DrawGraphAt" || call.args.size() < 4) continue;
      for (int i = 0; i < 6; ++i) {
        if (call.args[2] != display.bossNameImages[i]) continue;
        EXPECT_EQ(i, stage - 1);
        EXPECT_EQ(call.args[0], 0);
        EXPECT_EQ(call.args[1], -3);
        EXPECT_EQ(call.args[3], 0);
        ++plates;
      }
    }
    EXPECT_EQ(plates, stage <= 6 ? 1 : 0);
  }
}

}  // namespace
