#include "stage/background.h"

void StageBackground::load() {}
void StageBackground::drawFrame(int32_t) {}
void ExStageBackground::load() {}
void ExStageBackground::drawFrame(int32_t) {}
int32_t hexBackSpeed(int32_t stage) { return stage == 5 ? 4 : 2; }
int32_t hexFrontSpeed(int32_t stage) { return stage == 5 ? 6 : 3; }
Background* createStageBackground(int32_t stage) {
  if (stage == 6) return new ExStageBackground();
  return new StageBackground();
}
