// Pool of 100 visual effects (hit slashes, sparks, waves, explosions, debris)
// dispatched by type through effectHandlers. Effects carry no game rules:
// nothing tests against them and they never hurt anything.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct Effect {
  double x;         // centre (type 10: 3 pixels right of and below the image's corner)
  double y;
  double vx;        // velocity in pixels per frame (types 2 and 10)
  double vy;
  double angle;     // drawing rotation in radians (types 1, 2 and 4)
  uint8_t type;     // 0 free, 1..10 index into effectHandlers
  int32_t counter;  // frame count; a negative start is a delay for types 6 and 8
  const GraphHandle* image;  // a scene's handle variable, or the first of a divided image's cells
};

inline Effect effects[100] = {};
extern void (*const effectHandlers[11])(Effect*);

// The empty routine: effect type 0, and every other do-nothing slot of the game.
void doNothing();
void doNothing(Effect* effect);

// Runs the routine of every slot in slot order (advance and draw).
void updateEffects();

// Every spawner takes the first free slot; with none free the effect is dropped.
void spawnHitSlash(double x, double y);
void spawnHitSparks(double x, double y);  // up to four sparks
void spawnHitWave(double x, double y);
// The slash, the sparks and the wave, in this order: the mark of a shot's hit.
void spawnHitEffects(double x, double y);
void spawnShieldWave(double x, double y);
void spawnBlastWave(double x, double y);
void spawnBurstWave(double x, double y, int32_t startCounter);
void spawnLargeBurstWave(double x, double y);
// Type 8 with explodeImage or type 9 with explode2Image.
void spawnEffect(double x, double y, int32_t startCounter, uint8_t type, const GraphHandle* image);
void spawnDebris(double x, double y);  // up to four pieces

// The type routines, exposed for tests and for the handler table.
void updateHitSlash(Effect* e);
void updateHitSpark(Effect* e);
void updateHitWave(Effect* e);
void updateShieldWave(Effect* e);
void updateBlastWave(Effect* e);
void updateBurstWave(Effect* e);
void updateLargeBurstWave(Effect* e);
void updateExplosion(Effect* e);
void updateLargeExplosion(Effect* e);
void updateDebris(Effect* e);
