// Stage 5 boss: a stack of translucent layers with eight fire orbs swinging
// through it. It alternates an attack pattern with a relocation (fade out,
// glide to a random point, fade in), and its three phases, chosen as the hit
// points fall, each bring their own patterns and a faster relocation.
#pragma once

#include <cstdint>

#include "stage/boss.h"

class ZendBoss : public PhasedBoss {
 public:
  void load(int8_t* playState, int32_t* fade) override;
  void draw() override;

  // The pattern machines of the three phases, run by update.
  void updatePhase0() override;
  void updatePhase1() override;
  void updatePhase2() override;
  // One frame of the relocation; true on the frame it ends.
  bool relocate();
  // Ends the running attack: the relocation (pattern step `step`) follows.
  void startRelocation(int32_t step);

  int32_t targetX = 0, targetY = 0;  // the point of the current relocation
  int32_t fadeOffset = 0;       // added to every blend weight of the body and the orbs
  int32_t volleyIndex = 0;      // volleys fired so far by the prison grid
  int32_t relocationCounter = 0;  // frames into the relocation (0 = none under way)
  GraphHandle layerImages[4] = {};
  GraphHandle glowImage = 0;  // the body glow, also the picture of the charging orbs
  GraphHandle fireOrbImages[2] = {};
  GraphHandle normalImages[3] = {};
  GraphHandle bladeCarrierImage = 0;
  GraphHandle laserImage = 0;
  GraphHandle verticalBarImage = 0;
  GraphHandle horizontalBarImage = 0;
  GraphHandle convergingImage = 0;
  GraphHandle vortexShotImage = 0;
  GraphHandle vortexWaveImages[3] = {};
  GraphHandle vortexParticleImage = 0;
  GraphHandle vortexLightImages[3] = {};
  GraphHandle reaimImages[4] = {};
  GraphHandle waveImage = 0;  // loaded with the rest of the set, drawn by nobody

 private:
  // Relocates; on the frame that ends, picks the next attack of the phase at
  // random, or moves on to nextPhase's first attack once the hit points are
  // below hpShare of the full.
  void relocateThenChoose(double hpShare, int8_t nextPhase);
  void spawnChargingOrb(double x, double y);
  void drawOrbs(bool frontPass);
};
