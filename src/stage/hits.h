// Contacts between the ship, the boss and the shots; damage, score and tension.
#pragma once

#include <cstdint>

struct PlayerShot;

int hitTestPlayer(int32_t x, int32_t y, int32_t w, int32_t h, int32_t hpDamage,
                  int32_t energyDamage, int32_t guardCost);
void damagePlayer(int32_t hpDamage, int32_t energyDamage, int32_t guardCost);
bool hitTestBoss(PlayerShot* shot);
int32_t hitTestPlayerShots(int32_t x, int32_t y, int32_t w, int32_t h, int32_t pierceFlag);
void damageBoss(int32_t damage, double energyGain);
int spendEnergy(double amount);
void updateTensionMeter();

// Body tests, one chosen per stage into bossBodyTest.
inline bool (*bossBodyTest)(PlayerShot*) = nullptr;
bool hitTestZoharBody(PlayerShot* shot);
bool hitTestZechariahBody(PlayerShot* shot);
bool hitTestZoanBody(PlayerShot* shot);
bool hitTestBossImageBox(PlayerShot* shot);
bool hitTestNoBody(PlayerShot* shot);

// Strict overlap of two centred boxes given by centres and integer halves.
inline bool boxesOverlap(double ax, double ay, int aw, int ah, double bx, double by, int bw,
                         int bh) {
  return ax - aw < bx + bw && ax + aw > bx - bw && ay - ah < by + bh && ay + ah > by - bh;
}
