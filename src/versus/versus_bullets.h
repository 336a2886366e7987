// The versus battle's bullet pool: normal shots, the special weapons, their
// trail pieces and the fire fragments of bursts and fireworks, for both sides.
// Bullets never collide with each other; every kind but the trail piece is
// tested against the opposing ship.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "versus/versus_ship.h"

struct VersusBullet {
  float x, y;    // drawing centre (kinds 1, 6, 11); top-left corner (kind 12)
  float vx, vy;  // pixels per frame (1, 5, 12); hundredths of a pixel (2, 6)
  float angle;   // radians: start angle, steering angle or drawing angle
  int32_t kind;  // 0 free, or one of the kinds below
  int32_t counter;
  uint8_t owner;  // side that made it: 1 or 2
};
// The pool of both sides' bullets.
constexpr int kVersusBulletCount = 300;

namespace VersusBulletKind {
constexpr int32_t Shot = 1;      // straight
constexpr int32_t Streak = 2;    // homes and accelerates; seen through its trail
constexpr int32_t Lance = 5;     // straight at twice its velocity; seen through its trail
constexpr int32_t Missile = 6;   // homes, accelerates, bursts after 100 frames
constexpr int32_t Trail = 11;    // still, fades out in 10 frames, never hits
constexpr int32_t Fragment = 12; // straight, fades out in 30 frames
}  // namespace VersusBulletKind

// Slots of the image table handed to updateVersusBullets.
namespace VersusBulletImage {
constexpr int Shot1 = 0, Shot2 = 1, Trail1 = 3, Trail2 = 4, Missile1 = 5, Missile2 = 6,
              Fire = 7;
}

// Fills the first free slot (a full pool drops the bullet). Angle in whole
// degrees, 0 straight up and growing clockwise. The result is true when an
// occupied slot of the other side was passed before the filled one (over the
// whole pool when nothing was filled); owners other than 1 and 2 have no
// other side.
bool spawnVersusBullet(int x, int y, VersusBullet* pool, int angleDegrees, int owner,
                       int kind, int speed);

// Tests the box (x, y, width, height), edges included, against the ship's
// 32 x 20 box. 255: nothing to apply (outside the fight, or the bullet was
// absorbed by the guard or the hit cooldown and freed); 0: no overlap;
// 1: a damaging hit, the caller applies the damage.
uint8_t hitTestVersusShip(int x, int y, int width, int height, VersusPlayer* ship,
                          VersusBullet* bullet);

// One frame of every bullet in slot order (move, hit-test, draw), then the win
// test, which sets versusPhase to 3 when player 1's life is below 0 and then
// to 2 when player 2's is. images: player 1's shot, player 2's shot, unused,
// player 1's trail, player 2's trail, player 1's missile, player 2's missile,
// the fire fragment.
void updateVersusBullets(VersusBullet* pool, const GraphHandle images[8],
                         VersusPlayer* player1, VersusPlayer* player2);
