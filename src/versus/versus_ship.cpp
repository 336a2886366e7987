// Versus ships: human movement, gauges, guard sparks, specials, the computer
// player and the count-down / winner overlays.
#include "versus/versus_ship.h"

#include <algorithm>
#include <cmath>

#include "shell/shell.h"
#include "stage/hud.h"
#include "versus/versus_bullets.h"

namespace {

// The box a human ship is held in after each move: x 20..620, y 55..425.
constexpr int kFieldLeft = 20, kFieldRight = 620, kFieldTop = 55, kFieldBottom = 425;

// The aim-turn keys of both sides, used in the controls below.
constexpr int kKeyJ = 36, kKeyK = 37, kKeyS = 31, kKeyD = 32;

// Keys and pad of one human side: up, down, left, right with their pad mask
// indices, and the two aim-turn keys (keyboard only).
struct MoveControls {
  int pad;
  int upKey, downKey, leftKey, rightKey;
  int upMask, downMask, leftMask, rightMask;
  int clockwiseKey, counterKey;
};

// Player 1 uses pad 1 and the arrow keys, with K turning the aim clockwise and J
// counter-clockwise; player 2 uses pad 2, T/G/F/H, and D and S.
constexpr MoveControls kPlayer1Controls = {1, Key::Up, Key::Down, Key::Left, Key::Right,
                                           4, 5, 7, 6, kKeyK, kKeyJ};
constexpr MoveControls kPlayer2Controls = {2, Key::T, Key::G, Key::F, Key::H,
                                           12, 13, 15, 14, kKeyD, kKeyS};

bool controlDown(const MoveControls& c, int maskIndex, int key) {
  return isControlDown(c.pad, padButtonMasks[maskIndex], key) != 0;
}

// Each direction is applied and clamped before the next, so holding up and down together cancels
// out except at an edge: at y 55, up gives 48, clamped to 55, then down gives 62. The aim moves 5
// degrees per frame and is never wrapped into 0..359.
void moveHuman(VersusPlayer* ship, const MoveControls& c) {
  if (controlDown(c, c.upMask, c.upKey)) ship->y -= 7;
  if (ship->y <= kFieldTop) ship->y = kFieldTop;
  if (controlDown(c, c.downMask, c.downKey)) ship->y += 7;
  if (ship->y >= kFieldBottom) ship->y = kFieldBottom;
  if (controlDown(c, c.leftMask, c.leftKey)) ship->x -= 7;
  if (ship->x <= kFieldLeft) ship->x = kFieldLeft;
  if (controlDown(c, c.rightMask, c.rightKey)) ship->x += 7;
  if (ship->x >= kFieldRight) ship->x = kFieldRight;
  if (IsKeyDown(c.clockwiseKey)) ship->aim += 5;
  if (IsKeyDown(c.counterKey)) ship->aim -= 5;
}

// Draws one zooming, fading cell of the count-down or the banner.
void drawZoomCell(int x, int y, double scale, int weight, GraphHandle cell) {
  SetBlendMode(1, weight);
  DrawGraphRotated(x, y, scale, 0.0, cell, 1, 0);
  SetBlendMode(0, 0);
}

// Zoom-in of a cell that appears at frame `start`: from 1.45 down to 1.0 over
// nine frames while its weight rises by 25 per frame.
void drawAppearingCell(int x, int y, int c, int start, GraphHandle cell) {
  // Traced from start: one frame later the scale is 29 * 0.05 = 1.45 and the weight 25; ten frames
  // later the scale reaches 1.0 and the weight 250; from eleven frames on, the weight is capped at
  // 255.
  double scale = std::max(1.0, (start - c + 30) * 0.05);
  int weight = std::min(255, (c - start) * 25);
  drawZoomCell(x, y, scale, weight, cell);
}

}  // namespace

// Side 1 keeps the structure's defaults. Any other side starts at the top edge (y 55) with aim
// 180, which points down because angles grow clockwise from straight up.
VersusPlayer makeVersusPlayer(int side, bool isComputer) {
  VersusPlayer p;
  if (side != 1) {
    p.y = 55;
    p.aim = 180;
  }
  p.isComputer = isComputer ? 1 : 0;
  return p;
}

void moveVersusPlayer1(VersusPlayer* ship) { moveHuman(ship, kPlayer1Controls); }

void moveVersusPlayer2(VersusPlayer* ship) { moveHuman(ship, kPlayer2Controls); }

// Exhaustion is tested after the refill, so a gauge that is not exhausted is marked only when it
// is at or below -1 before the call. Once marked, it refills by slowStep until it reaches 100.
void refillVersusGauge(float* gauge, uint8_t* exhausted, float slowStep) {
  if (*gauge < 100.0f) *gauge += *exhausted ? slowStep : 1.0f;
  if (*gauge <= 0.0f) *exhausted = 1;
  if (*gauge >= 100.0f) *exhausted = 0;
}

// One slanted line per 0.9 of the value: 100 gives 90 lines. A value that truncates to 0 or below,
// or is not a number, draws nothing. The count is capped at 1000.
void drawVersusGauge(float value, int blue, int x, int y, int8_t step) {
  double lines = std::trunc(value * 0.9);
  if (!(lines > 0.0)) return;
  int n = lines > 1000.0 ? 1000 : static_cast<int>(lines);
  const unsigned int colour = ScreenColorFromRgb(50, 220, blue);
  drawSlantedLines(0, n, x, y, x - 3, y + 5, [colour](int32_t) { return colour; }, step);
}

// Adds a spark only on frames when the shared tick is 0. The spark starts at a random offset
// around the ship and lives 20 frames. A full pool drops it.
void addVersusShield(VersusShield* shields, int owner, const uint8_t* shieldTick) {
  if (*shieldTick > 0) return;
  for (int i = 0; i < kVersusShieldCount; ++i) {
    VersusShield& s = shields[i];
    if (s.active != 0) continue;
    s.active = 1;
    s.dx = GetRandom(20) - 10;
    s.dy = GetRandom(20) - 10;
    s.life = 20;
    s.owner = owner;
    return;
  }
}

// The scale grows from 0.1 at life 19 to 1.0 at life 10, then shrinks to 0.1 at life 1. At life 0
// the slot is freed. Each spark follows its owner's ship, because its offset is applied to the
// ship's current position.
void drawVersusShields(VersusShield* shields, GraphHandle image,
                       const VersusPlayer* player1, const VersusPlayer* player2) {
  SetBlendMode(2, 250);
  for (int i = 0; i < kVersusShieldCount; ++i) {
    VersusShield& s = shields[i];
    if (s.active != 1) continue;
    s.life -= 1;
    double scale;
    if (s.life == 0) {
      s.active = 0;
      scale = 0.0;  // its last draw shows nothing
    } else if (s.life < 10) {
      scale = s.life * 0.1;
    } else {
      scale = (20 - s.life) * 0.1;
    }
    const VersusPlayer* ship = s.owner == 1 ? player1 : player2;
    DrawGraphRotated(ship->x + s.dx, ship->y + s.dy, scale, 0.0, image, 0, 0);
  }
  SetBlendMode(0, 0);
}

// The gauge costs and cooldowns are applied here without checking the gauge; the caller checks it.
// dx and dy give the mirrored gun offsets. A streak's speed of 100 is in hundredths, so it starts
// at one pixel per frame.
void fireVersusSpecial(VersusPlayer* ship, VersusBullet* bullets, int dx, int dy,
                       int owner) {
  const int x = ship->x, y = ship->y, aim = ship->aim;
  switch (ship->subWeapon) {
    case 0:  // three-way shot
      spawnVersusBullet(x + dx, y + dy, bullets, aim + 15, owner, 1, 10);
      spawnVersusBullet(x, y, bullets, aim, owner, 1, 10);
      spawnVersusBullet(x - dx, y - dy, bullets, aim - 15, owner, 1, 10);
      ship->specialGauge -= 6;
      ship->fireCooldown = 3;
      break;
    case 1:  // twin lances
      spawnVersusBullet(x + dx, y + dy, bullets, aim, owner, 5, 15);
      spawnVersusBullet(x - dx, y - dy, bullets, aim, owner, 5, 15);
      ship->specialGauge -= 15;
      ship->fireCooldown = 10;
      break;
    case 2:  // homing streaks, one leaving backwards
      spawnVersusBullet(x + dx, y + dy, bullets, aim, owner, 2, 100);
      spawnVersusBullet(x - dx, y - dy, bullets, aim + 180, owner, 2, 100);
      ship->specialGauge -= 22;
      ship->fireCooldown = 15;
      break;
    case 3:  // missiles
      spawnVersusBullet(x + dx, y + dy, bullets, aim, owner, 6, 10);
      spawnVersusBullet(x - dx, y - dy, bullets, aim, owner, 6, 10);
      ship->specialGauge -= 32;
      ship->fireCooldown = 20;
      break;
    default:
      break;
  }
}

// The wandering runs before the phase test, so a computer ship also moves during the count-down
// and the winner banner. Each frame it moves 7 pixels on each axis.
void runVersusComputerPlayer(int dx, int dy, VersusPlayer* ship, VersusBullet* bullets,
                             VersusShield* shields, const uint8_t* shieldTick,
                             int owner) {
  // Sides other than 1 and 2 do not exist; keep the index inside the arrays.
  const int s = owner == 1 ? 0 : 1;

  // Wander toward a random target on each axis, turning once past it.
  ship->x += cpuMovingLeft[s] ? -7 : 7;
  if (cpuMovingLeft[s] == 0 && ship->x >= cpuTargetX[s]) {
    cpuMovingLeft[s] = 1;
    cpuTargetX[s] = GetRandom(ship->x - 50) + 20;
  }
  if (cpuMovingLeft[s] == 1 && ship->x <= cpuTargetX[s]) {
    cpuMovingLeft[s] = 0;
    cpuTargetX[s] = ship->x + 20 + GetRandom(590 - ship->x);
  }
  ship->y += cpuMovingUp[s] ? -7 : 7;
  if (cpuMovingUp[s] == 0 && ship->y >= cpuTargetY[s]) {
    cpuMovingUp[s] = 1;
    cpuTargetY[s] = GetRandom(ship->y - 60) + 55;
  }
  if (cpuMovingUp[s] == 1 && ship->y <= cpuTargetY[s]) {
    cpuMovingUp[s] = 0;
    cpuTargetY[s] = ship->y + GetRandom(420 - ship->y);
  }

  if (versusPhase != 1) return;

  // Fire the normal pair; whether an enemy bullet is in the air decides guarding.
  bool met = false;
  // Only the first spawn's result is kept. It is true when an occupied slot of the other side
  // comes before the first free slot.
  if (ship->shotExhausted == 0 && ship->fireCooldown == 0 && ship->shotGauge > 10 &&
      ship->guarding == 0 && GetRandom(1) == 0) {
    met = spawnVersusBullet(ship->x + dx, ship->y + dy, bullets, ship->aim, owner, 1, 10);
    spawnVersusBullet(ship->x - dx, ship->y - dy, bullets, ship->aim, owner, 1, 10);
    ship->fireCooldown = 3;
    ship->shotGauge -= 5;
  }

  // Guard in bursts; the burst counter is shared by both sides.
  if (cpuGuardBurst == 0) {
    // cpuGuardBurst is shared, so with two computer sides each call takes one from it, and one
    // side's burst makes the other guard too.
    if (GetRandom(5) == 0 && met) cpuGuardBurst = static_cast<uint8_t>(GetRandom(10) + 20);
  }
  // Each guarding frame costs 2 guard points. While the gauge is exhausted, the burst counter is
  // not reduced.
  if (cpuGuardBurst > 0 && ship->guardExhausted == 0) {
    ship->guardGauge -= 2;
    ship->guarding = 1;
    addVersusShield(shields, owner, shieldTick);
    cpuGuardBurst -= 1;
  } else {
    ship->guarding = 0;
  }

  // This follows the guard decision, so a frame that starts guarding fires no special. The
  // cooldown is shared with the normal pair, so both never fire in the same frame.
  if (ship->specialExhausted == 0 && ship->fireCooldown == 0 && ship->specialGauge > 10 &&
      ship->guarding == 0 && GetRandom(1) == 0) {
    fireVersusSpecial(ship, bullets, dx, dy, owner);
  }

  if (GetRandom(30) == 0) {
    // Steps through the sub-weapons 0..versusMaxSubWeapon and wraps around.
    ship->subWeapon = ship->subWeapon == versusMaxSubWeapon ? 0 : ship->subWeapon + 1;
  }
}

void drawVersusReady(int* counter, const GraphHandle cells[10]) {
  static constexpr int kPlaceX[5] = {225, 275, 325, 380, 425};
  constexpr int kPlaceY = 240;
  const int c = *counter;
  // First word: cells 0..4 appear at frames 0, 20, 40, 60 and 80.
  if (c >= 0 && c < 150) {
    for (int i = 0; i < 5; ++i) {
      if (c > 20 * i) drawAppearingCell(kPlaceX[i], kPlaceY, c, 20 * i, cells[i]);
    }
  } else if (c >= 150 && c < 160) {
    for (int i = 0; i < 5; ++i) {
      drawZoomCell(kPlaceX[i], kPlaceY, (200 - c) * 0.02, (160 - c) * 25, cells[i]);
    }
  } else if (c >= 160 && c < 230) {
    for (int j = 0; j < 5; ++j) {
      int start = 160 + 2 * j;
      if (c > start) drawAppearingCell(kPlaceX[j], kPlaceY, c, start, cells[5 + j]);
    }
  } else if (c >= 230 && c < 240) {
    for (int j = 0; j < 5; ++j) {
      drawZoomCell(kPlaceX[j], kPlaceY, (280 - c) * 0.02, (240 - c) * 25, cells[5 + j]);
    }
  }
  // The fight starts at frame 240. The counter is reset to 0, and the increment below leaves it at
  // 1.
  if (c == 240) {
    versusPhase = 1;
    *counter = 0;
  }
  *counter += 1;
}

// The first line's seven cells appear five frames apart from frame 0, and the second line's cells
// 8..10 appear from frame 40. The counter keeps running; the caller ends the banner.
void drawVersusWinBanner(int* counter, const GraphHandle cells[11]) {
  static constexpr int kFirstX[7] = {180, 225, 265, 320, 375, 425, 475};
  static constexpr int kFirstY[7] = {175, 175, 190, 190, 190, 190, 175};
  static constexpr int kSecondX[3] = {256, 320, 370};
  static constexpr int kSecondY[3] = {287, 292, 291};
  const int c = *counter;
  for (int i = 0; i < 7; ++i) {
    if (c <= 5 * i) continue;
    // The last letter of the first line names the winner.
    int cell = (i == 6 && versusPhase == 3) ? 7 : i;
    drawAppearingCell(kFirstX[i], kFirstY[i], c, 5 * i, cells[cell]);
  }
  if (c >= 40) {
    for (int j = 0; j < 3; ++j) {
      int start = 40 + 5 * j;
      if (c > start) drawAppearingCell(kSecondX[j], kSecondY[j], c, start, cells[8 + j]);
    }
  }
  *counter += 1;
}
