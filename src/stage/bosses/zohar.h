// Stage 1 boss: a winged body that sways over the top of the screen and
// attacks in two phases (aimed and wave patterns, then lasers and rings).
#pragma once

#include <cstdint>

#include "stage/boss.h"

class ZoharBoss : public PhasedBoss {
 public:
  void load(int8_t* playState, int32_t* fade) override;
  void draw() override;

  uint8_t lightCellBase = 0;  // first of the three light cells: 0 in phase 0, 3 in phase 1
  uint8_t movingLeft = 0;
  uint8_t movingUp = 0;
  int8_t lightTimer = 0;  // counts draws 1..100, then 0
  GraphHandle subImage = 0;
  GraphHandle wingImage = 0;
  GraphHandle lightImages[6] = {};
  GraphHandle smallShotImages[3] = {};
  GraphHandle waveImage = 0;
  GraphHandle aimedShotImage = 0;
  GraphHandle lanceImage = 0;
  GraphHandle laserImage = 0;
  GraphHandle curveShotImage = 0;

 private:
  void sway();
  void updatePhase0() override;
  void updatePhase1() override;
};
