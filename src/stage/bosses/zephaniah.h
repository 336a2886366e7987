// Stage 4 boss: a large body with two hanging ornaments that glides from one
// random point of the upper screen to the next, firing one of six patterns at
// a time, with one to four options beside it (turrets in bossParts that drift,
// aim, fire on their own and can be shot down for points).
#pragma once

#include <cstdint>

#include "stage/boss.h"

class ZephaniahBoss : public Boss {
 public:
  void load(int8_t* playState, int32_t* fade) override;
  void update() override;
  void draw() override;

  // The body's pattern machine (patternStep 0 = choose), called by update.
  void runPattern();
  // One live option's frame: drift, turn, fire, pattern change.
  void runOption(BossPart* option);
  // Picks a new point to glide to and points the unit velocity at it.
  void chooseGlideTarget();

  // Options fly in bossParts[0 .. optionCount() - 1]: difficulty - 1 of them,
  // never more than four (part 4 holds the ornament height).
  static int optionCount();
  // The height at which both ornaments hang; the thunder beams and the
  // thunder lights read it from the same place.
  static double& ornamentY();

  int32_t targetX = 0;
  int32_t targetY = 0;
  GraphHandle upperOrnamentImage = 0;
  GraphHandle lowerOrnamentImage = 0;
  GraphHandle optionImage = 0;
  GraphHandle needleImages[2] = {};
  GraphHandle reflectImages[2] = {};
  GraphHandle strikeImage = 0;
  GraphHandle rainImage = 0;
  GraphHandle lightImages[3] = {};
  GraphHandle thunderImages[6] = {};
  GraphHandle thunderSparkImages[3] = {};

 private:
  void fireFan();
  void fireThunderFrame();
};
