// Contacts between the ship, the boss and the shots; damage, score and tension.
//
// Every hit box is centred on its position with integer halves (a PlayerShot's
// size is halved by shifting right one bit), and two boxes hit only when they
// overlap strictly on both axes: touching edges do not count.
#pragma once

#include <cstdint>

struct PlayerShot;

// Tests the box (x, y, w, h) against the ship's hit box; on overlap calls
// damagePlayer and returns 1 (also when the ship is invulnerable), else 0.
int hitTestPlayer(int32_t x, int32_t y, int32_t w, int32_t h, int32_t hpDamage,
                  int32_t energyDamage, int32_t guardCost);
// A hit on the ship: ignored while invulnerable; guarded it costs energy (and
// may start a shield wave), unguarded hit points, energy and multiplier.
void damagePlayer(int32_t hpDamage, int32_t energyDamage, int32_t guardCost);
// True when the shot hit the boss's body (damage, score, combo and sound done);
// the caller decides whether the shot is consumed.
bool hitTestBoss(PlayerShot* shot);
// The first player shot that hits the box (x, y, w, h): consumes it (unless it is
// a blade, or an arrow with pierceFlag set), makes the hit effects, adds energy
// and combo, and returns its damage; 0 when none hits. Targets other than the
// boss's body apply the damage themselves.
int32_t hitTestPlayerShots(int32_t x, int32_t y, int32_t w, int32_t h, int32_t pierceFlag);
void damageBoss(int32_t damage, double energyGain);
// 0 after paying amount out of playerEnergy; -1 (and nothing paid) when short.
int spendEnergy(double amount);
// Once per frame: moves the needle and adds its share to tensionFactor.
void updateTensionMeter();

// Body tests, one chosen per stage into bossBodyTest.
inline bool (*bossBodyTest)(PlayerShot*) = nullptr;
bool hitTestZoharBody(PlayerShot* shot);       // image box or the 130 x 20 centre bar
bool hitTestZechariahBody(PlayerShot* shot);   // centre within 45 pixels
bool hitTestZoanBody(PlayerShot* shot);        // image box, narrowed and raised
bool hitTestBossImageBox(PlayerShot* shot);    // the image box
bool hitTestNoBody(PlayerShot* shot);          // never

// Strict overlap of two centred boxes given by centres and integer halves.
inline bool boxesOverlap(double ax, double ay, int aw, int ah, double bx, double by, int bw,
                         int bh) {
  return ax - aw < bx + bw && ax + aw > bx - bw && ay - ah < by + bh && ay + ah > by - bh;
}
