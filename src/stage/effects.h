// Pool of 100 visual effects dispatched by type through effectHandlers.
#pragma once

#include <cstdint>

struct Effect {
  double x, y, vx, vy, angle;
  uint8_t type;     // 0 free, 1..10
  int32_t counter;  // frame count; negative start is a delay for types 6 and 8
  int* image;       // a handle variable, or the first of a divided image's cells
};

inline Effect effects[100] = {};
extern void (*const effectHandlers[11])(Effect*);

void doNothing();
void updateEffects();

void spawnHitSlash(double x, double y);
void spawnHitSparks(double x, double y);
void spawnHitWave(double x, double y);
void spawnShieldWave(double x, double y);
void spawnBlastWave(double x, double y);
void spawnBurstWave(double x, double y, int32_t startCounter);
void spawnLargeBurstWave(double x, double y);
void spawnEffect(double x, double y, int32_t startCounter, uint8_t type, int* image);
void spawnDebris(double x, double y);
