#include "stage/hud.h"

void drawNumber(int64_t, int32_t, int32_t, int32_t, int32_t) {}
void drawPlayerHud() {}
void drawHudCornerLines() {}
void advanceShimmer(int32_t* shimmer) {
  *shimmer += 5;
  if (*shimmer > 950) *shimmer = 0;
}
int32_t shimmerLevel(int32_t, int32_t) { return 0; }
void drawSubWeaponGauge(int32_t, int32_t, int32_t) {}
void drawTensionMeter(int, int) {}
void drawBossBar(int32_t, double, int32_t) {}
void drawBossNamePlate(const int*, int) {}

BonusMessageList::BonusMessageList()
    : rowKinds(new uint8_t[7]()), rowTimers(new uint8_t[7]()), rowValues(new uint32_t[7]()) {}
BonusMessageList::~BonusMessageList() {
  delete[] rowKinds;
  delete[] rowTimers;
  delete[] rowValues;
}
void BonusMessageList::add(uint8_t, uint32_t) {}
void BonusMessageList::draw() {}

QueuedBonusMessages::QueuedBonusMessages()
    : queueKinds(new uint8_t[10]()), queueValues(new uint32_t[10]()) {}
QueuedBonusMessages::~QueuedBonusMessages() {
  delete[] queueKinds;
  delete[] queueValues;
}
void QueuedBonusMessages::enqueue(uint8_t, uint32_t) {}
void QueuedBonusMessages::pump() {}
