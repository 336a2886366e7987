// Stage 6 boss: five wings on a tilting, turning ring around (320, 200). It has
// no body to hit; a shot that meets a wing hurts the boss. Every 360 frames it
// picks one of six attacks (held in bossPhase), most fired from the wing of the
// same number, and it heals slowly back to its full 4000 hit points.
#pragma once

#include <cstdint>

#include "stage/boss.h"

class LogionBoss : public Boss {
 public:
  void load(int8_t* playState, int32_t* fade) override;
  void update() override;
  void draw() override;

  // One frame of each attack. The first frame of an attack (patternStep 0) only
  // picks its variant into patternStep.
  void attack0();
  void attack1();
  void attack2();
  void attack3();
  void attack4();
  void attack5();

  int32_t ringRadius = 170;
  double ringTilt = 0.0;  // about the vertical axis: the ring is ringRadius x cos(tilt) wide
  double ringTurn = 0.0;  // in the screen plane
  GraphHandle wingImages[5] = {};
  GraphHandle wingGlowImage = 0;
  GraphHandle bounceImage = 0;
  GraphHandle zigzagImage = 0;
  GraphHandle brakeImage = 0;
  GraphHandle lanceImage = 0;
  GraphHandle delayedImage[1] = {};
  GraphHandle seedImages[5] = {};
  GraphHandle fireImages[2] = {};
  GraphHandle curveImage = 0;
  GraphHandle iceEdgeImages[16] = {};
  GraphHandle convergingImage = 0;
  GraphHandle trailImage = 0;
  GraphHandle particleImages[5] = {};

  static constexpr double kFullHp = 4000.0;
  static constexpr double kRingCentreX = 320.0;
  static constexpr double kRingCentreY = 200.0;

 private:
  // On the first frame of an attack: patternStep = 1 or 2 at random. True on
  // that frame, which fires nothing.
  bool chooseVariant();
};
