// Stage 3 boss: an ice body that wanders over the upper half of the screen
// with six destroyable arms (bossParts 0..5). In its first phase field hazards
// (bossParts 6..10) strike from random places; then it throws clouds, circling
// shots and rising ice edges; last, the arms leave for the screen edges and
// the body fires a downward beam.
#pragma once

#include <cstdint>

#include "stage/boss.h"

class ZoanBoss : public Boss {
 public:
  void load(int8_t* playState, int32_t* fade) override;
  void update() override;
  void draw() override;

  int32_t wanderCounter = 0;  // frames of the current wander leg: 1..350, then 0
  // Where each arm settles on the screen edge once the last phase begins.
  int32_t edgeX[6] = {50, 50, 50, 590, 590, 590};
  int32_t edgeY[6] = {50, 240, 430, 50, 240, 430};
  double armTargetAngle[6] = {};  // radians, the spread of the middle phase
  int subImage = -1;
  int armImage = -1;
  int backImage = -1;
  int pillarImage = -1;
  int iceImages[3] = {-1, -1, -1};
  int iceCloudImage = -1;
  int iceEdgeImages[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int mineImages[2] = {-1, -1};
  int iceRockImages[4] = {-1, -1, -1, -1};
  int orbitImage1 = -1;
  int orbitImage2 = -1;
  int circlingShotImages[4] = {-1, -1, -1, -1};
  int auraImage = -1;
  int beamSparkImages[3] = {-1, -1, -1};
  int beamImage = -1;
  int dropImage = -1;

  static constexpr int kArms = 6;
  static constexpr int kFirstHazard = 6;
  static constexpr int kLastHazard = 10;

  void updatePhase1();
  void updatePhase2();
  void moveArms();
  void runHazard(BossPart* hazard);

 private:
  void wander();
};
