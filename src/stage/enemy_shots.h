// Pool of enemy shots dispatched by kind through enemyShotHandlers.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The kinds, named after the routines that run them (enemyShotHandlers[kind]).
enum EnemyShotKind : uint8_t {
  kNormalShot = 1,
  kFireballShot,
  kBlastDropper,
  kBlast,
  kDriftParticle,
  kSnakingShot,
  kDelayedShot,
  kSpinningShot,
  kShrinkingTrail,
  kAttachedLight,  // 10
  kSpiralInShot,
  kBomb,
  kSmokeParticle,
  kBombExplosion,
  kShockRing,
  kVortex,
  kVortexSpark,
  kVortexGlow,
  kBladeCarrier,
  kOrbitingBlade,  // 20
  kHomingLaserHead,
  kHomingLaserSegment,
  kChargingOrb,
  kVerticalPrisonBar,
  kHorizontalPrisonBar,
  kReaimingShot,
  kConvergingShot,
  kBouncingShot,
  kBouncingAimedShot,
  kStrikeShot,  // 30
  kStrikeTrail,
  kRainShot,
  kNeedleShot,
  kThunderBeam,
  kThunderSpark,
  kIcePillar,
  kIceParticle,
  kIceCloud,
  kIceEdgeChain,
  kMine,  // 40
  kIceRockShot,
  kBossOrbitParticle,
  kRisingIceEdge,
  kCirclingIceShot,
  kBossAura,
  kBeamSparkle,
  kDownwardBeam,
  kChargeDashShot,
  kFallingChaserShot,
  kWaveDropper,  // 50
  kWaveBlast,
  kFallingCentreShot,
  kSplittingShot,
  kFastLaserHead,
  kFastLaserSegment,
  kCurvingShot,
  kExpandingRingShot,
  kConvergeTrail,
  kBouncingTrailShot,
  kBounceTrail,  // 60
  kZigzagShot,
  kBrakingShot,
  kFallingLance,
  kSeedDropper,
  kSeed,
  kWingParticle,
  kReturningShot,  // 67
  kEnemyShotKindsEnd,  // not a kind: one past the last, so that the count follows the list
};
// The kinds run 1..kEnemyShotKindCount; enemyShotHandlers holds a routine for
// each of them and doNothing at 0.
constexpr int kEnemyShotKindCount = kEnemyShotKindsEnd - 1;

struct EnemyShot {
  double x, y, vx, vy, angle;
  double* anchorX;
  double* anchorY;
  double aux1, aux2, aux3;
  uint8_t kind;  // 0 free, 1..kEnemyShotKindCount
  int32_t counter;
  const GraphHandle* images;
  const GraphHandle* extra[6];
  // Bookkeeping beyond the shot's own fields: a slot's generation advances
  // each time a shot is written into it; a shot anchored to another shot
  // remembers the owner's generation and last position, so a freed or reused
  // owner slot never moves it.
  uint32_t generation;
  uint32_t ownerGeneration;
  double ownerLastX, ownerLastY;
  // Where the slot's previous occupant was when the slot was taken again: an
  // owner freed and replaced within one frame still hands its final position
  // to the shots anchored to it that have not run since.
  double vacatedX, vacatedY;
};

constexpr int kEnemyShotCount = 800;
inline EnemyShot enemyShots[kEnemyShotCount] = {};
extern void (*const enemyShotHandlers[kEnemyShotKindCount + 1])(EnemyShot*);

// Entry 0 of the table: a free slot does nothing.
void doNothing(EnemyShot* shot);

void updateEnemyShots();

// Every spawner takes the first free slot (spawnEnemyShotAtEnd the last) and
// drops the shot when the pool is full or the kind is not 1..kEnemyShotKindCount.
void spawnAimedEnemyShot(double x, double y, int32_t targetX, int32_t targetY, double speed,
                         int32_t counter, uint8_t kind, const GraphHandle* images);
void spawnEnemyShot(double x, double y, double angle, double speed, int32_t counter,
                    uint8_t kind, const GraphHandle* images,
                    const GraphHandle* extra0 = nullptr, const GraphHandle* extra1 = nullptr,
                    const GraphHandle* extra2 = nullptr, const GraphHandle* extra3 = nullptr,
                    const GraphHandle* extra4 = nullptr, const GraphHandle* extra5 = nullptr);
void spawnEnemyShotAtEnd(double x, double y, double angle, double speed, int32_t counter,
                         uint8_t kind, const GraphHandle* images,
                         const GraphHandle* extra0 = nullptr);
void spawnAnchoredEnemyShot(double dx, double dy, double* ownerX, double* ownerY,
                            double angle, double speed, int32_t counter, uint8_t kind,
                            const GraphHandle* images);
void spawnSnakingEnemyShot(double x, double y, double angle, double speed, int32_t counter,
                           uint8_t kind, const GraphHandle* images);
void placeEnemyShot(double x, double y, double angle, int32_t counter, uint8_t kind,
                    const GraphHandle* images, const GraphHandle* extra0 = nullptr,
                    const GraphHandle* extra1 = nullptr);
void spawnEnemyShotRaw(double x, double y, double vx, double vy, double angle,
                       int32_t counter, uint8_t kind, const GraphHandle* images);
