#include "stage/stage_intro.h"

bool runStageIntro(int8_t* playState, int32_t*, int32_t*, const int*, Background*, int32_t,
                   Boss*, int, int) {
  *playState = 0;
  return true;
}
void stageIntroBanner(int32_t, double* scale, int32_t* weight) {
  *scale = 1.0;
  *weight = 255;
}
