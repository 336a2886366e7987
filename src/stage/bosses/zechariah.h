// Stage 2 boss: a body ringed by eight satellites at a radius of 75 pixels
// that fire most of its shots. It slides from side to side, spins the ring up
// and down, dashes at the ship and, in its last phase, drops a bomb.
#pragma once

#include <cstdint>

#include "stage/boss.h"

class ZechariahBoss : public PhasedBoss {
 public:
  void load(int8_t* playState, int32_t* fade) override;
  void draw() override;

  // Sub-routines spanning many frames: each keeps its own call counter and
  // returns true on its last call, having set that counter back to 0.
  bool spinUpAndFire();
  bool dash();
  bool bombPattern();

  static constexpr int kSatellites = 8;
  static constexpr double kSatelliteRadius = 75.0;
  static constexpr double kRestY = 80.0;

  uint8_t movingRight = 0;  // slide direction: 1 right, 0 left
  uint8_t swoopFlag = 0;    // which half of the swoop the body is in
  int8_t spin = 0;          // turn of every satellite, degrees per drawn frame
  double aimAngle = 0.0;    // a direction toward the ship kept between frames
  int32_t spinUpCounter = 0;
  int32_t dashCounter = 0;
  int32_t bombCounter = 0;
  GraphHandle satelliteImage = 0;
  GraphHandle normalShotImages[3] = {};
  GraphHandle particleImages[3] = {};
  GraphHandle spiralShotImage = 0;
  GraphHandle spinShotImage = 0;
  GraphHandle bombImage = 0;
  GraphHandle bombExplosionImage = 0;
  GraphHandle shockWaveImage = 0;
  GraphHandle lightImages[3] = {};
  GraphHandle smallLightImages[3] = {};
  GraphHandle bombParticleImages[3] = {};
  GraphHandle fireImages[2] = {};
  GraphHandle blastImages[16] = {};

 private:
  void updatePhase0() override;
  void updatePhase1() override;
  void updatePhase2() override;
  void slide();
  void swoop();
  // Direction from the body centre to the ship, radians.
  double directionToShip() const;
  // Frames of a dash's glide: 45 - 5 x difficulty, at least 1.
  int32_t dashLength() const;

  // Calls fn(part) for satellites 0, step, 2 x step, ... below 8; a step
  // below 1 counts as 1 (every satellite), so no step can loop for ever.
  template <typename Fn>
  void forSatellites(int step, Fn fn);
  // From each satellite a kind-2 fireball aimed at the ship at the fireball
  // speed, the cell drawn before the speed.
  void fireballsAtShip();
};
