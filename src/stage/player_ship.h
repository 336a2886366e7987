// The player's ship: movement styles, main shot, shield rings, player shot pool.
#pragma once

#include <cstdint>

struct PlayerShot {
  double x, y, vx, vy, angle;
  int32_t kind;  // 0 free, 1..9
  int32_t hitWidth, hitHeight;
  int32_t damage;
  double energyGain;
  double* targetX;
  double* targetY;
  int32_t* targetAlive;
  int32_t age;
  int8_t rehitDelay;
  uint8_t canHit;
};

struct ShieldRing {
  int32_t active;
  uint32_t age;
  int32_t dx, dy;
};

inline PlayerShot playerShots[300] = {};
inline ShieldRing shieldRings[10] = {};

void moveShipFree();
void moveShipBottom();
void moveShipAiming();
void fireSingleShot();
void fireTwinShot();
void updateMainShots(int8_t playState);
void spawnShieldRing();
void updateShieldRings();
