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
  double armTargetAngle[6] = {};  // radians, the spread of the middle phase
  GraphHandle subImage = 0;
  GraphHandle armImage = 0;
  GraphHandle backImage = 0;
  GraphHandle pillarImage = 0;
  GraphHandle iceImages[3] = {};
  GraphHandle iceCloudImage = 0;
  GraphHandle iceEdgeImages[16] = {};
  GraphHandle mineImages[2] = {};
  GraphHandle iceRockImages[4] = {};
  GraphHandle orbitImage1 = 0;
  GraphHandle orbitImage2 = 0;
  GraphHandle circlingShotImages[4] = {};
  GraphHandle auraImage = 0;
  GraphHandle beamSparkImages[3] = {};
  GraphHandle beamImage = 0;
  GraphHandle dropImage = 0;

  static constexpr int kArms = 6;
  static constexpr int kFirstHazard = 6;
  static constexpr int kLastHazard = 10;
  // Where each arm settles on the screen edge once the last phase begins.
  static constexpr int32_t kEdgeX[kArms] = {50, 50, 50, 590, 590, 590};
  static constexpr int32_t kEdgeY[kArms] = {50, 240, 430, 50, 240, 430};

  void updatePhase1();
  void updatePhase2();
  void moveArms();
  void runHazard(BossPart* hazard);

 private:
  void wander();
};
