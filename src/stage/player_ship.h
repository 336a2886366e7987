// The player's ship: movement styles (each also draws the ship), the main shot
// of each ship model, the player-shot pool shared with the sub-weapons, and the
// shield rings drawn around the guarding ship.
#pragma once

#include <cstdint>

struct PlayerShot {
  double x;  // centre, pixels
  double y;
  double vx;  // pixels per frame (kind 3: hundredths; kind 9: the fade step)
  double vy;
  double angle;     // drawing angle, direction of flight or orbit angle, by kind
  int32_t kind;     // 0 free, 1..9
  int32_t hitWidth;  // hit box, centred; halved by shifting right one bit
  int32_t hitHeight;
  int32_t damage;
  double energyGain;  // added to playerEnergy by each hit
  double* targetX;    // homing target (kinds 3 and 5)
  double* targetY;
  int32_t* targetAlive;
  int32_t age;         // counting up or down, by kind
  int8_t rehitDelay;   // frames before a piercing shot may hit again
  uint8_t canHit;      // 0: never taken by a hit test
};

struct ShieldRing {
  int32_t active;  // 1 in use, 0 free
  uint32_t age;    // frames since the ring started
  int32_t dx;      // offset from the ship's centre, -10..10
  int32_t dy;
};

constexpr int kPlayerShotCount = 300;
inline PlayerShot playerShots[kPlayerShotCount] = {};
inline ShieldRing shieldRings[10] = {};

// The first free slot of playerShots from index `from` upward, or null.
PlayerShot* findFreePlayerShot(int from = 0);
// Makes slot s a shot of a kind centred on (x, y) with its hit box and whether
// hit tests take it; the kind's other fields are the caller's to write.
void startPlayerShot(PlayerShot* s, int32_t kind, double x, double y, int32_t hitWidth,
                     int32_t hitHeight, uint8_t canHit);
// startPlayerShot in the first free slot; the slot, or null when none is free.
PlayerShot* placePlayerShot(int32_t kind, double x, double y, int32_t hitWidth,
                            int32_t hitHeight, uint8_t canHit);

// Movement of STYLE 0 (free), 1 (bottom line) and 2 (aiming at the boss).
void moveShipFree();
void moveShipBottom();
void moveShipAiming();
// Main shot of the standard ship (shipType 1) and of the second ship (a pair).
void fireSingleShot();
void fireTwinShot();
// Moves, tests against the boss and draws the main shots (kinds 1 and 8).
void updateMainShots(int8_t playState);
void spawnShieldRing();
void updateShieldRings();
