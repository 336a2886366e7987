// The empty boss and the habits the bosses share.
#include "stage/boss.h"

#include "platform/platform.h"
#include "shell/shell.h"
#include "stage/effects.h"
#include "stage/stage_state.h"

void Boss::beginLoad(int8_t* playStateByte, int32_t* fadeCounter) {
  playState = playStateByte;
  fade = fadeCounter;
  patternStep = 0;
  spare = 0;
  frameCounter = 0;
}

// Loads no body image: -1 makes the stage's measurement of it come out 0 x 0
// instead of asking about whatever handle the variable held last.
void EmptyBoss::load(int8_t* playStateByte, int32_t* fadeCounter) {
  beginLoad(playStateByte, fadeCounter);
  bossImage = -1;
}

void PhasedBoss::update() {
  frameCounter += 1;
  switch (bossPhase) {
    case 0: updatePhase0(); break;
    case 1: updatePhase1(); break;
    case 2: updatePhase2(); break;
    default: break;
  }
}

void EmptyBoss::update() { doNothing(); }
void EmptyBoss::draw() { doNothing(); }

bool bossHpBelow(double share) { return bossMaxHp * share > bossHp; }

int bossImageLeft() { return static_cast<int>(bossX) - bossImageWidth / 2; }
int bossImageTop() { return static_cast<int>(bossY) - bossImageHeight / 2; }

void drawBossHitFlash(int x, int y, GraphHandle image, int trans, int extraWeight) {
  if (bossHitFlash <= 0) return;
  SetBlendMode(2, extraWeight + bossHitFlash);
  DrawGraphAt(x, y, image, trans);
  bossHitFlash -= 50;
}

bool hitBossPart(BossPart* part, int32_t damage) {
  if (damage == 0 || part->state == 0) return false;
  part->hp -= 1;
  if (part->hp >= 0) return false;
  destroyBossPart(part);
  return true;
}

void destroyBossPart(BossPart* part) {
  part->state = 0;
  for (int32_t start : {0, -10, -20}) {
    const int dx = GetRandom(60) - 30;
    const int dy = GetRandom(60) - 30;
    const double x = part->x + dx;
    const double y = part->y + dy;
    spawnBurstWave(x, y, start);
    spawnEffect(x, y, start, 8, &explodeImage);
    spawnDebris(x, y);
  }
  // Single-precision product, as the multiplier is held, then whole tens.
  const float points = currentDifficulty * scoreMultiplier * 1000;
  score += static_cast<uint32_t>(static_cast<int32_t>(points)) / 10 * 10;
}
