// The boss introduction run by the stage scene before play.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class Background;
class Boss;

// Runs 200 silent background frames, then the 200-frame introduction over the
// live background, boss and ship. On completion sets *playState to
// kStagePlaying, releases its four images and returns true. Returns false when
// it stopped early (Esc, a closed window or quitRequested): *playState is left
// at kStageIntroduction and the caller should end the stage without a
// successor. fade is not used. shimmer is the stage display's shimmer phase
// (advanced here). bossNameImages holds the six plates.
bool runStageIntro(int8_t* playState, int32_t* fade, int32_t* shimmer,
                   const GraphHandle* bossNameImages, Background* background, int32_t fullCooldown,
                   Boss* boss, GraphHandle meterImage, GraphHandle needleImage);

// Scale and weight of the VS banner and stage name at frame k (countdown
// n = 4750 - 25k, zoom count 40 - k, zoom weight 8k).
void stageIntroBanner(int32_t k, double* scale, int32_t* weight);
