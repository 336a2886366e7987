// The ship's movement and drawing, the main shots and the shield rings.
#include "stage/player_ship.h"

#include <cmath>

#include "platform/platform.h"
#include "shell/shell.h"
#include "stage/effects.h"
#include "stage/hits.h"
#include "stage/stage_state.h"

PlayerShot* findFreePlayerShot(int from) {
  for (int i = from < 0 ? 0 : from; i < kPlayerShotCount; ++i) {
    if (playerShots[i].kind == 0) return &playerShots[i];
  }
  return nullptr;
}

void startPlayerShot(PlayerShot* s, int32_t kind, double x, double y, int32_t hitWidth,
                     int32_t hitHeight, uint8_t canHit) {
  s->kind = kind;
  s->x = x;
  s->y = y;
  s->hitWidth = hitWidth;
  s->hitHeight = hitHeight;
  s->canHit = canHit;
}

PlayerShot* placePlayerShot(int32_t kind, double x, double y, int32_t hitWidth,
                            int32_t hitHeight, uint8_t canHit) {
  PlayerShot* s = findFreePlayerShot();
  if (s != nullptr) startPlayerShot(s, kind, x, y, hitWidth, hitHeight, canHit);
  return s;
}

// ---- movement ----------------------------------------------------------------------

namespace {

void readArrows(bool vertical) {
  if (vertical) {
    if (isInputDown(Key::Up)) playerY -= 7;
    if (isInputDown(Key::Down)) playerY += 7;
  }
  if (isInputDown(Key::Left)) playerX -= 7;
  if (isInputDown(Key::Right)) playerX += 7;
}

// The ship may reach the top of the screen but never goes below y 430.
void clampShip() {
  const int32_t hw = shipWidth / 2, hh = shipHeight / 2;
  if (playerY > 430) playerY = 430;
  if (playerY - hh < 0) playerY = hh;
  if (playerX - hw < 0) playerX = hw;
  if (playerX + hw > 640) playerX = 640 - hw;
}

// Cell 1 is the hit flash, shown while the ship is invulnerable after a hit.
GraphHandle shipCell() { return shipImages[invulnerableFrames > 1 ? 1 : 0]; }

void drawShipUpright() {
  DrawGraphAt(playerX - shipWidth / 2, playerY - shipHeight / 2, shipCell(), 1);
}

}  // namespace

void moveShipFree() {
  readArrows(true);
  clampShip();
  drawShipUpright();
}

void moveShipBottom() {
  readArrows(false);
  playerY = 430;
  clampShip();
  drawShipUpright();
}

void moveShipAiming() {
  readArrows(true);
  clampShip();
  shipAimAngle = std::atan2(bossX - playerX, playerY - bossY);
  DrawGraphRotated(playerX, playerY, 1.0, shipAimAngle, shipCell(), 1, 0);
}

// ---- main shot --------------------------------------------------------------------------

namespace {

// Steps shared by both main shots: a running cooldown counts down (also while
// guarding); STYLE 1 clears it once the key is found released, so each press
// fires once. Returns true when a shot may be placed this frame.
bool mainShotReady() {
  const bool fireDown = isInputDown(Key::C) != 0;
  if (mainShotCooldown > 0) {
    mainShotCooldown -= 1;
    if (!fireDown && shipStyle == 1) mainShotCooldown = 0;
    return false;
  }
  return fireDown && !playerGuarding;
}

void placeMainShot(PlayerShot* s, double x, double y, int32_t kind, int32_t w, int32_t h,
                   int32_t damage) {
  const double d = shipAimAngle - kHalfPi;  // images face up, flight is 90 degrees less
  startPlayerShot(s, kind, x, y, w, h, 1);
  s->vx = 20 * std::cos(d);
  s->vy = 20 * std::sin(d);
  s->angle = shipAimAngle;
  s->damage = damage;
  s->energyGain = 1.0;
  s->targetX = nullptr;
  s->targetY = nullptr;
  s->targetAlive = nullptr;
  s->age = 0;
  s->rehitDelay = 0;
}

void startCooldown() { mainShotCooldown = shipStyle == 1 ? 2147483647 : 7; }

}  // namespace

void fireSingleShot() {
  if (!mainShotReady()) return;
  PlayerShot* s = findFreePlayerShot();
  if (!s) return;
  placeMainShot(s, playerX, playerY, 1, 20, 35, 5);
  startCooldown();
  shotsFired += 1;
  PlaySoundHandle(shotSound, 1, 1);
}

void fireTwinShot() {
  if (!mainShotReady()) return;
  const int ox = static_cast<int>(10 * std::cos(shipAimAngle));
  const int oy = static_cast<int>(10 * std::sin(shipAimAngle));
  PlayerShot* a = findFreePlayerShot();
  if (!a) return;
  placeMainShot(a, playerX + ox, playerY + oy, 8, 10, 15, 3);
  // Every shot placed is counted, so misses (counted per shot) never exceed it.
  shotsFired += 1;
  PlayerShot* b = findFreePlayerShot(static_cast<int>(a - playerShots) + 1);
  if (!b) return;  // A flies alone; no cooldown, so the next frame tries again
  placeMainShot(b, playerX - ox, playerY - oy, 8, 10, 15, 3);
  shotsFired += 1;
  startCooldown();
  PlaySoundHandle(shotSound, 1, 1);
}

void updateMainShots(int8_t playState) {
  for (PlayerShot& s : playerShots) {
    if (s.kind != 1 && s.kind != 8) continue;
    const GraphHandle image = s.kind == 1 ? mainShotImage : twinShotImage;
    s.x += s.vx;
    s.y += s.vy;
    if (s.y < -10 || s.y > 490 || s.x < -10 || s.x > 650) {
      s.kind = 0;
      if (playState == kStagePlaying) missedShots += 1;
    }
    // Tested even when it just left the screen: a shot on the edge still hits.
    if (hitTestBoss(&s) && playState == kStagePlaying) {
      s.kind = 0;
      spawnHitEffects(s.x, s.y);
    }
    DrawGraphRotated(static_cast<int>(s.x), static_cast<int>(s.y), 1.0, s.angle, image, 1, 0);
  }
}

// ---- shield rings ---------------------------------------------------------------------------

void spawnShieldRing() {
  for (ShieldRing& r : shieldRings) {
    if (r.active != 0) continue;
    r.active = 1;
    r.dx = GetRandom(20) - 10;
    r.dy = GetRandom(20) - 10;
    r.age = 0;
    return;
  }
}

void updateShieldRings() {
  for (ShieldRing& r : shieldRings) {
    if (r.active != 1) continue;
    r.age += 1;
    if (r.age > 20) {
      r.active = 0;
      continue;
    }
    const double scale = r.age < 10 ? 0.1 * r.age : 2.0 - 0.1 * r.age;
    SetBlendMode(2, 250);
    if (scale > 0.0) {  // age 20 has shrunk to nothing
      DrawGraphRotated(playerX + r.dx, playerY + r.dy, scale, 0.0, shieldImage, 1, 0);
    }
    SetBlendMode(0, 0);
  }
}
