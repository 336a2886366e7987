// The enemy-shot pool: the spawners, the handler table and the runner.
#include "stage/enemy_shots.h"

#include <cmath>
#include <cstdint>

#include "platform/platform.h"
#include "stage/effects.h"
#include "stage/enemy_shot_kinds.h"

void doNothing(EnemyShot*) {}

void (*const enemyShotHandlers[kEnemyShotKindCount + 1])(EnemyShot*) = {
    doNothing,
    updateNormalShot,          updateFireballShot,       updateBlastDropper,
    updateBlast,               updateDriftParticle,      updateSnakingShot,
    updateDelayedShot,         updateSpinningShot,       updateShrinkingTrail,
    updateAttachedLight,       updateSpiralInShot,       updateBomb,
    updateSmokeParticle,       updateBombExplosion,      updateShockRing,
    updateVortex,              updateVortexSpark,        updateVortexGlow,
    updateBladeCarrier,        updateOrbitingBlade,      updateHomingLaserHead,
    updateHomingLaserSegment,  updateChargingOrb,        updateVerticalPrisonBar,
    updateHorizontalPrisonBar, updateReaimingShot,       updateConvergingShot,
    updateBouncingShot,        updateBouncingAimedShot,  updateStrikeShot,
    updateStrikeTrail,         updateRainShot,           updateNeedleShot,
    updateThunderBeam,         updateThunderSpark,       updateIcePillar,
    updateIceParticle,         updateIceCloud,           updateIceEdgeChain,
    updateMine,                updateIceRockShot,        updateBossOrbitParticle,
    updateRisingIceEdge,       updateCirclingIceShot,    updateBossAura,
    updateBeamSparkle,         updateDownwardBeam,       updateChargeDashShot,
    updateFallingChaserShot,   updateWaveDropper,        updateWaveBlast,
    updateFallingCentreShot,   updateSplittingShot,      updateFastLaserHead,
    updateFastLaserSegment,    updateCurvingShot,        updateExpandingRingShot,
    updateConvergeTrail,       updateBouncingTrailShot,  updateBounceTrail,
    updateZigzagShot,          updateBrakingShot,        updateFallingLance,
    updateSeedDropper,         updateSeed,               updateWingParticle,
    updateReturningShot,
};

void updateEnemyShots() {
  for (int i = 0; i < kEnemyShotCount; ++i) enemyShotHandlers[enemyShots[i].kind](&enemyShots[i]);
}

namespace {

// Takes a free slot for a new shot: its generation advances, so shots
// anchored to its previous occupant let go.
EnemyShot* claim(EnemyShot* slot) {
  slot->vacatedX = slot->x;
  slot->vacatedY = slot->y;
  ++slot->generation;
  return slot;
}

// A slot for a spawner's shot of a kind: the first free one from slot 0 up
// (from the last slot down with fromTop), or nullptr when the pool is full or
// the kind has no routine in enemyShotHandlers.
EnemyShot* claimFor(uint8_t kind, bool fromTop = false) {
  if (kind < 1 || kind > kEnemyShotKindCount) return nullptr;
  if (fromTop) {
    for (int i = kEnemyShotCount - 1; i >= 0; --i)
      if (enemyShots[i].kind == 0) return claim(&enemyShots[i]);
  } else {
    for (int i = 0; i < kEnemyShotCount; ++i)
      if (enemyShots[i].kind == 0) return claim(&enemyShots[i]);
  }
  return nullptr;
}

// The slot a pointer to a shot's field lies in, or -1 for any other double.
int slotHolding(const double* p) {
  auto at = reinterpret_cast<uintptr_t>(p);
  auto base = reinterpret_cast<uintptr_t>(&enemyShots[0]);
  if (at < base || at >= base + sizeof(enemyShots)) return -1;
  return static_cast<int>((at - base) / sizeof(EnemyShot));
}

void writeMotion(EnemyShot* s, double x, double y, double angle, double speed) {
  s->x = x;
  s->y = y;
  s->angle = angle;
  s->vx = std::cos(angle) * speed;
  s->vy = std::sin(angle) * speed;
}

void clearWork(EnemyShot* s) { s->aux1 = s->aux2 = s->aux3 = 0.0; }

// The last step of every spawn: clears the work values and sets what the shot
// is and how it is drawn.
void startShot(EnemyShot* s, uint8_t kind, int32_t counter, const GraphHandle* images) {
  clearWork(s);
  s->kind = kind;
  s->counter = counter;
  s->images = images;
}

}  // namespace

void layLaserSegments(const EnemyShot* head, int32_t oldX, int32_t oldY, int32_t n, uint8_t kind,
                      int32_t counter, double heading) {
  const int32_t stepX = (oldX - truncInt(head->x)) / n, stepY = (oldY - truncInt(head->y)) / n;
  for (int32_t i = 0; i < n; ++i) {
    EnemyShot* seg = claimFor(kind);
    if (!seg) continue;
    seg->kind = kind;
    seg->x = head->x + i * stepX;
    seg->y = head->y + i * stepY;
    seg->vx = head->vx;
    seg->vy = head->vy;
    seg->counter = counter;
    seg->angle = heading;
    seg->images = head->images;
  }
}

AnchorOwner anchorOwnerOf(double* ownerX, double* ownerY) {
  AnchorOwner owner{ownerX, ownerY, 0, ownerX ? *ownerX : 0.0, ownerY ? *ownerY : 0.0};
  int slot = slotHolding(ownerX);
  if (slot >= 0) owner.generation = enemyShots[slot].generation;
  return owner;
}

void spawnAnchoredTo(const AnchorOwner& owner, double dx, double dy, double angle,
                     double speed, int32_t counter, uint8_t kind, const GraphHandle* images) {
  EnemyShot* s = claimFor(kind);
  if (!s) return;
  writeMotion(s, dx, dy, angle, speed);
  s->anchorX = owner.x;
  s->anchorY = owner.y;
  s->ownerGeneration = owner.generation;
  s->ownerLastX = owner.lastX;
  s->ownerLastY = owner.lastY;
  startShot(s, kind, counter, images);
}

void readAnchor(EnemyShot* s, double* ownerX, double* ownerY) {
  if (!s->anchorX || !s->anchorY) {  // made without an owner: stays where it was put
    *ownerX = s->ownerLastX;
    *ownerY = s->ownerLastY;
    return;
  }
  int slot = slotHolding(s->anchorX);
  if (slot < 0) {
    *ownerX = *s->anchorX;
    *ownerY = *s->anchorY;
    return;
  }
  // The owner's slot still holds the owner (alive, or freed with its fields
  // untouched) while its generation is the one seen at the spawn. One
  // generation on, the slot was taken since this shot last looked, maybe in
  // the very frame the owner freed itself: the owner's final position is the
  // one the slot held when it was taken.
  const EnemyShot& holder = enemyShots[slot];
  if (holder.generation == s->ownerGeneration) {
    s->ownerLastX = *s->anchorX;
    s->ownerLastY = *s->anchorY;
  } else if (holder.generation == s->ownerGeneration + 1) {
    if (s->anchorX == &holder.x) s->ownerLastX = holder.vacatedX;
    if (s->anchorY == &holder.y) s->ownerLastY = holder.vacatedY;
  }
  *ownerX = s->ownerLastX;
  *ownerY = s->ownerLastY;
}

void spawnAimedEnemyShot(double x, double y, int32_t targetX, int32_t targetY, double speed,
                         int32_t counter, uint8_t kind, const GraphHandle* images) {
  EnemyShot* s = claimFor(kind);
  if (!s) return;
  double dx = targetX - x, dy = targetY - y;
  double distance = std::sqrt(dx * dx + dy * dy);
  if (distance == 0.0) distance = 1.0;
  s->x = x;
  s->y = y;
  s->vx = dx / distance * speed;
  s->vy = dy / distance * speed;
  s->angle = shotAtan2(s->vy, s->vx);
  startShot(s, kind, counter, images);
}

void spawnEnemyShot(double x, double y, double angle, double speed, int32_t counter, uint8_t kind,
                    const GraphHandle* images, const GraphHandle* extra0, const GraphHandle* extra1,
                    const GraphHandle* extra2, const GraphHandle* extra3, const GraphHandle* extra4,
                    const GraphHandle* extra5) {
  EnemyShot* s = claimFor(kind);
  if (!s) return;
  writeMotion(s, x, y, angle, speed);
  startShot(s, kind, counter, images);
  s->extra[0] = extra0;
  s->extra[1] = extra1;
  s->extra[2] = extra2;
  s->extra[3] = extra3;
  s->extra[4] = extra4;
  s->extra[5] = extra5;
}

void spawnEnemyShotAtEnd(double x, double y, double angle, double speed, int32_t counter,
                         uint8_t kind, const GraphHandle* images, const GraphHandle* extra0) {
  EnemyShot* s = claimFor(kind, true);
  if (!s) return;
  writeMotion(s, x, y, angle, speed);
  startShot(s, kind, counter, images);
  s->extra[0] = extra0;
}

void spawnAnchoredEnemyShot(double dx, double dy, double* ownerX, double* ownerY,
                            double angle, double speed, int32_t counter, uint8_t kind,
                            const GraphHandle* images) {
  // The owner is read before any slot is written: the new shot may take the
  // owner's own slot when the owner has just freed itself.
  spawnAnchoredTo(anchorOwnerOf(ownerX, ownerY), dx, dy, angle, speed, counter, kind,
                  images);
}

void spawnSnakingEnemyShot(double x, double y, double angle, double speed, int32_t counter,
                           uint8_t kind, const GraphHandle* images) {
  EnemyShot* s = claimFor(kind);
  if (!s) return;
  writeMotion(s, x, y, angle, speed);
  s->kind = kind;
  s->counter = counter;
  s->images = images;
  s->aux1 = GetRandom(360) * kDegToRad;
  s->aux2 = x;
  s->aux3 = y;
}

void placeEnemyShot(double x, double y, double angle, int32_t counter, uint8_t kind,
                    const GraphHandle* images, const GraphHandle* extra0,
                    const GraphHandle* extra1) {
  EnemyShot* s = claimFor(kind);
  if (!s) return;
  s->x = x;
  s->y = y;
  s->angle = angle;
  s->vx = s->vy = 0.0;
  startShot(s, kind, counter, images);
  s->extra[0] = extra0;
  s->extra[1] = extra1;
}

void spawnEnemyShotRaw(double x, double y, double vx, double vy, double angle,
                       int32_t counter, uint8_t kind, const GraphHandle* images) {
  EnemyShot* s = claimFor(kind);
  if (!s) return;
  s->x = x;
  s->y = y;
  s->vx = vx;
  s->vy = vy;
  s->angle = angle;
  startShot(s, kind, counter, images);
}
