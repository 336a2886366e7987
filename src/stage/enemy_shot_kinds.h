// The 67 enemy-shot kind routines and the small helpers they share.
// Every routine runs one frame of one shot: move, bounds, hit test, draw, in
// the order its kind needs; it frees its record by setting kind to 0.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/platform.h"
#include "shell/shell.h"
#include "shell/trunc_int.h"
#include "stage/enemy_shots.h"
#include "stage/hits.h"

// atan2 with both arguments 0 (of either sign) giving 0.
inline double shotAtan2(double y, double x) {
  if (y == 0.0 && x == 0.0) return 0.0;
  return std::atan2(y, x);
}

// A divisor or step derived from the difficulty, never below 1.
inline int32_t atLeastOne(int32_t v) { return v < 1 ? 1 : v; }

// Strict bounds: a shot exactly on a bound stays.
inline bool outsideBounds(const EnemyShot* s, double left, double right, double top,
                          double bottom) {
  return s->x < left || s->x > right || s->y < top || s->y > bottom;
}
// The common bounds, x -70..660, y -70..500.
inline bool outsideCommonBounds(const EnemyShot* s) {
  return outsideBounds(s, -70.0, 660.0, -70.0, 500.0);
}

// Box test against the ship centred on the shot's truncated position.
inline int hitShot(const EnemyShot* s, int32_t w, int32_t h, int32_t hpDamage,
                   int32_t energyDamage, int32_t guardCost) {
  return hitTestPlayer(truncInt(s->x), truncInt(s->y), w, h, hpDamage, energyDamage,
                       guardCost);
}

// Additive draws with the blend mode reset afterwards.
inline void drawAddAt(const EnemyShot* s, int weight, int dx, int dy, GraphHandle image) {
  SetBlendMode(2, weight);
  DrawGraphAt(truncInt(s->x) + dx, truncInt(s->y) + dy, image, 0);
  SetBlendMode(0, 0);
}
inline void drawAddRot(const EnemyShot* s, int weight, double scale, double angle,
                       GraphHandle image) {
  SetBlendMode(2, weight);
  DrawGraphRotated(truncInt(s->x), truncInt(s->y), scale, angle, image, 0, 0);
  SetBlendMode(0, 0);
}

// One steering step of a heading at (fromX, fromY) toward (tx, ty): when the
// target lies to the left of the heading the angle grows, otherwise it shrinks
// (dead ahead or behind turns by -step).
inline void steerHeading(double* angle, double fromX, double fromY, double tx, double ty,
                         double step) {
  double side = std::sin(*angle) * (tx - fromX) - std::cos(*angle) * (ty - fromY);
  *angle += side < 0.0 ? step : -step;
}
inline void steerToward(EnemyShot* s, double tx, double ty, double step) {
  steerHeading(&s->angle, s->x, s->y, tx, ty, step);
}

// For laser heads: n standing segments of kind over the stretch from the
// head back toward (oldX, oldY), moving with the head, facing heading, each
// living counter frames. Segments the full pool cannot take are skipped.
void layLaserSegments(const EnemyShot* head, int32_t oldX, int32_t oldY, int32_t n, uint8_t kind,
                      int32_t counter, double heading);

// An owner as seen at one moment, for shots anchored to it: the pointers to its
// position, its slot's generation (0 for a boss global) and where it was.
// A routine that makes several anchored children in one frame reads itself
// once and hands every child the same view, because an earlier child may
// already have taken its slot.
struct AnchorOwner {
  double* x;
  double* y;
  uint32_t generation;
  double lastX, lastY;
};
AnchorOwner anchorOwnerOf(double* ownerX, double* ownerY);
// spawnAnchoredEnemyShot with an owner read beforehand.
void spawnAnchoredTo(const AnchorOwner& owner, double dx, double dy, double angle,
                     double speed, int32_t counter, uint8_t kind, const GraphHandle* images);

// Note for every kind routine: once a routine has freed its own record, any
// shot it makes may land in that very record, so it reads what it still needs
// of itself before making children and writes nothing to itself after.

// The owner position an anchored shot follows. An owner that is a boss global
// is read directly; an owner that is another shot is read while its slot still
// holds that shot (alive or freed but not yet reused), otherwise the last
// position seen is kept. A shot made without anchors keeps that last position
// too (the origin in a fresh slot) instead of reading through a null pointer.
void readAnchor(EnemyShot* s, double* ownerX, double* ownerY);

// ---- kinds 1 to 33 ----------------------------------------------------------------
void updateNormalShot(EnemyShot* s);            // 1
void updateFireballShot(EnemyShot* s);          // 2
void updateBlastDropper(EnemyShot* s);          // 3
void updateBlast(EnemyShot* s);                 // 4
void updateDriftParticle(EnemyShot* s);         // 5
void updateSnakingShot(EnemyShot* s);           // 6
void updateDelayedShot(EnemyShot* s);           // 7
void updateSpinningShot(EnemyShot* s);          // 8
void updateShrinkingTrail(EnemyShot* s);        // 9
void updateAttachedLight(EnemyShot* s);         // 10
void updateSpiralInShot(EnemyShot* s);          // 11
void updateBomb(EnemyShot* s);                  // 12
void updateSmokeParticle(EnemyShot* s);         // 13
void updateBombExplosion(EnemyShot* s);         // 14
void updateShockRing(EnemyShot* s);             // 15
void updateVortex(EnemyShot* s);                // 16
void updateVortexSpark(EnemyShot* s);           // 17
void updateVortexGlow(EnemyShot* s);            // 18
void updateBladeCarrier(EnemyShot* s);          // 19
void updateOrbitingBlade(EnemyShot* s);         // 20
void updateHomingLaserHead(EnemyShot* s);       // 21
void updateHomingLaserSegment(EnemyShot* s);    // 22
void updateChargingOrb(EnemyShot* s);           // 23
void updateVerticalPrisonBar(EnemyShot* s);     // 24
void updateHorizontalPrisonBar(EnemyShot* s);   // 25
void updateReaimingShot(EnemyShot* s);          // 26
void updateConvergingShot(EnemyShot* s);        // 27
void updateBouncingShot(EnemyShot* s);          // 28
void updateBouncingAimedShot(EnemyShot* s);     // 29
void updateStrikeShot(EnemyShot* s);            // 30
void updateStrikeTrail(EnemyShot* s);           // 31
void updateRainShot(EnemyShot* s);              // 32
void updateNeedleShot(EnemyShot* s);            // 33

// ---- kinds 34 to 67 ----------------------------------------------------------------
void updateThunderBeam(EnemyShot* s);           // 34
void updateThunderSpark(EnemyShot* s);          // 35
void updateIcePillar(EnemyShot* s);             // 36
void updateIceParticle(EnemyShot* s);           // 37
void updateIceCloud(EnemyShot* s);              // 38
void updateIceEdgeChain(EnemyShot* s);          // 39
void updateMine(EnemyShot* s);                  // 40
void updateIceRockShot(EnemyShot* s);           // 41
void updateBossOrbitParticle(EnemyShot* s);     // 42
void updateRisingIceEdge(EnemyShot* s);         // 43
void updateCirclingIceShot(EnemyShot* s);       // 44
void updateBossAura(EnemyShot* s);              // 45
void updateBeamSparkle(EnemyShot* s);           // 46
void updateDownwardBeam(EnemyShot* s);          // 47
void updateChargeDashShot(EnemyShot* s);        // 48
void updateFallingChaserShot(EnemyShot* s);     // 49
void updateWaveDropper(EnemyShot* s);           // 50
void updateWaveBlast(EnemyShot* s);             // 51
void updateFallingCentreShot(EnemyShot* s);     // 52
void updateSplittingShot(EnemyShot* s);         // 53
void updateFastLaserHead(EnemyShot* s);         // 54
void updateFastLaserSegment(EnemyShot* s);      // 55
void updateCurvingShot(EnemyShot* s);           // 56
void updateExpandingRingShot(EnemyShot* s);     // 57
void updateConvergeTrail(EnemyShot* s);         // 58
void updateBouncingTrailShot(EnemyShot* s);     // 59
void updateBounceTrail(EnemyShot* s);           // 60
void updateZigzagShot(EnemyShot* s);            // 61
void updateBrakingShot(EnemyShot* s);           // 62
void updateFallingLance(EnemyShot* s);          // 63
void updateSeedDropper(EnemyShot* s);           // 64
void updateSeed(EnemyShot* s);                  // 65
void updateWingParticle(EnemyShot* s);          // 66
void updateReturningShot(EnemyShot* s);         // 67
