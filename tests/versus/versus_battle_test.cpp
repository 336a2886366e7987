#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"
#include "stage/effects.h"
#include "stage/stage_state.h"
#include "stage/stage_test_support.h"
#include "versus/versus_battle.h"

namespace {

namespace K = VersusBulletKind;
constexpr int kKeyK = 37;

class VersusBattleTest : public StageDataTest {
 protected:
  void SetUp() override {
    StageDataTest::SetUp();
    versusMusicChoice = 1;
    padCount = 0;
    for (int& m : padButtonMasks) m = 0;
  }

  // A battle already in the fight, with the log on.
  VersusBattle& fight(bool cpu1 = false, bool cpu2 = false) {
    battle_ = std::make_unique<VersusBattle>(cpu1, cpu2);
    versusPhase = 1;
    battle_->bannerCounter = 1;
    headless::EnableLog(true);
    headless::ClearLog();
    return *battle_;
  }

  static int count(const VersusBattle& b, int kind, int owner) {
    int n = 0;
    for (const VersusBullet& x : b.bullets) n += x.kind == kind && x.owner == owner;
    return n;
  }
  static void press(std::initializer_list<int> keys) {
    headless::ReleaseAllKeys();
    for (int k : keys) headless::SetKey(k, true);
  }

  std::unique_ptr<VersusBattle> battle_;
};

TEST_F(VersusBattleTest, WholeBattleFromCountDownToTheMenu) {
  // Two humans: player 2 stands still at the top, player 1 holds fire from
  // the first fight frame; its shots fly straight up into player 2.
  int fightStart = -1, endStart = -1;
  uint8_t lastPhase = 0;
  versusMusicChoice = 2;
  onFrame = [&](int presents) {
    if (versusPhase == 1 && fightStart < 0) fightStart = presents;
    if (versusPhase >= 2 && endStart < 0) endStart = presents;
    lastPhase = versusPhase;
    headless::SetKey(Key::Comma, versusPhase == 1);
  };
  headless::EnableLog(true);
  currentScene = SceneNumber::VersusTwoHumans;
  versusBattleScene(false, false);
  collectLog();

  EXPECT_EQ(currentScene, SceneNumber::VersusMenu);
  // The hook runs while a frame is paced, before it is presented: the switch
  // to the fight is seen in the 241st frame.
  EXPECT_EQ(fightStart, 240);
  ASSERT_GT(endStart, fightStart);
  EXPECT_EQ(lastPhase, 2);
  // 278 frames of banner and fireworks, then 64 fade frames; the frame that
  // ends the fade is still shown.
  EXPECT_EQ(headless::PresentCount() - endStart, 342);
  ASSERT_FALSE(musicPlayed.empty());
  EXPECT_EQ(musicPlayed.front(), musicFileNames[5]);
}

TEST_F(VersusBattleTest, EscEndsTheSceneWithTheMenuNextAndTheMusicStopped) {
  struct Case {
    int8_t choice;
    int line;
  };
  for (const Case& c : {Case{6, 9}, Case{7, 4}, Case{0, 4}}) {
    versusMusicChoice = c.choice;
    musicPlayed.clear();
    headless::EnableLog(true);
    onFrame = [](int presents) { headless::SetKey(Key::Esc, presents >= 5); };
    currentScene = SceneNumber::VersusTwoComputers;
    versusBattleScene(true, true);
    bool stopped = false;
    for (const auto& call : headless::Log()) stopped = stopped || call.op == "StopMusicPlayback";
    collectLog();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(currentScene, SceneNumber::VersusMenu);
    ASSERT_FALSE(musicPlayed.empty());
    EXPECT_EQ(musicPlayed.back(), musicFileNames[c.line]) << int(c.choice);
    headless::ReleaseAllKeys();
  }
}

TEST_F(VersusBattleTest, MusicVolumeAndFadeStep) {
  struct Case {
    uint32_t saved;
    int volume, step;
  };
  for (const Case& c : {Case{10000, 255, 1}, Case{6079, 155, 1}, Case{6078, 154, 0},
                        Case{0, 0, 0}}) {
    EXPECT_EQ(libraryMusicVolume(c.saved), c.volume) << c.saved;
    EXPECT_EQ(versusBattleFadeStep(c.volume), c.step) << c.saved;
  }
}

TEST_F(VersusBattleTest, FireGuardAndSpecialInputs) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int shots;  // player 1's kind-1 bullets after one frame
    int guarding;
    float special;
  };
  const std::vector<Case> cases = {
      {"fire", {Key::Comma}, 2, 0, 100},
      {"fire and guard: the guard runs, nothing leaves", {Key::Comma, Key::M}, 0, 1, 100},
      {"fire and special: only the normal shot", {Key::Comma, Key::N}, 2, 0, 100},
      // Sub-weapon 0 fires three shots; the special's cost is 6, its refill 1.
      {"guard and special", {Key::M, Key::N}, 3, 1, 95},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VersusBattle& b = fight();
    press({});
    for (int k : c.keys) headless::SetKey(k, true);
    b.frame();
    EXPECT_EQ(count(b, K::Shot, 1), c.shots);
    EXPECT_EQ(b.player1.guarding, c.guarding);
    EXPECT_FLOAT_EQ(b.player1.specialGauge, c.special);
    if (c.guarding) {
      EXPECT_FLOAT_EQ(b.player1.guardGauge, 99.f);  // -2, refilled by 1
      EXPECT_EQ(b.shields[0].active, 1);
      EXPECT_EQ(b.shields[0].owner, 1);
    }
  }
  headless::ReleaseAllKeys();
}

TEST_F(VersusBattleTest, AimKeysTurnOnlyTheShotsOfThatFrame) {
  VersusBattle& b = fight();
  b.player2.x = 420;  // up and to the right of player 1
  press({Key::Comma, kKeyK});
  b.frame();  // the aim turns toward player 2 at the end of this frame
  const int line = b.player1.aim;
  EXPECT_GT(line, 0);
  for (VersusBullet& x : b.bullets) x = VersusBullet{};
  b.player1.fireCooldown = 0;
  b.frame();
  EXPECT_EQ(b.player1.aim, line);  // drawn pointing at the opponent
  int checked = 0;
  for (const VersusBullet& x : b.bullets) {
    if (x.kind != K::Shot || x.owner != 1) continue;
    EXPECT_NEAR(x.angle, (line + 5) * kDegToRad, 1e-5);
    ++checked;
  }
  EXPECT_EQ(checked, 2);
  headless::ReleaseAllKeys();
}

TEST_F(VersusBattleTest, SubWeaponChangesOncePerPressInEveryPhaseButNotForTheLoser) {
  VersusBattle b(false, false);
  ASSERT_EQ(versusPhase, 0);
  const std::vector<std::pair<bool, int>> steps = {
      {true, 1}, {true, 1}, {false, 1}, {true, 2}, {false, 2}, {true, 3}, {false, 3}, {true, 0},
      {false, 0}};
  for (const auto& [down, expected] : steps) {
    headless::SetKey(Key::Period, down);
    headless::SetKey(Key::V, down);
    b.frame();
    EXPECT_EQ(b.player1.subWeapon, expected);
    EXPECT_EQ(b.player2.subWeapon, expected);
  }
  EXPECT_EQ(versusPhase, 0);

  // Player 2 won: the winner still moves and changes weapon, the loser is frozen.
  versusPhase = 3;
  b.bannerCounter = 1;
  b.player1.fireCooldown = 2;
  const VersusPlayer before = b.player1;
  press({Key::Period, Key::V, Key::Right, Key::H});
  b.frame();
  EXPECT_EQ(b.player1.subWeapon, before.subWeapon);
  EXPECT_EQ(b.player1.x, before.x);
  EXPECT_EQ(b.player1.fireCooldown, 2);
  EXPECT_EQ(b.player2.subWeapon, 1);
  EXPECT_EQ(b.player2.x, 327);
  headless::ReleaseAllKeys();
}

TEST_F(VersusBattleTest, StatusColoursFollowTheLastLifeLine) {
  // Life lines and gauge lines are told apart by their rows.
  auto gaugeColours = [](int y) {
    std::vector<unsigned> out;
    for (const auto& c : headless::Log()) {
      if (c.op == "DrawLineSegment" && c.args[1] == y) out.push_back(static_cast<unsigned>(c.args[4]));
    }
    return out;
  };
  // Life lines slant down 7 pixels (the corner wedges are level).
  auto lifeLines = [](int y) {
    int n = 0;
    for (const auto& c : headless::Log()) {
      n += c.op == "DrawLineSegment" && c.args[1] == y && c.args[3] == y + 7;
    }
    return n;
  };
  struct Case {
    float life1, life2;
    int lines1, lines2;
    int blue1, blue2;
  };
  // The shimmer is 5 while the first frame draws: line k of player 1 gets
  // |240 - |5 - k| / 2|; player 2's line k of n gets |240 - |5 - n + k| / 2|.
  const Case cases[] = {
      {0.5f, 0.5f, 0, 0, 0, 0},        // no life line at all: blue 0
      {3.f, 0.9f, 3, 0, 239, 239},     // player 2 takes player 1's last line
      {0.f, 2.f, 0, 2, 0, 238},        // player 2's last line: k = 1, n = 2
  };
  for (const Case& c : cases) {
    VersusBattle& b = fight();
    b.player1.life = c.life1;
    b.player2.life = c.life2;
    b.frame();
    EXPECT_EQ(lifeLines(445), c.lines1);
    EXPECT_EQ(lifeLines(23), c.lines2);
    const auto g1 = gaugeColours(465);
    const auto g2 = gaugeColours(5);
    ASSERT_FALSE(g1.empty());
    ASSERT_FALSE(g2.empty());
    EXPECT_EQ(g1.front(), ScreenColorFromRgb(50, 220, c.blue1)) << c.life1;
    EXPECT_EQ(g2.front(), ScreenColorFromRgb(50, 220, c.blue2)) << c.life2;
  }
}

TEST_F(VersusBattleTest, EndSequenceFireworksOnTheLoserHurtNobody) {
  VersusBattle& b = fight();
  versusPhase = 2;
  b.bannerCounter = 10;
  b.frame();
  // Eight fragments of player 2 at its corner, already moved once.
  EXPECT_EQ(count(b, K::Fragment, 2), 8);
  EXPECT_EQ(count(b, K::Fragment, 1), 0);
  EXPECT_EQ(b.bannerCounter, 11);
  for (int i = 0; i < 40; ++i) b.frame();
  EXPECT_FLOAT_EQ(b.player1.life, 300.f);
  EXPECT_FLOAT_EQ(b.player2.life, 300.f);
  EXPECT_EQ(b.brightness, 255);

  // The fade starts once the counter has reached 280.
  b.bannerCounter = 279;
  b.frame();
  EXPECT_EQ(b.brightness, 251);
  EXPECT_EQ(b.musicVolume, 254);
  EXPECT_FALSE(b.done);
}

TEST_F(VersusBattleTest, TwoComputersWanderAndFightWithoutInput) {
  VersusBattle& b = fight(true, true);
  bool fired[2] = {false, false};
  for (int i = 0; i < 60; ++i) {
    const VersusPlayer before1 = b.player1, before2 = b.player2;
    b.frame();
    // A computer side always takes one step of 7 each way.
    EXPECT_EQ(std::abs(b.player1.x - before1.x), 7);
    EXPECT_EQ(std::abs(b.player2.y - before2.y), 7);
    for (const VersusBullet& x : b.bullets) {
      if (x.kind == K::Shot && (x.owner == 1 || x.owner == 2)) fired[x.owner - 1] = true;
    }
  }
  EXPECT_TRUE(fired[0]);
  EXPECT_TRUE(fired[1]);
}

}  // namespace
