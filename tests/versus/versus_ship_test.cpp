/*
 * Checks the versus ship helpers one at a time through the headless platform's call log, covering
 * start values, gauge refill and drawing, human and computer movement, shield sparks, specials,
 * and the ready and win banners. The fixture resets the globals these helpers share (pad masks,
 * phase, the computer players' per-side wander state and the shared guard burst) and gives each
 * test empty bullet and shield pools. Eleven blank 20 x 20 images stand in as cells, so a draw
 * call's image handle tells which cell was drawn. Most checks count or inspect logged calls rather
 * than pixels.
 */
#include "versus/versus_ship.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"
#include "versus/versus_bullets.h"

namespace {

class VersusShipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable(3);
    ASSERT_EQ(InitLibrary(), 0);
    SetDrawTarget(-2);
    padCount = 0;
    // Cleared so no test inherits pad mappings set by another; the movement test sets only the
    // entries it relies on.
    for (int32_t& m : padButtonMasks) m = 0;
    versusPhase = 0;
    // The sub-weapon cycling test expects 3 to wrap back to 0, which rests on this limit.
    versusMaxSubWeapon = 3;
    for (int s = 0; s < 2; ++s) {
      // Index 0 holds player 1's wander state and index 1 player 2's; zero targets make the first
      // computer frame pick new ones.
      cpuMovingLeft[s] = cpuMovingUp[s] = 0;
      cpuTargetX[s] = cpuTargetY[s] = 0;
    }
    // One counter for both computer players, so every test must start it from a known value.
    cpuGuardBurst = 0;
    for (VersusBullet& b : bullets) b = VersusBullet{};
    for (VersusShield& s : shields) s = VersusShield{};
    // Cleared after the blank images are made so their creation is not among the calls the tests
    // count.
    for (GraphHandle& h : cells) h = CreateBlankGraph(20, 20);
    headless::EnableLog(true);
    headless::ClearLog();
  }

  void TearDown() override {
    headless::EnableLog(false);
    // Keys held by one test would otherwise still be pressed in the next.
    headless::ReleaseAllKeys();
    padCount = 0;
    EndLibrary();
  }

  // Keeps log order, so indexes such as lines[1] mean the second call of that kind.
  static std::vector<headless::Call> calls(const std::string& op) {
    std::vector<headless::Call> out;
    for (const headless::Call& c : headless::Log()) {
      if (c.op == op) out.push_back(c);
    }
    return out;
  }

  // Kind 0 marks a free slot; the default -1 counts every live bullet of any kind.
  int liveBullets(int kind = -1) const {
    int n = 0;
    for (const VersusBullet& b : bullets) n += b.kind != 0 && (kind < 0 || b.kind == kind);
    return n;
  }

  VersusBullet bullets[kVersusBulletCount] = {};
  VersusShield shields[kVersusShieldCount] = {};
  GraphHandle cells[11] = {};
  // A tick of 0 is the only value the tests see letting addVersusShield add a spark; a tick of 3
  // adds nothing.
  uint8_t tickZero = 0;
};

TEST_F(VersusShipTest, StartValuesOfBothSides) {
  VersusPlayer p1 = makeVersusPlayer(1, false);
  VersusPlayer p2 = makeVersusPlayer(2, true);
  EXPECT_EQ(p1.x, 320);
  EXPECT_EQ(p1.y, 425);
  EXPECT_EQ(p1.aim, 0);
  EXPECT_EQ(p1.isComputer, 0);
  EXPECT_EQ(p2.x, 320);
  EXPECT_EQ(p2.y, 55);
  EXPECT_EQ(p2.aim, 180);
  EXPECT_EQ(p2.isComputer, 1);
  EXPECT_EQ(p2.life, 300.0f);
  EXPECT_EQ(p2.attackPower, 1.0);
  EXPECT_EQ(p2.shotGauge, 100.0f);
}

TEST_F(VersusShipTest, GaugeRefillAndExhaustion) {
  struct Case {
    float start;
    uint8_t exhausted;
    float after;
    uint8_t exhaustedAfter;
  };
  // Not exhausted adds 1 with no cap (99.5 gives 100.5); exhausted adds half and clears at 100,
  // capping there; 100 or more gets nothing; a result of 0 or below sets exhausted.
  const Case cases[] = {
      {50.0f, 0, 51.0f, 0},   {50.0f, 1, 50.5f, 1},   {99.5f, 0, 100.5f, 0},
      {99.5f, 1, 100.0f, 0},  {100.0f, 1, 100.0f, 0}, {-2.0f, 0, -1.0f, 1},
      {-1.0f, 0, 0.0f, 1},    {0.5f, 0, 1.5f, 0},     {120.0f, 0, 120.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " exhausted " << int(c.exhausted));
    float g = c.start;
    uint8_t e = c.exhausted;
    refillVersusGauge(&g, &e, 0.5f);
    EXPECT_EQ(g, c.after);
    EXPECT_EQ(e, c.exhaustedAfter);
  }

  // A shot from 3 leaves -2: the refill of that frame gives -1, exhausted,
  // and 202 more frames at half speed bring it back to 100.
  float g = 3.0f - 5.0f;
  uint8_t e = 0;
  refillVersusGauge(&g, &e, 0.5f);
  EXPECT_EQ(g, -1.0f);
  EXPECT_EQ(e, 1);
  // From -1, 201 half steps add 100.5, giving 99.5 and still exhausted; the next step reaches 100
  // and clears it.
  for (int frame = 1; frame <= 201; ++frame) refillVersusGauge(&g, &e, 0.5f);
  EXPECT_EQ(g, 99.5f);
  EXPECT_EQ(e, 1);
  refillVersusGauge(&g, &e, 0.5f);
  EXPECT_EQ(g, 100.0f);
  EXPECT_EQ(e, 0);
}

TEST_F(VersusShipTest, GaugeDrawsSlantedLinesPerTenthOfNinety) {
  struct Case {
    float value;
    size_t lines;
  };
  // One line per whole unit of value x 0.9: 1.2 gives 1.08, one line, while 1.1 gives 0.99, none;
  // negative values draw nothing.
  const Case cases[] = {{100.0f, 90}, {100.5f, 90}, {50.0f, 45},
                        {1.2f, 1},    {1.1f, 0},    {0.0f, 0},   {-7.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    headless::ClearLog();
    drawVersusGauge(c.value, 33, 110, 465, 1);
    EXPECT_EQ(calls("DrawLineSegment").size(), c.lines);
  }
  headless::ClearLog();
  drawVersusGauge(3.0f, 77, 530, 5, -1);
  auto lines = calls("DrawLineSegment");
  ASSERT_EQ(lines.size(), 2u);
  // With direction -1 each line starts one pixel further left: the second starts at 530 - 1 and
  // slants 3 left and 5 down.
  EXPECT_EQ(lines[1].args[0], 529);
  EXPECT_EQ(lines[1].args[1], 5);
  EXPECT_EQ(lines[1].args[2], 526);
  EXPECT_EQ(lines[1].args[3], 10);
  EXPECT_EQ(lines[1].args[4], ScreenColorFromRgb(50, 220, 77));
}

TEST_F(VersusShipTest, HumanShipsMoveByTheirOwnInputsAndStayInTheField) {
  VersusPlayer p1 = makeVersusPlayer(1, false);
  VersusPlayer p2 = makeVersusPlayer(2, false);
  headless::SetKey(Key::Left, true);
  headless::SetKey(Key::Down, true);
  headless::SetKey(Key::T, true);  // player 2 up
  headless::SetKey(Key::H, true);  // player 2 right
  for (int i = 0; i < 100; ++i) {
    moveVersusPlayer1(&p1);
    moveVersusPlayer2(&p2);
  }
  // Both ships hit their limits: x runs 20..620 and y 55..425, so held Down leaves player 1 at 425
  // and T leaves player 2 at 55.
  EXPECT_EQ(p1.x, 20);
  EXPECT_EQ(p1.y, 425);
  EXPECT_EQ(p2.x, 620);
  EXPECT_EQ(p2.y, 55);
  headless::ReleaseAllKeys();

  // Keys of the other side do nothing to a ship; pads count only with pads.
  headless::SetKey(Key::Up, true);
  moveVersusPlayer2(&p2);
  EXPECT_EQ(p2.y, 55);
  headless::ReleaseAllKeys();
  // Pad masks take effect only once both the global padCount and the headless pad count say two
  // pads are present.
  padButtonMasks[6] = 0x40;   // player 1 right on pad 1
  padButtonMasks[13] = 0x80;  // player 2 down on pad 2
  headless::SetPadState(1, 0x40);
  headless::SetPadState(2, 0x80);
  moveVersusPlayer1(&p1);
  moveVersusPlayer2(&p2);
  EXPECT_EQ(p1.x, 20);
  EXPECT_EQ(p2.y, 55);
  padCount = 2;
  headless::SetPadCount(2);
  moveVersusPlayer1(&p1);
  moveVersusPlayer2(&p2);
  // Movement is 7 pixels per frame on each axis: 20 + 7 and 55 + 7.
  EXPECT_EQ(p1.x, 27);
  EXPECT_EQ(p2.y, 62);

  // A ship placed outside is pulled back in by the next call, pressed or not.
  padCount = 0;
  VersusPlayer out = makeVersusPlayer(1, false);
  out.x = 700;
  out.y = 10;
  moveVersusPlayer1(&out);
  // Clamping happens on every call, even with nothing pressed.
  EXPECT_EQ(out.x, 620);
  EXPECT_EQ(out.y, 55);
}

TEST_F(VersusShipTest, AimKeysTurnByFiveDegrees) {
  VersusPlayer p1 = makeVersusPlayer(1, false);
  VersusPlayer p2 = makeVersusPlayer(2, false);
  headless::SetKey(37, true);  // K: player 1 clockwise
  headless::SetKey(31, true);  // S: player 2 counter-clockwise
  moveVersusPlayer1(&p1);
  moveVersusPlayer2(&p2);
  // Player 2 turning counter-clockwise from 180 lands on 175.
  EXPECT_EQ(p1.aim, 5);
  EXPECT_EQ(p2.aim, 175);
  headless::SetKey(36, true);  // J as well: the two cancel
  moveVersusPlayer1(&p1);
  EXPECT_EQ(p1.aim, 5);
}

TEST_F(VersusShipTest, SparksStartOnTheTickAndGrowThenShrinkAroundTheirShip) {
  uint8_t tick = 3;
  addVersusShield(shields, 2, &tick);
  EXPECT_EQ(shields[0].active, 0);
  addVersusShield(shields, 2, &tickZero);
  // The spark lasts 20 frames and sits within 10 pixels of its ship's centre on x.
  ASSERT_EQ(shields[0].active, 1);
  EXPECT_EQ(shields[0].life, 20);
  EXPECT_EQ(shields[0].owner, 2);
  EXPECT_GE(shields[0].dx, -10);
  EXPECT_LE(shields[0].dx, 10);

  VersusPlayer p1 = makeVersusPlayer(1, false);
  VersusPlayer p2 = makeVersusPlayer(2, false);
  std::vector<double> scales;
  // Each draw uses the ship's current position, so moving p2 moves the spark with it.
  for (int frame = 0; frame < 20; ++frame) {
    p2.x += 1;  // the spark follows its ship
    headless::ClearLog();
    drawVersusShields(shields, cells[0], &p1, &p2);
    auto draws = calls("DrawGraphRotated");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[0], p2.x + shields[0].dx);
    EXPECT_EQ(draws[0].args[1], p2.y + shields[0].dy);
    EXPECT_EQ(draws[0].blendMode, 2);
    EXPECT_EQ(draws[0].blendWeight, 250);
    scales.push_back(draws[0].args[2]);
  }
  // Scale climbs by 0.1 to 1.0 on frame 10, falls back to 0.1 by frame 19, and is 0 on the last
  // frame, which also frees the slot.
  EXPECT_NEAR(scales[0], 0.1, 1e-9);
  EXPECT_NEAR(scales[9], 1.0, 1e-9);
  EXPECT_NEAR(scales[18], 0.1, 1e-9);
  EXPECT_EQ(scales[19], 0.0);
  EXPECT_EQ(shields[0].active, 0);

  // A full pool drops the spark.
  for (int i = 0; i < kVersusShieldCount; ++i) addVersusShield(shields, 1, &tickZero);
  VersusShield before = shields[49];
  addVersusShield(shields, 2, &tickZero);
  EXPECT_EQ(shields[49].owner, before.owner);
  for (const VersusShield& s : shields) EXPECT_EQ(s.owner, 1);
}

TEST_F(VersusShipTest, SpecialsBySubWeapon) {
  struct Case {
    uint8_t sub;
    int kind;
    int count;
    float gaugeAfter;
    int cooldown;
    int lastAngle;  // degrees of the last bullet placed
  };
  // Sub-weapons 0..3 fire kinds 1, 5, 2 and 6 at costs of 6, 15, 22 and 32 gauge with cooldowns 3,
  // 10, 15 and 20; sub-weapon 4 fires nothing and costs nothing.
  const Case cases[] = {
      {0, 1, 3, 94.0f, 3, 30 - 15},  {1, 5, 2, 85.0f, 10, 30},
      {2, 2, 2, 78.0f, 15, 30 + 180}, {3, 6, 2, 68.0f, 20, 30},
      {4, 0, 0, 100.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.sub));
    for (VersusBullet& b : bullets) b = VersusBullet{};
    VersusPlayer ship = makeVersusPlayer(1, false);
    ship.aim = 30;
    ship.subWeapon = c.sub;
    fireVersusSpecial(&ship, bullets, 8, 5, 1);
    EXPECT_EQ(liveBullets(), c.count);
    EXPECT_EQ(liveBullets(c.kind), c.count);
    EXPECT_EQ(ship.specialGauge, c.gaugeAfter);
    EXPECT_EQ(ship.fireCooldown, c.cooldown);
    if (c.count == 0) continue;
    // The first leaves at the right offset, the last at the left.
    EXPECT_EQ(bullets[0].x, 328.0f);
    EXPECT_EQ(bullets[0].y, 430.0f);
    const VersusBullet& last = bullets[c.count - 1];
    EXPECT_EQ(last.x, 312.0f);
    EXPECT_EQ(last.y, 420.0f);
    EXPECT_NEAR(last.angle, c.lastAngle * kPi / 180.0, 1e-5);
    EXPECT_EQ(last.owner, 1);
  }

  // A full pool still costs the gauge and the cooldown.
  for (VersusBullet& b : bullets) b.kind = 11;
  VersusPlayer ship = makeVersusPlayer(2, false);
  ship.subWeapon = 3;
  fireVersusSpecial(&ship, bullets, 0, 10, 2);
  EXPECT_EQ(ship.specialGauge, 68.0f);
  EXPECT_EQ(ship.fireCooldown, 20);
}

TEST_F(VersusShipTest, ComputerWandersAndHoldsFireOutsideTheFight) {
  VersusPlayer ship = makeVersusPlayer(1, true);
  // From the zero targets at program start the first frame turns both ways.
  runVersusComputerPlayer(10, 0, &ship, bullets, shields, &tickZero, 1);
  // Zero targets lie up and left, yet the first frame steps 7 right and 7 down and sets both
  // moving flags.
  EXPECT_EQ(ship.x, 327);
  EXPECT_EQ(ship.y, 432);
  EXPECT_EQ(cpuMovingLeft[0], 1);
  EXPECT_EQ(cpuMovingUp[0], 1);
  EXPECT_GE(cpuTargetX[0], 20);
  EXPECT_LE(cpuTargetX[0], 297);
  EXPECT_GE(cpuTargetY[0], 55);
  EXPECT_LE(cpuTargetY[0], 427);
  EXPECT_EQ(cpuMovingLeft[1], 0);  // the other side's state is its own

  int minX = ship.x, maxX = ship.x, minY = ship.y, maxY = ship.y;
  for (int frame = 0; frame < 20000; ++frame) {
    runVersusComputerPlayer(10, 0, &ship, bullets, shields, &tickZero, 1);
    minX = std::min(minX, ship.x);
    maxX = std::max(maxX, ship.x);
    minY = std::min(minY, ship.y);
    maxY = std::max(maxY, ship.y);
  }
  EXPECT_EQ(liveBullets(), 0);
  EXPECT_EQ(ship.guarding, 0);
  EXPECT_EQ(ship.subWeapon, 0);
  // Over 20000 frames the computer ship stays inside these bounds and fires or guards nothing
  // while the phase is 0.
  EXPECT_GT(minX, -30);
  EXPECT_LE(maxX, 616);
  EXPECT_GT(minY, 40);
  EXPECT_LE(maxY, 432);
  EXPECT_LT(minX, 100);  // it does roam the whole field
  EXPECT_GT(maxX, 540);
}

TEST_F(VersusShipTest, ComputerFiresPairsOnlyWhenAllowed) {
  versusPhase = 1;
  VersusPlayer ship = makeVersusPlayer(2, true);
  ship.shotExhausted = 1;
  ship.specialExhausted = 1;
  cpuGuardBurst = 0;
  for (int frame = 0; frame < 200; ++frame) {
    runVersusComputerPlayer(-10, 0, &ship, bullets, shields, &tickZero, 2);
  }
  EXPECT_EQ(liveBullets(), 0);
  // The one-in-two draws for shot and special are only made when the rest allows.
  for (const auto& c : calls("GetRandom")) EXPECT_NE(c.args[0], 1.0);

  ship.shotExhausted = 0;
  int shots = 0;
  for (int frame = 0; frame < 400 && shots == 0; ++frame) {
    // Reset each frame so only the random draw decides when the pair is fired.
    ship.fireCooldown = 0;
    runVersusComputerPlayer(-10, 0, &ship, bullets, shields, &tickZero, 2);
    shots = liveBullets(1);
  }
  ASSERT_EQ(shots, 2);
  EXPECT_EQ(ship.fireCooldown, 3);
  // A pair of shots costs 5 of gauge and sets a cooldown of 3; the second bullet lies 20 pixels
  // right of the first.
  EXPECT_EQ(ship.shotGauge, 95.0f);
  EXPECT_EQ(bullets[0].owner, 2);
  EXPECT_EQ(bullets[0].x - bullets[1].x, -20.0f);
}

TEST_F(VersusShipTest, GuardBurstIsSharedAndWaitsForAnExhaustedGauge) {
  versusPhase = 1;
  VersusPlayer a = makeVersusPlayer(1, true);
  VersusPlayer b = makeVersusPlayer(2, true);
  for (VersusPlayer* p : {&a, &b}) {
    p->shotExhausted = p->specialExhausted = 1;  // keep the draws to guard and sub-weapon
  }
  cpuGuardBurst = 25;
  runVersusComputerPlayer(10, 0, &a, bullets, shields, &tickZero, 1);
  runVersusComputerPlayer(-10, 0, &b, bullets, shields, &tickZero, 2);
  EXPECT_EQ(a.guarding, 1);
  EXPECT_EQ(b.guarding, 1);
  EXPECT_EQ(a.guardGauge, 98.0f);
  EXPECT_EQ(b.guardGauge, 98.0f);
  // Each guarding frame costs 2 of guard gauge and takes 1 from the shared burst, so two ships
  // take it from 25 to 23 and each adds a spark of its own side.
  EXPECT_EQ(cpuGuardBurst, 23);
  EXPECT_EQ(shields[0].owner, 1);
  EXPECT_EQ(shields[1].owner, 2);

  a.guardExhausted = 1;
  for (int frame = 0; frame < 50; ++frame) {
    runVersusComputerPlayer(10, 0, &a, bullets, shields, &tickZero, 1);
  }
  // An exhausted guard gauge blocks guarding and leaves both the gauge and the shared burst
  // untouched.
  EXPECT_EQ(a.guarding, 0);
  EXPECT_EQ(a.guardGauge, 98.0f);
  EXPECT_EQ(cpuGuardBurst, 23);
  a.guardExhausted = 0;
  runVersusComputerPlayer(10, 0, &a, bullets, shields, &tickZero, 1);
  EXPECT_EQ(a.guarding, 1);
  EXPECT_EQ(cpuGuardBurst, 22);
}

TEST_F(VersusShipTest, ComputerSubWeaponCyclesInOrder) {
  versusPhase = 1;
  VersusPlayer ship = makeVersusPlayer(1, true);
  ship.shotExhausted = ship.specialExhausted = ship.guardExhausted = 1;
  int changes = 0;
  uint8_t last = ship.subWeapon;
  for (int frame = 0; frame < 3000; ++frame) {
    runVersusComputerPlayer(10, 0, &ship, bullets, shields, &tickZero, 1);
    if (ship.subWeapon != last) {
      ++changes;
      // The cycle is always 0, 1, 2, 3, then back to 0.
      EXPECT_EQ(ship.subWeapon, last == 3 ? 0 : last + 1);
      last = ship.subWeapon;
    }
  }
  // About one change in 31 frames.
  EXPECT_GT(changes, 50);
  // 3000 frames at about one change in 31 give roughly 97 changes.
  EXPECT_LT(changes, 150);
}

TEST_F(VersusShipTest, ReadyCountDownStartsTheFightAfter241Frames) {
  struct Case {
    int c;
    size_t draws;
    double firstScale;
    int firstWeight;
    int firstCell;
  };
  // Cell 0 is used up to counter 159 and cell 5 from 161; each glyph starts at scale 1.45 and
  // weight 25 and is full by 20 frames later, and counter 0 draws nothing.
  const Case cases[] = {
      {0, 0, 0, 0, -1},       {1, 1, 1.45, 25, 0},    {21, 2, 1.0, 255, 0},
      {149, 5, 1.0, 255, 0},  {150, 5, 1.0, 250, 0},  {159, 5, 0.82, 25, 0},
      {161, 1, 1.45, 25, 5},  {229, 5, 1.0, 255, 5},  {239, 5, 0.82, 25, 5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.c);
    versusPhase = 0;
    int counter = k.c;
    headless::ClearLog();
    drawVersusReady(&counter, cells);
    EXPECT_EQ(counter, k.c + 1);
    auto draws = calls("DrawGraphRotated");
    ASSERT_EQ(draws.size(), k.draws);
    if (k.draws == 0) continue;
    // The first glyph is always centred at (225, 240).
    EXPECT_EQ(draws[0].args[0], 225);
    EXPECT_EQ(draws[0].args[1], 240);
    EXPECT_NEAR(draws[0].args[2], k.firstScale, 1e-9);
    EXPECT_EQ(draws[0].args[4], cells[k.firstCell]);
    EXPECT_EQ(draws[0].blendMode, 1);
    EXPECT_EQ(draws[0].blendWeight, k.firstWeight);
  }

  versusPhase = 0;
  int counter = 0;
  int frames = 0;
  while (versusPhase == 0 && frames < 1000) {
    drawVersusReady(&counter, cells);
    ++frames;
  }
  // The 241st call switches the phase to 1 and leaves the counter at 1.
  EXPECT_EQ(frames, 241);
  EXPECT_EQ(versusPhase, 1);
  EXPECT_EQ(counter, 1);
}

TEST_F(VersusShipTest, WinBannerNamesTheWinner) {
  for (uint8_t phase : {uint8_t(2), uint8_t(3)}) {
    SCOPED_TRACE(int(phase));
    versusPhase = phase;
    int counter = 46;
    headless::ClearLog();
    drawVersusWinBanner(&counter, cells);
    EXPECT_EQ(counter, 47);
    auto draws = calls("DrawGraphRotated");
    ASSERT_EQ(draws.size(), 9u);  // seven letters, two of the second line
    EXPECT_EQ(draws[6].args[0], 475);
    // Phase 3 draws cells[7] for the seventh letter and phase 2 cells[6]; nothing else in these
    // draws differs between the two phases.
    EXPECT_EQ(draws[6].args[4], cells[phase == 3 ? 7 : 6]);
    EXPECT_EQ(draws[7].args[4], cells[8]);
    EXPECT_EQ(draws[7].args[0], 256);
    EXPECT_EQ(draws[7].args[1], 287);
    EXPECT_NEAR(draws[7].args[2], 1.2, 1e-9);  // (40 + 30 - 46) x 0.05
    EXPECT_EQ(draws[8].blendWeight, 25);
  }
  versusPhase = 2;
  int counter = 1;
  headless::ClearLog();
  drawVersusWinBanner(&counter, cells);
  // At counter 1 only the first letter has appeared.
  EXPECT_EQ(calls("DrawGraphRotated").size(), 1u);
}

}  // namespace
