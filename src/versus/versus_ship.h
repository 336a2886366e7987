// Versus mode: the two ships, their gauges and guard sparks, the special
// attacks, the computer player and the count-down / winner overlays.
//
// Angles are whole degrees, 0 pointing straight up (toward smaller y) and
// growing clockwise on the screen.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Phase of the running battle: 0 READY count-down, 1 fight, 2 player 1 won,
// 3 player 2 won. Written by the count-down and by the bullet update's win
// test, read by the computer player and the banner.
inline uint8_t versusPhase = 0;
// Highest sub-weapon index (sub-weapons cycle 0..versusMaxSubWeapon); the
// battle sets it to 3 at set-up.
inline uint8_t versusMaxSubWeapon = 3;

// The bullet pool, its record and its spawner live with the bullet code
// (versus_bullets.h); only pointers to the pool pass through here.
struct VersusBullet;

// One side of the battle. Player 1 starts at the bottom, player 2 at the top.
struct VersusPlayer {
  int32_t x = 320;
  int32_t y = 425;
  int32_t aim = 0;             // degrees; turned toward the opponent each frame
  int32_t fireCooldown = 0;    // frames until a shot or special may fire
  int32_t guarding = 0;        // 1 while guarding this frame
  double attackPower = 1.0;    // damage multiplier of this ship's bullets
  float life = 300.0f;         // the ship loses when it is below 0
  float shotGauge = 100.0f;    // 5 per normal shot
  float guardGauge = 100.0f;   // 2 per guarding frame
  float specialGauge = 100.0f; // 6, 15, 22 or 32 per special
  uint8_t hitCooldown = 0;     // while above 0, touching bullets are absorbed
  uint8_t hitFlash = 0;        // flash overlay frames left
  uint8_t subWeapon = 0;       // 0..versusMaxSubWeapon: picks the special
  uint8_t shotExhausted = 0;   // 1 from empty until refilled to 100
  uint8_t guardExhausted = 0;
  uint8_t specialExhausted = 0;
  uint8_t isComputer = 0;      // 1 when runVersusComputerPlayer steers it
};

// Start values of a side (1 = bottom ship, 2 = top ship).
VersusPlayer makeVersusPlayer(int side, bool isComputer);

// One guard spark, drawn around its owner's ship.
struct VersusShield {
  int32_t dx = 0, dy = 0;  // offset from the owner's centre, -10..10
  int32_t active = 0;      // 1 while shown, 0 = free slot
  int32_t life = 0;        // frames left, 20 at start
  int32_t owner = 0;       // side 1 or 2
};
constexpr int kVersusShieldCount = 50;

// Computer-player state: zero at program start and never reset, so a computer
// side carries its wandering from one battle into the next. Index = side - 1.
inline uint8_t cpuMovingLeft[2] = {};
inline int32_t cpuTargetX[2] = {};
inline uint8_t cpuMovingUp[2] = {};
inline int32_t cpuTargetY[2] = {};
// Frames of guard left in the current burst; shared by both sides.
inline uint8_t cpuGuardBurst = 0;

// Human movement by that side's keys / pad, clamped to x 20..620, y 55..425;
// the aim-turn keys (K/J, D/S) turn the aim by 5 degrees.
void moveVersusPlayer1(VersusPlayer* ship);
void moveVersusPlayer2(VersusPlayer* ship);

// One frame of refill of one gauge (the battle passes slowStep 0.5).
void refillVersusGauge(float* gauge, uint8_t* exhausted, float slowStep);
// One gauge as slanted lines, trunc(value * 0.9) of them, step +1 or -1 per
// line. The caller sets the blend mode.
void drawVersusGauge(float value, int blue, int x, int y, int8_t step);

// Starts one spark for owner when *shieldTick is 0 and a slot is free.
void addVersusShield(VersusShield* shields, int owner, const uint8_t* shieldTick);
// Ages and draws every spark around its owner's ship.
void drawVersusShields(VersusShield* shields, GraphHandle image,
                       const VersusPlayer* player1, const VersusPlayer* player2);

// Fires the special of the ship's sub-weapon; dx, dy is the side offset the
// battle computed from the aim. Spends gauge and cooldown even when the pool
// had no room.
void fireVersusSpecial(VersusPlayer* ship, VersusBullet* bullets, int dx, int dy,
                       int owner);

// One frame of computer control of ship (owner 1 or 2): wander, and in the
// fight fire, guard, use specials and change sub-weapon.
void runVersusComputerPlayer(int dx, int dy, VersusPlayer* ship, VersusBullet* bullets,
                             VersusShield* shields, const uint8_t* shieldTick,
                             int owner);

// One frame of the READY count-down ("VSREADY.bmp" cells 0..9); at a counter
// of 240 it starts the fight (phase 1, counter 0); then counter + 1.
void drawVersusReady(int* counter, const GraphHandle cells[10]);
// One frame of the winner banner ("VSWIN.bmp" cells 0..7, then "VSWIN2.bmp"
// cells 0..2); counter + 1.
void drawVersusWinBanner(int* counter, const GraphHandle cells[11]);
