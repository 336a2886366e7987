/*
 * Checks ship movement, aiming, main-shot firing and flight, miss counting and shield rings on the
 * stage core fixture. Keys are driven through the headless input, and results are read from the
 * stage globals and from logged draw and sound calls. playFrame runs the fire routine and then
 * updateMainShots, in the order the stage uses within a frame. Most shot tests set bossBodyTest to
 * hitTestNoBody so that shots fly off screen instead of hitting the boss.
 */
#include "stage/core_fixture.h"

namespace {

using PlayerShipTest = StageCoreTest;

// In these tests a slot whose kind is 0 counts as free. Single shots use kind 1, twin shots kind
// 8, and kind 6 fills slots to mark them taken.
int countKind(int kind) {
  int n = 0;
  for (const PlayerShot& s : playerShots) n += s.kind == kind;
  return n;
}

// Every key is released first, so the list is the whole held set. An empty list holds nothing.
void hold(std::initializer_list<int> keys) {
  headless::ReleaseAllKeys();
  for (int k : keys) headless::SetKey(k, true);
}

// Movement stops half the ship image from each edge, using integer halves. A 36×20 ship stops at x
// 18 and 622 and y 10, and a 34×45 ship at x 17 and 623 and y 22. 100 frames at 7 pixels per frame
// is enough to reach every edge.
TEST_F(PlayerShipTest, ShipStaysOnScreenForBothShipSizes) {
  struct Case {
    int w, h;  // ship image
    int minX, maxX, minY;
  };
  const Case cases[] = {{36, 20, 18, 622, 10}, {34, 45, 17, 623, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    shipWidth = c.w;
    shipHeight = c.h;
    playerX = 320;
    playerY = 430;
    hold({Key::Up, Key::Left});
    for (int i = 0; i < 100; ++i) moveShipFree();
    EXPECT_EQ(playerX, c.minX);
    EXPECT_EQ(playerY, c.minY);
    hold({Key::Down, Key::Right});
    for (int i = 0; i < 100; ++i) moveShipFree();
    EXPECT_EQ(playerX, c.maxX);
    EXPECT_EQ(playerY, 430);  // never below the bottom line
  }
}

// After one frame holding Right the ship is at x 107. It is drawn transparent from its top-left
// corner, at the position minus half the image size.
TEST_F(PlayerShipTest, OppositeKeysCancelAndTheShipIsDrawnFromItsCorner) {
  playerX = 100;
  playerY = 200;
  hold({Key::Up, Key::Down, Key::Left, Key::Right});
  moveShipFree();
  EXPECT_EQ(playerX, 100);
  EXPECT_EQ(playerY, 200);
  hold({Key::Right});
  headless::ClearLog();
  moveShipFree();
  const auto draws = calls("DrawGraphAt");
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].args[0], 107 - 18);
  EXPECT_EQ(draws[0].args[1], 200 - 10);
  EXPECT_EQ(draws[0].args[2], shipImages[0]);
  EXPECT_EQ(draws[0].args[3], 1);
}

// Cell 1 is shown only when invulnerableFrames is above 1. At 0 or 1 the normal cell 0 is drawn.
TEST_F(PlayerShipTest, HitFlashCellShowsWhileInvulnerableAboveOne) {
  const int expected[] = {0, 0, 1, 1};  // invulnerableFrames 0, 1, 2, 4
  const int frames[] = {0, 1, 2, 4};
  for (int i = 0; i < 4; ++i) {
    invulnerableFrames = frames[i];
    headless::ClearLog();
    moveShipFree();
    EXPECT_EQ(calls("DrawGraphAt").at(0).args[2], shipImages[expected[i]]) << frames[i];
  }
}

// moveShipBottom ignores Up and pins y at 430. From the starting x of 320 it still moves 7 pixels
// left per frame, so three frames reach 299.
TEST_F(PlayerShipTest, BottomStyleKeepsTheShipOnTheBottomLine) {
  playerY = 300;
  hold({Key::Up, Key::Left});
  for (int i = 0; i < 3; ++i) moveShipBottom();
  EXPECT_EQ(playerY, 430);
  EXPECT_EQ(playerX, 320 - 21);
}

TEST_F(PlayerShipTest, AimingStyleTurnsTheShipTowardTheBoss) {
  struct Case {
    double bx, by;
    double angle;
  };
  // The expected angle is atan2(boss x - ship x, ship y - boss y), measured from straight up and
  // turning right for positive values.
  const Case cases[] = {
      {320.0, 100.0, 0.0},                                   // straight above
      {320.0 + 330.0, 430.0 - 330.0, std::atan2(330.0, 330.0)},  // up and right
      {320.0 - 100.0, 430.0, std::atan2(-100.0, 0.0)},       // level, to the left
      {320.0, 430.0, 0.0},                                   // on the ship: atan2(0, 0)
  };
  for (const Case& c : cases) {
    bossX = c.bx;
    bossY = c.by;
    playerX = 320;
    playerY = 430;
    headless::ClearLog();
    moveShipAiming();
    EXPECT_DOUBLE_EQ(shipAimAngle, c.angle);
    const auto draws = calls("DrawGraphRotated");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[0], 320);
    EXPECT_EQ(draws[0].args[1], 430);
    EXPECT_DOUBLE_EQ(draws[0].args[3], c.angle);
  }
}

// One frame of the stage's main-shot work: guard decision, fire, move.
void playFrame(void (*fire)(), bool guarding = false) {
  playerGuarding = guarding ? 1 : 0;
  fire();
  updateMainShots(kStagePlaying);
}

// Holding fire shoots on frame 0 and then every 8 frames. Each shot plays one sound.
TEST_F(PlayerShipTest, HeldFireShootsEveryEighthFrame) {
  bossBodyTest = hitTestNoBody;
  hold({Key::C});
  std::vector<int> fired;
  for (int frame = 0; frame < 25; ++frame) {
    const int before = shotsFired;
    playFrame(fireSingleShot);
    if (shotsFired != before) fired.push_back(frame);
  }
  EXPECT_EQ(fired, (std::vector<int>{0, 8, 16, 24}));
  // The first shot left the top of the screen on frame 22; the last took its slot.
  EXPECT_EQ(missedShots, 1);
  // Three kind-1 shots remain: the ones fired on frames 8 and 16, plus the last, which was placed
  // in slot 0 after the first shot freed it.
  EXPECT_EQ(countKind(1), 3);
  const PlayerShot& s = playerShots[0];
  EXPECT_NEAR(s.vx, 0.0, 1e-9);
  EXPECT_NEAR(s.vy, -20.0, 1e-9);
  EXPECT_EQ(s.hitWidth, 20);
  EXPECT_EQ(s.hitHeight, 35);
  EXPECT_EQ(s.damage, 5);
  EXPECT_EQ(calls("PlaySoundHandle").size(), 4u);
}

// shipStyle 1 fires once per press. Holding the key keeps the cooldown from clearing, and
// releasing it drops the cooldown to 0.
TEST_F(PlayerShipTest, BottomStyleFiresOncePerPress) {
  bossBodyTest = hitTestNoBody;
  shipStyle = 1;
  hold({Key::C});
  for (int frame = 0; frame < 30; ++frame) playFrame(fireSingleShot);
  EXPECT_EQ(shotsFired, 1);
  hold({});
  playFrame(fireSingleShot);  // released: the cooldown falls to 0
  EXPECT_EQ(mainShotCooldown, 0);
  hold({Key::C});
  playFrame(fireSingleShot);  // the new press fires at once
  EXPECT_EQ(shotsFired, 2);
}

// The cooldown keeps falling while guarding, but no shot leaves until the guard flag is cleared.
TEST_F(PlayerShipTest, GuardBlocksFiringButNotTheCountdown) {
  bossBodyTest = hitTestNoBody;
  hold({Key::C});
  mainShotCooldown = 3;
  for (int frame = 0; frame < 3; ++frame) playFrame(fireSingleShot, true);
  EXPECT_EQ(mainShotCooldown, 0);
  for (int frame = 0; frame < 5; ++frame) playFrame(fireSingleShot, true);
  EXPECT_EQ(shotsFired, 0);
  playFrame(fireSingleShot, false);
  EXPECT_EQ(shotsFired, 1);
}

// With every slot taken, neither fire routine counts a shot, sets the cooldown or plays a sound.
TEST_F(PlayerShipTest, FullPoolFiresNothing) {
  for (PlayerShot& s : playerShots) s.kind = 6;
  hold({Key::C});
  headless::ClearLog();
  fireSingleShot();
  fireTwinShot();
  EXPECT_EQ(shotsFired, 0);
  EXPECT_EQ(mainShotCooldown, 0);
  EXPECT_TRUE(calls("PlaySoundHandle").empty());
}

// The pair takes the first two free slots, 1 and 3, 10 pixels either side of the ship. One sound
// and a cooldown of 7 serve the whole pair, and shotsFired counts each shot.
TEST_F(PlayerShipTest, TwinShotPlacesAPairSideBySide) {
  hold({Key::C});
  playerShots[0].kind = 6;
  playerShots[2].kind = 6;
  fireTwinShot();
  const PlayerShot& a = playerShots[1];
  const PlayerShot& b = playerShots[3];
  ASSERT_EQ(a.kind, 8);
  ASSERT_EQ(b.kind, 8);
  EXPECT_EQ(a.x, 330.0);
  EXPECT_EQ(b.x, 310.0);
  EXPECT_EQ(a.y, 430.0);
  EXPECT_EQ(a.hitWidth, 10);
  EXPECT_EQ(a.hitHeight, 15);
  EXPECT_EQ(a.damage, 3);
  EXPECT_NEAR(b.vy, -20.0, 1e-9);
  EXPECT_EQ(shotsFired, 2);
  EXPECT_EQ(mainShotCooldown, 7);
  EXPECT_EQ(calls("PlaySoundHandle").size(), 1u);
}

// A turned ship (STYLE 2): the pair sits across the direction of flight, its
// offsets truncated toward zero, and both fly along the aim.
TEST_F(PlayerShipTest, TurnedTwinShotTruncatesItsOffsetsTowardZero) {
  hold({Key::C});
  // The offsets truncate to 8 and -4. That puts one shot at (320 + 8, 430 - 4) and the other at
  // (320 - 8, 430 + 4). Both fly at speed 20 along the aim angle minus a half turn of pi/2.
  shipAimAngle = -0.5;  // 10 cos = 8.78, 10 sin = -4.79
  fireTwinShot();
  const PlayerShot& a = playerShots[0];
  const PlayerShot& b = playerShots[1];
  EXPECT_EQ(a.x, 328.0);
  EXPECT_EQ(a.y, 426.0);
  EXPECT_EQ(b.x, 312.0);
  EXPECT_EQ(b.y, 434.0);
  for (const PlayerShot* s : {&a, &b}) {
    EXPECT_EQ(s->angle, -0.5);
    EXPECT_NEAR(s->vx, 20 * std::cos(-0.5 - kHalfPi), 1e-12);
    EXPECT_NEAR(s->vy, 20 * std::sin(-0.5 - kHalfPi), 1e-12);
  }
}

// With one free slot the lone shot flies and is counted, so misses, counted per
// shot, can never exceed the shots fired.
TEST_F(PlayerShipTest, LoneTwinShotIsCountedWithoutCooldownOrSound) {
  // Only slot 299 is free, so only one of the pair can be placed there.
  bossBodyTest = hitTestNoBody;
  for (PlayerShot& s : playerShots) s.kind = 6;
  playerShots[299].kind = 0;
  hold({Key::C});
  headless::ClearLog();
  fireTwinShot();
  EXPECT_EQ(playerShots[299].kind, 8);
  EXPECT_EQ(shotsFired, 1);
  EXPECT_EQ(mainShotCooldown, 0);
  EXPECT_TRUE(calls("PlaySoundHandle").empty());
  // 40 updates carry the shot off the top of the screen, where it is counted as one miss.
  for (int frame = 0; frame < 40; ++frame) updateMainShots(kStagePlaying);
  EXPECT_EQ(missedShots, 1);
  EXPECT_LE(missedShots, shotsFired);
}

// A shot leaving the screen is freed in every state, but missedShots grows only while the stage is
// playing.
TEST_F(PlayerShipTest, MissIsCountedOnlyInPlay) {
  bossBodyTest = hitTestNoBody;
  for (int8_t state : {kStagePlaying, kStageShipDestroyed, kStageBossDestroyed}) {
    missedShots = 0;
    PlayerShot& s = putShot(0, 320, -5);
    s.vy = -20;
    updateMainShots(state);
    EXPECT_EQ(s.kind, 0);
    EXPECT_EQ(missedShots, state == kStagePlaying ? 1 : 0) << int(state);
  }
}

// One update both counts the miss and hits the boss: 5 damage, one hit effect, and one final draw.
TEST_F(PlayerShipTest, ShotLeavingTheScreenOverTheBossMissesAndHits) {
  bossY = 0.0;
  PlayerShot& s = putShot(0, 320, 5);
  s.vy = -20;  // now at -15: off screen, still over the boss box (-30..30)
  headless::ClearLog();
  updateMainShots(kStagePlaying);
  EXPECT_EQ(s.kind, 0);
  EXPECT_EQ(missedShots, 1);
  EXPECT_EQ(bossHp, 995.0);
  EXPECT_EQ(effects[0].type, 1);
  EXPECT_EQ(calls("DrawGraphRotated").size(), 1u);  // drawn once more
}

// After play, a hit still deals damage, but the shot keeps its kind and spawns no effect. In play,
// the same hit frees the shot and adds effect type 1.
TEST_F(PlayerShipTest, HitsAfterPlayFlyOnAndWithoutEffects) {
  for (int8_t state : {kStageShipDestroyed, kStageBossDestroyed}) {
    resetGlobals();
    PlayerShot& s = putShot(0, 320, 100);
    s.vy = -1;
    updateMainShots(state);
    EXPECT_EQ(s.kind, 1) << int(state);
    EXPECT_EQ(bossHp, 995.0);
    EXPECT_EQ(effects[0].type, 0);
  }
  resetGlobals();
  PlayerShot& s = putShot(0, 320, 100);
  updateMainShots(kStagePlaying);
  EXPECT_EQ(s.kind, 0);
  EXPECT_EQ(effects[0].type, 1);
}

// The ring's dx is a random offset within ±10. Its scale runs from 0.1 at age 1 up to 1.0 at age
// 10 and back down to 0.1 at age 19, always drawn with blend mode 2 at weight 250.
TEST_F(PlayerShipTest, ShieldRingGrowsAndShrinksOverTwentyFrames) {
  spawnShieldRing();
  ASSERT_EQ(shieldRings[0].active, 1);
  EXPECT_GE(shieldRings[0].dx, -10);
  EXPECT_LE(shieldRings[0].dx, 10);
  std::vector<double> scales;
  for (int frame = 0; frame < 21; ++frame) {
    headless::ClearLog();
    updateShieldRings();
    for (const auto& c : calls("DrawGraphRotated")) {
      EXPECT_EQ(c.blendMode, 2);
      EXPECT_EQ(c.blendWeight, 250);
      scales.push_back(c.args[2]);
    }
  }
  ASSERT_EQ(scales.size(), 19u);  // ages 1..19; age 20 has shrunk to nothing
  EXPECT_NEAR(scales[0], 0.1, 1e-9);
  EXPECT_NEAR(scales[9], 1.0, 1e-9);
  EXPECT_NEAR(scales[18], 0.1, 1e-9);
  EXPECT_EQ(shieldRings[0].active, 0);
}

// The pool holds 10 rings and the eleventh is dropped. Each ring placed makes two GetRandom calls,
// giving 20, and the dropped one makes none.
TEST_F(PlayerShipTest, EleventhRingIsDropped) {
  for (int i = 0; i < 11; ++i) spawnShieldRing();
  for (const ShieldRing& r : shieldRings) EXPECT_EQ(r.active, 1);
  EXPECT_EQ(calls("GetRandom").size(), 20u);
}

// Starts from a full 300-shot pool of mixed kinds and runs every routine together for 200 frames,
// with guarding on frames 41 to 49 of each 50. Misses may include the 300 preloaded shots, so the
// bound is shotsFired + 300.
TEST_F(PlayerShipTest, FullPoolsRunWithoutFault) {
  shipType = 0;
  hold({Key::C, Key::Left, Key::Up});
  bossBodyTest = hitTestZoharBody;
  for (int i = 0; i < 300; ++i) putShot(i, 20.0 + i * 2, 440.0 - i, i % 2 ? 1 : 8).vy = -3;
  for (int frame = 0; frame < 200; ++frame) {
    moveShipAiming();
    playFrame(frame % 2 ? fireSingleShot : fireTwinShot, frame % 50 > 40);
    spawnShieldRing();
    updateShieldRings();
    updateEffects();
    invulnerableFrames = 0;
    hitTestPlayer(playerX, playerY, 5, 5, 1, 1, 1);
  }
  EXPECT_LE(missedShots, shotsFired + 300);
  EXPECT_GT(score, 0u);
}

}  // namespace
