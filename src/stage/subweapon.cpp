#include "stage/subweapon.h"

void EmptyPlugin::load() {}
void EmptyPlugin::fire(int32_t) {}
void EmptyPlugin::updateShots(int8_t) {}
void EmptyPlugin::getCooldown(int32_t*, int32_t* full) { *full = 0; }

void ShotPlugin::load() {}
void ShotPlugin::fire(int32_t) {}
void ShotPlugin::updateShots(int8_t) {}
void ShotPlugin::getCooldown(int32_t* current, int32_t* full) {
  *current = cooldown;
  *full = 6;
}
void ArrowPlugin::load() {}
void ArrowPlugin::fire(int32_t) {}
void ArrowPlugin::updateShots(int8_t) {}
void ArrowPlugin::getCooldown(int32_t* current, int32_t* full) {
  *current = cooldown;
  *full = 27;
}
void ArrowPlugin::spawnTrail(int32_t, int32_t, double) {}
void SlashPlugin::load() {}
void SlashPlugin::fire(int32_t) {}
void SlashPlugin::updateShots(int8_t) {}
void SlashPlugin::getCooldown(int32_t* current, int32_t* full) {
  *current = cooldown;
  *full = 470;
}
void SlashPlugin::spawnAfterimage(int32_t, int32_t, double, int32_t) {}
void BlowPlugin::load() {}
void BlowPlugin::fire(int32_t) {}
void BlowPlugin::updateShots(int8_t) {}
void BlowPlugin::getCooldown(int32_t* current, int32_t* full) {
  *current = cooldown;
  *full = 180;
}
void BlowPlugin::spawnAfterimage(int32_t, int32_t, double) {}
int32_t pluginCooldown(int32_t, int32_t) { return 0; }
void pickRandomTarget(double**, double**, int32_t**) {}
SubWeapon* createSubWeapon(int32_t plugin) {
  switch (plugin) {
    case 1: return new ShotPlugin();
    case 2: return new ArrowPlugin();
    case 3: return new SlashPlugin();
    case 4: return new BlowPlugin();
    default: return new EmptyPlugin();
  }
}
