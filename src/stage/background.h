// Scrolling backdrops. The stage draws one of the two stage backgrounds first
// in every frame: hexagon cells for stages 1 to 5, a spiral for stage 6.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class Background {
 public:
  virtual ~Background() = default;
  // Loads the images and sets the initial state; runs once before drawFrame.
  virtual void load() = 0;
  // Advances the animation one frame and draws it; the meaning of level belongs
  // to the class (the stage backgrounds ignore it).
  virtual void drawFrame(int32_t level) = 0;
};

struct HexCell {
  int32_t x, y;  // top-left corner
  int32_t kind;  // 0 free, 1 front layer, 2 back layer
};

class StageBackground : public Background {
 public:
  void load() override;
  void drawFrame(int32_t level) override;

  HexCell cells[300] = {};
  GraphHandle frontImage = 0;
  GraphHandle backImage = 0;
  int32_t frontTimer = 0;
  int32_t backTimer = 0;
};

struct SpiralParticle {
  double x, y;
  double vx, vy;  // outward drift
  double angle;   // direction of the last turning step
  int8_t cell;    // 0..4
};

class ExStageBackground : public Background {
 public:
  void load() override;
  void drawFrame(int32_t level) override;

  GraphHandle overlayImage = 0;
  GraphHandle particleImages[5] = {};
  SpiralParticle particles[50] = {};
};

// Fall speeds of the hexagon layers (pixels per frame) for a stage.
int32_t hexBackSpeed(int32_t stage);
int32_t hexFrontSpeed(int32_t stage);

// The background of a stage: ExStageBackground for stage 6, else StageBackground
// (not yet loaded).
Background* createStageBackground(int32_t stage);
