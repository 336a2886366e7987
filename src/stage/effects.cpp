// The effect pool: spawners and the per-type advance-and-draw routines.
#include "stage/effects.h"

#include "platform/platform.h"
#include "shell/shell.h"
#include "stage/stage_state.h"

// Indexed by Effect::type, so the order must match the numbers the spawners write. Slot 0 is
// doNothing, so free slots cost only an empty call.
void (*const effectHandlers[11])(Effect*) = {
    doNothing,       updateHitSlash,  updateHitSpark,       updateHitWave,
    updateShieldWave, updateBlastWave, updateBurstWave,      updateLargeBurstWave,
    updateExplosion, updateLargeExplosion, updateDebris,
};

void doNothing() {}
void doNothing(Effect*) {}

void updateEffects() {
  // Each routine both advances and draws, so this loop is also the effects' draw pass, in slot
  // order.
  for (Effect& e : effects) effectHandlers[e.type](&e);
}

namespace {

// Returns the lowest-numbered free slot, or null when all 100 are in use.
Effect* firstFreeEffect() {
  for (Effect& e : effects) {
    if (e.type == 0) return &e;
  }
  return nullptr;
}

// Only position, type, counter and image are written. vx, vy and angle keep the slot's previous
// values, so the spawners whose types read them set them afterwards.
Effect* place(double x, double y, uint8_t type, int32_t counter, const GraphHandle* image) {
  Effect* e = firstFreeEffect();
  if (!e) return nullptr;
  e->x = x;
  e->y = y;
  e->type = type;
  e->counter = counter;
  e->image = image;
  return e;
}

// A scale of 0 or below has nothing to show (a shrinking effect's last frame,
// the first frame after a delay), so it is not handed to the library at all.
void drawCentred(const Effect* e, double scale, double angle) {
  if (scale <= 0.0) return;
  DrawGraphRotated(static_cast<int>(e->x), static_cast<int>(e->y), scale, angle, *e->image,
                   0, 0);
}

// Blend mode returns to 0 afterwards so later draws are unaffected.
void drawAdditive(const Effect* e, int weight, double scale, double angle) {
  SetBlendMode(2, weight);
  drawCentred(e, scale, angle);
  SetBlendMode(0, 0);
}

}  // namespace

// ---- spawners ---------------------------------------------------------------------

void spawnHitSlash(double x, double y) {
  Effect* e = place(x, y, 1, 0, hitSlashImages);
  if (e) e->angle = GetRandom(360) * kDegToRad;
}

void spawnHitSparks(double x, double y) {
  // Each spark turns 70..90 degrees from the previous one and wraps below 360. For example, 300 +
  // 80 gives 380, which becomes 20.
  int d = GetRandom(360);
  for (int i = 0; i < 4; ++i) {
    Effect* e = firstFreeEffect();
    if (!e) continue;
    d = d + 70 + GetRandom(20);
    if (d >= 360) d -= 360;
    const int speed = 8 + GetRandom(1);
    e->type = 2;
    e->counter = 0;
    e->angle = d * kDegToRad;
    e->vx = cosTable[d] * speed;
    e->vy = sinTable[d] * speed;
    // Sparks start 10 pixels out along their own direction, at speed 8 or 9.
    e->x = x + cosTable[d] * 10;
    e->y = y + sinTable[d] * 10;
    e->image = &hitSparkImages[GetRandom(3)];
  }
}

// Starting at counter 4, the wave's first drawn frame is n=5, at scale 0.75.
void spawnHitWave(double x, double y) { place(x, y, 3, 4, &hitWaveImages[1]); }

void spawnHitEffects(double x, double y) {
  spawnHitSlash(x, y);
  spawnHitSparks(x, y);
  spawnHitWave(x, y);
}

void spawnShieldWave(double x, double y) {
  // Starting at 3, the first frame is n=4, at scale 0.6.
  Effect* e = place(x, y, 4, 3, &shieldWaveImage);
  if (e) e->angle = GetRandom(360) * kDegToRad;
}

void spawnBlastWave(double x, double y) { place(x, y, 5, 0, &hitWaveImages[0]); }

void spawnBurstWave(double x, double y, int32_t startCounter) {
  place(x, y, 6, startCounter, &sfWaveImage);
}

void spawnLargeBurstWave(double x, double y) { place(x, y, 7, 0, &sfWaveImage); }

void spawnEffect(double x, double y, int32_t startCounter, uint8_t type, const GraphHandle* image) {
  // 0 marks a free slot, and types above 10 have no routine in the table.
  if (type == 0 || type > 10 || !image) return;  // no routine, or nothing to draw
  place(x, y, type, startCounter, image);
}

void spawnDebris(double x, double y) {
  for (int i = 0; i < 4; ++i) {
    Effect* e = firstFreeEffect();
    if (!e) continue;
    int d = GetRandom(360);
    if (d == 360) d = 0;  // the same direction, and the tables stop at 359
    const int speed = 6 + GetRandom(1);
    e->type = 10;
    // The counter doubles as the draw weight. It falls by 3 each frame from 200 and goes below 0
    // after 67 frames (200 - 201 = -1).
    e->counter = 200;
    e->angle = d * kDegToRad;
    e->image = &explode3Image;
    e->vx = cosTable[d] * speed;
    e->vy = sinTable[d] * speed;
    e->x = x + cosTable[d] * 10;
    e->y = y + sinTable[d] * 10;
  }
}

// ---- type routines -----------------------------------------------------------------

void updateHitSlash(Effect* e) {
  // n 1..10 shows cells 0..4, two frames each; at n=11 the slot is freed before any draw.
  const int n = ++e->counter;
  if (n > 10) {
    e->type = 0;
    return;
  }
  SetBlendMode(2, 255);
  DrawGraphRotated(static_cast<int>(e->x), static_cast<int>(e->y), 1.0, e->angle,
                   e->image[(n - 1) / 2], 0, 0);
  SetBlendMode(0, 0);
}

void updateHitSpark(Effect* e) {
  e->x += e->vx;
  e->y += e->vy;
  const int n = ++e->counter;
  if (n > 10) e->type = 0;
  drawAdditive(e, n <= 6 ? 255 : (10 - n) * 65, 1.0, e->angle);
}

void updateHitWave(Effect* e) {
  const int n = ++e->counter;
  if (n > 14) e->type = 0;
  drawAdditive(e, n <= 10 ? 255 : (14 - n) * 65, 0.15 * n, 0.0);
}

void updateShieldWave(Effect* e) {
  const int n = ++e->counter;
  if (n > 15) e->type = 0;
  drawAdditive(e, n <= 8 ? 255 : (15 - n) * 37, 0.15 * n, e->angle);
}

void updateBlastWave(Effect* e) {
  const int n = ++e->counter;
  if (n > 16) e->type = 0;
  drawCentred(e, 0.5 * n, 0.0);  // in whatever blend mode is in force
}

void updateBurstWave(Effect* e) {
  const int n = ++e->counter;
  // A negative start is a delay. From -10, calls return until n=0, whose scale 0 is skipped, so
  // the first visible frame comes on the eleventh call.
  if (n < 0) return;
  if (n > 40) e->type = 0;
  drawAdditive(e, n <= 20 ? 100 : (40 - n) * 5, 0.08 * n, 0.0);
}

void updateLargeBurstWave(Effect* e) {
  const int n = ++e->counter;
  if (n > 40) e->type = 0;
  drawAdditive(e, n <= 20 ? 200 : (40 - n) * 10, 0.15 * n, 0.0);
}

void updateExplosion(Effect* e) {
  const int n = ++e->counter;
  if (n < 0) return;
  // At 60 or more: a record started above 59 must end too, not live forever.
  if (n >= 60) e->type = 0;
  // n=1 gives scale 0, which is not drawn. Growth peaks at 2.9 for n=30 and n=31, then shrinks to
  // 0 at n=60.
  const double scale = n <= 30 ? (n - 1) * 0.1 : (60 - n) * 0.1;
  drawAdditive(e, n <= 50 ? 230 : (60 - n) * 25, scale, 0.0);
}

void updateLargeExplosion(Effect* e) {
  const int n = ++e->counter;
  if (n >= 100) e->type = 0;
  // Scale peaks at 4.9 at n=50. The weight then fades over the last ten frames, from 250 at n=90
  // to 25 at n=99.
  const double scale = n <= 50 ? (n - 1) * 0.1 : (100 - n) * 0.1;
  drawAdditive(e, n <= 90 ? 255 : (100 - n) * 25, scale, 0.0);
}

void updateDebris(Effect* e) {
  e->x += e->vx;
  e->y += e->vy;
  const int n = e->counter -= 3;
  // Both velocity parts shrink by the same factor each frame, so debris slows along a fixed line.
  e->vx *= 0.9523809523809524;
  e->vy *= 0.9523809523809524;
  if (n < 0) e->type = 0;
  SetBlendMode(2, n);
  // The 3-pixel offset matches the corner rule stated for type 10 in Effect::x.
  DrawGraphAt(static_cast<int>(e->x) - 3, static_cast<int>(e->y) - 3, *e->image, 0);
  SetBlendMode(0, 0);
}
