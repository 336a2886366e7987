// Enemy-shot kinds 1 to 33: plain bullets, the stage 2 bombs and snakes, the
// stage 4 rebounders and strikes, the stage 5 vortex, blades, lasers and bars.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/platform.h"
#include "shell/shell.h"
#include "stage/enemy_shot_kinds.h"
#include "stage/enemy_shots.h"
#include "stage/hits.h"
#include "stage/stage_state.h"

namespace {

void freeShot(EnemyShot* s) { s->kind = 0; }

// Unit vector from (fromX, fromY) toward (toX, toY) times speed; a distance of
// 0 counts as 1, which gives a zero vector.
void aimVector(double fromX, double fromY, double toX, double toY, double speed, double* vx,
               double* vy) {
  double dx = toX - fromX, dy = toY - fromY;
  double distance = std::sqrt(dx * dx + dy * dy);
  if (distance == 0.0) distance = 1.0;
  *vx = dx / distance * speed;
  *vy = dy / distance * speed;
}

// Pushes the ship `distance` pixels straight away from (x, y); a ship that
// keeps to one line (style 1) is only pushed sideways.
void pushShipAway(double x, double y, double distance) {
  double a = shotAtan2(playerY - y, playerX - x);
  playerX += truncInt(distance * std::cos(a));
  if (shipStyle != 1) playerY += truncInt(distance * std::sin(a));
}

const GraphHandle* cell(const GraphHandle* set, int index) { return set ? set + index : nullptr; }
GraphHandle image(const GraphHandle* set, int index) { return set ? set[index] : 0; }

void moveStraight(EnemyShot* s) {
  s->x += s->vx;
  s->y += s->vy;
}

}  // namespace

// 1: the plain bullet.
void updateNormalShot(EnemyShot* s) {
  moveStraight(s);
  if (outsideCommonBounds(s)) return freeShot(s);
  if (hitShot(s, 10, 10, 26, 0, 3)) freeShot(s);
  drawAddAt(s, 255, -12, -12, image(s->images, 0));
}

// 2: a fireball that burns out after 40 frames of age.
void updateFireballShot(EnemyShot* s) {
  moveStraight(s);
  if (outsideCommonBounds(s)) return freeShot(s);
  if (hitShot(s, 20, 20, 33, 0, 6)) freeShot(s);
  ++s->counter;
  if (s->counter >= 40) freeShot(s);
  int weight = s->counter <= 30 ? 255 : 25 * (40 - s->counter);
  drawAddAt(s, weight, -25, -25, image(s->images, 0));
}

// 3: unseen dropper that turns every tenth frame and leaves a blast there.
void updateBlastDropper(EnemyShot* s) {
  moveStraight(s);
  if (s->counter % 10 == 0) {
    double sign = bossPhase % 2 == 0 ? 1.0 : -1.0;
    s->angle += degrees(25.0) * sign;
    s->vx = std::cos(s->angle) * 8.0;
    s->vy = std::sin(s->angle) * 8.0;
    double x = s->x, y = s->y;
    const GraphHandle* images = s->images;
    spawnAimedEnemyShot(x, y, 0, 0, 0.0, -1, kBlast, images);
  }
  --s->counter;
  if (s->counter <= 0) freeShot(s);
}

// 4: a standing blast playing its 16 cells, one per frame.
void updateBlast(EnemyShot* s) {
  hitShot(s, 100, 100, 30, 0, 3);
  ++s->counter;
  if (s->counter >= 15) freeShot(s);
  drawAddAt(s, 255, -80, -80, image(s->images, std::clamp(s->counter, 0, 15)));
}

// 5: a drifting particle that fades over its last ten frames.
void updateDriftParticle(EnemyShot* s) {
  --s->counter;
  if (s->counter < 0) return freeShot(s);
  moveStraight(s);
  drawAddAt(s, s->counter >= 10 ? 255 : 25 * s->counter, -10, -10, image(s->images, 0));
}

// 6: a path point swinging ever wider to each side; seen only by its trail.
void updateSnakingShot(EnemyShot* s) {
  moveStraight(s);
  if (outsideBounds(s, -120.0, 740.0, -100.0, 580.0)) return freeShot(s);
  s->aux1 += degrees(5.0);
  s->counter += currentDifficulty / 2 + 1;
  double swing = std::cos(s->aux1) * s->counter;
  int32_t hx = truncInt(s->x + swing * std::cos(s->angle - kHalfPi));
  int32_t hy = truncInt(s->y + swing * std::sin(s->angle - kHalfPi));
  bool alive = hitTestPlayer(hx, hy, 10, 10, 45, 0, 5) == 0;
  if (!alive) freeShot(s);
  // A trail particle may take this very slot once it is free: read first.
  double angle = s->angle, lastX = s->aux2, lastY = s->aux3;
  const GraphHandle* images = s->images;
  placeEnemyShot((hx + lastX) / 2.0, (hy + lastY) / 2.0, angle, 10, kShrinkingTrail, images);
  placeEnemyShot(hx, hy, angle, 10, kShrinkingTrail, images);
  if (alive) {
    s->aux2 = hx;
    s->aux3 = hy;
  }
}

// 7: waits for its count, then flies straight.
void updateDelayedShot(EnemyShot* s) {
  --s->counter;
  if (s->counter < 0) moveStraight(s);
  if (outsideBounds(s, -100.0, 780.0, -100.0, 580.0)) return freeShot(s);
  if (hitShot(s, 10, 10, 18, 0, 2)) freeShot(s);
  drawAddAt(s, 255, -12, -12, image(s->images, 0));
}

// 8: a bullet whose sprite spins while it flies straight.
void updateSpinningShot(EnemyShot* s) {
  moveStraight(s);
  if (outsideCommonBounds(s)) return freeShot(s);
  if (hitShot(s, 8, 8, 30, 0, 3)) freeShot(s);
  s->angle += degrees(7.0);
  drawAddRot(s, 255, 1.0, s->angle, image(s->images, 0));
}

// 9: a trail particle shrinking to nothing.
void updateShrinkingTrail(EnemyShot* s) {
  --s->counter;
  if (s->counter <= 3) return freeShot(s);
  drawAddRot(s, 255, 0.1 * s->counter, 0.0, image(s->images, 0));
}

// 10: a light fixed at an offset from its owner.
void updateAttachedLight(EnemyShot* s) {
  double ox, oy;
  readAnchor(s, &ox, &oy);
  if (ox < -70.0 || ox > 660.0 || oy < -70.0 || oy > 500.0) return freeShot(s);
  ++s->counter;
  if (s->counter >= 100) freeShot(s);
  int weight = s->counter < 50 ? 5 * s->counter : 5 * (100 - s->counter);
  SetBlendMode(2, weight);
  DrawGraphRotated(truncInt(ox + s->x), truncInt(s->y + oy), 1.0, s->angle,
                   image(s->images, 0), 0, 0);
  SetBlendMode(0, 0);
}

// 11: closes in on the boss in a tightening spiral.
void updateSpiralInShot(EnemyShot* s) {
  int32_t r = --s->counter;
  if (r <= 30) freeShot(s);
  s->angle += (300 - r) * 0.125 * kDegToRad;
  s->x = bossX + r * std::cos(s->angle);
  s->y = bossY + r * std::sin(s->angle);
  hitShot(s, 20, 20, 20, 0, 5);
  double x = s->x, y = s->y, angle = s->angle;
  const GraphHandle* images = s->images;
  placeEnemyShot(x, y, angle, 10, kShrinkingTrail, images);
  SetBlendMode(2, 255);
  DrawGraphAt(truncInt(x) - 20, truncInt(y) - 20, image(images, 0), 0);
  SetBlendMode(0, 0);
}

// 12: the bomb: sits on the boss, aims at the ship, flies and explodes, then
// waits unseen so that the sparks anchored to it never outlive it.
void updateBomb(EnemyShot* s) {
  double a = GetRandom(360) * kDegToRad;
  if (s->aux1 == 1.0) {
    s->vx += 1.0;
    if (s->vx > 100.0) freeShot(s);
    return;
  }
  moveStraight(s);
  int32_t c = --s->counter;
  if (c == 10) {
    aimVector(s->x, s->y, playerX, playerY, 20.0, &s->vx, &s->vy);
    s->angle = shotAtan2(s->vy, s->vx);
    s->aux2 = playerX;
    s->aux3 = playerY;
  } else if (c > 10) {
    s->x = bossX;
    s->y = bossY;
  } else {
    int e = GetRandom(35);
    const GraphHandle* smoke = cell(s->extra[1], GetRandom(2));
    spawnEnemyShot(s->x + e * std::cos(a), s->y + e * std::sin(a), s->angle, 0.0, 0, kSmokeParticle,
                   smoke);
    int64_t dx = truncInt(s->aux2 - s->x), dy = truncInt(s->aux3 - s->y);
    if (dx * dx + dy * dy < 500) {
      s->vx = s->vy = 0.0;
      s->x = s->aux2;
      s->y = s->aux3;
      s->aux1 = 1.0;
      spawnEnemyShot(s->x, s->y, 0.0, 0.0, 0, kBombExplosion, s->images, s->extra[3], s->extra[1],
                     s->extra[4]);
      spawnEnemyShot(s->x, s->y, 0.0, 0.0, -5, kShockRing, s->extra[5]);
      spawnEnemyShot(s->x, s->y, 0.0, 0.0, -8, kShockRing, s->extra[5]);
      spawnEnemyShot(s->x, s->y, 0.0, 0.0, -11, kShockRing, s->extra[5]);
    }
  }
  hitShot(s, 100, 100, 30, 0, 10);
  drawAddAt(s, 255, -50, -50, image(s->images, 0));

  AnchorOwner self = anchorOwnerOf(&s->x, &s->y);
  int g = GetRandom(20);
  spawnAnchoredTo(self, g * std::cos(a), g * std::sin(a), 0.0, 0.0, 0, kAttachedLight,
                  cell(s->extra[0], GetRandom(2)));
  spawnAnchoredTo(self, (g + 20) * std::cos(a), (g + 20) * std::sin(a), 0.0, 0.0, 0, kAttachedLight,
                  cell(s->extra[0], GetRandom(2)));
  struct Puff {
    int speedBase, count, set;
  };
  for (Puff p : {Puff{1, 25, 0}, Puff{2, 45, 2}, Puff{1, 40, 2}}) {
    double angle = GetRandom(360) * kDegToRad;
    int speed = GetRandom(1) + p.speedBase;
    const GraphHandle* images = cell(s->extra[p.set], GetRandom(2));
    spawnEnemyShot(s->x, s->y, angle, speed, p.count, kDriftParticle, images);
  }
}

// 13: a puff of smoke drifting at a fixed angle.
void updateSmokeParticle(EnemyShot* s) {
  moveStraight(s);
  ++s->counter;
  if (s->counter >= 22) freeShot(s);
  int weight = s->counter < 2 ? 100 * s->counter : 10 * (22 - s->counter);
  drawAddRot(s, weight, 1.0, s->angle, image(s->images, 0));
}

// 14: the bomb's explosion, growing and throwing smoke and particles.
void updateBombExplosion(EnemyShot* s) {
  ++s->counter;
  if (s->counter < 0) return;
  int32_t age = s->counter;
  if (age > 120) freeShot(s);
  hitShot(s, 400, 400, 30, 0, 10);
  drawAddRot(s, 2 * (120 - age), 0.07 * age, 0.0, image(s->images, 0));
  if (age > 80) return;
  double x = s->x, y = s->y;
  const GraphHandle* sparks = s->extra[0];
  const GraphHandle* smoke = s->extra[1];
  const GraphHandle* glow = s->extra[2];
  for (int i = 0; i < 2; ++i) {
    int e = GetRandom(45) + 20;
    double a = GetRandom(360) * kDegToRad;
    int speed = GetRandom(5) + 12;
    const GraphHandle* images = cell(smoke, GetRandom(2));
    spawnEnemyShot(x + e * std::cos(a), y + e * std::sin(a), a, speed, 0, kSmokeParticle, images);
  }
  {
    double a = GetRandom(360) * kDegToRad;
    int speed = GetRandom(3) + 6;
    spawnEnemyShot(x, y, a, speed, 0, kSmokeParticle, cell(glow, GetRandom(2)));
  }
  for (int i = 0; i < 3; ++i) {
    double a = GetRandom(360) * kDegToRad;
    int speed = i < 2 ? GetRandom(1) + 5 : 5;
    spawnEnemyShot(x - 17, y - 17, a, speed, 35, kDriftParticle, sparks);
  }
}

// 15: a shock ring widening and fading after its delay.
void updateShockRing(EnemyShot* s) {
  ++s->counter;
  if (s->counter < 0) return;
  if (s->counter > 20) freeShot(s);
  drawAddRot(s, 12 * (20 - s->counter), 0.3 * s->counter, 0.0, image(s->images, 0));
}

// 16: the vortex: drifts, pulls the ship in and gathers sparks and lights.
void updateVortex(EnemyShot* s) {
  moveStraight(s);
  bool onScreen = !(s->y > 580.0 || s->y < -100.0 || s->x < -100.0 || s->x > 740.0);
  int32_t age = ++s->counter;
  double scale = age < 10 ? 0.1 * age : 1.08 - 0.02 * (age % 5);
  if (age >= 400) freeShot(s);
  if (onScreen) {
    double dx = s->x - playerX, dy = s->y - playerY;
    double distance = std::sqrt(dx * dx + dy * dy);
    if (distance == 0.0) distance = 1.0;
    playerX += truncInt((currentDifficulty / 4 + 7) * (s->x - playerX) / distance);
    if (shipStyle != 1)
      playerY += truncInt((currentDifficulty / 4 + 6) * (s->y - playerY) / distance);
  }
  hitShot(s, 100, 100, 25, 0, 5);
  drawAddRot(s, 255, scale, 0.0, image(s->extra[0], 0));
  if (!onScreen || age % 5 != 0) return;

  // The vortex may have freed itself this frame: its first child can take this
  // slot, so everything is read before the first spawn.
  AnchorOwner self = anchorOwnerOf(&s->x, &s->y);
  const GraphHandle* near = s->images;
  const GraphHandle* far = s->extra[1];
  const GraphHandle* glow = s->extra[2];
  int g = GetRandom(15);
  double a = GetRandom(360) * kDegToRad;
  spawnAnchoredTo(self, g * std::cos(a), g * std::sin(a), 0.0, 0.0, 0, kAttachedLight, near);
  spawnAnchoredTo(self, (g + 40) * std::cos(a), (g + 40) * std::sin(a), a + kPi, 1.0, 0,
                  kVortexSpark, near);
  spawnAnchoredTo(self, 80 * std::cos(a), 80 * std::sin(a), a + kPi, 4.0, 0, kVortexSpark,
                  cell(far, GetRandom(2)));
  for (double radius : {120.0, 180.0}) {
    double b = GetRandom(360) * kDegToRad;
    double speed = radius == 120.0 ? 6.0 : 9.0;
    spawnAnchoredTo(self, radius * std::cos(b), radius * std::sin(b), b + kPi, speed, 0,
                    kVortexSpark, cell(far, GetRandom(2)));
  }
  if (age % 10 == 0) {
    double angle = GetRandom(360) * kDegToRad;
    spawnAnchoredTo(self, 0.0, 0.0, angle, 0.0, 20, kVortexGlow, cell(glow, GetRandom(2)));
  }
}

// 17: a spark whose offset from the vortex drifts inward.
void updateVortexSpark(EnemyShot* s) {
  double ox, oy;
  readAnchor(s, &ox, &oy);
  moveStraight(s);
  ++s->counter;
  if (s->counter >= 20) freeShot(s);
  int weight = s->counter < 10 ? 25 * s->counter : 25 * (20 - s->counter);
  SetBlendMode(2, weight);
  DrawGraphRotated(truncInt(ox + s->x), truncInt(oy + s->y), 1.0, s->angle,
                   image(s->images, 0), 0, 0);
  SetBlendMode(0, 0);
}

// 18: a glow on the vortex's centre shrinking as it brightens.
void updateVortexGlow(EnemyShot* s) {
  double ox, oy;
  readAnchor(s, &ox, &oy);
  --s->counter;
  if (s->counter <= 0) freeShot(s);
  SetBlendMode(2, 20 * (20 - s->counter));
  DrawGraphRotated(truncInt(ox), truncInt(oy), 0.2 * s->counter, s->angle,
                   image(s->images, 0), 0, 0);
  SetBlendMode(0, 0);
}

// 19: unseen carrier of three orbiting blades.
void updateBladeCarrier(EnemyShot* s) {
  moveStraight(s);
  if (s->counter == 0) {
    AnchorOwner self = anchorOwnerOf(&s->x, &s->y);
    for (double deg : {0.0, 120.0, 240.0})
      spawnAnchoredTo(self, 0.0, 0.0, degrees(deg), 0.0, 0, kOrbitingBlade, s->images);
  }
  ++s->counter;
  if (outsideBounds(s, -170.0, 760.0, -170.0, 600.0)) freeShot(s);
}

// 20: a blade circling its carrier, drawn with alpha blending.
void updateOrbitingBlade(EnemyShot* s) {
  double ox, oy;
  readAnchor(s, &ox, &oy);
  int32_t r = std::min(s->counter, 30);
  ++s->counter;
  s->x = ox + r * (std::cos(s->angle) - std::sin(s->angle));
  s->y = oy + r * (std::sin(s->angle) + std::cos(s->angle));
  s->angle += degrees(10.0);
  if (outsideCommonBounds(s)) return freeShot(s);
  if (hitShot(s, 20, 20, 55, 0, 4)) freeShot(s);
  SetBlendMode(1, 200);
  DrawGraphRotated(truncInt(s->x), truncInt(s->y), 1.0, s->angle + degrees(35.0),
                   image(s->images, 0), 0, 0);
  SetBlendMode(0, 0);
}

// 21: unseen laser head steering toward the ship, laying segments behind it.
// Its velocity is in hundredths of a pixel per frame.
void updateHomingLaserHead(EnemyShot* s) {
  if (s->counter > 0 && s->counter % 5 == 0)
    for (int i = 0; i < 9; ++i) steerToward(s, playerX, playerY, degrees(20.0));
  --s->counter;
  s->vx += 100.0 * std::cos(s->angle);
  s->vy += 100.0 * std::sin(s->angle);
  int32_t oldX = truncInt(s->x), oldY = truncInt(s->y);
  s->x = (100.0 * s->x + s->vx) * 0.01;
  s->y = (100.0 * s->y + s->vy) * 0.01;
  if (outsideBounds(s, -40.0, 680.0, -40.0, 520.0)) return freeShot(s);
  double speed2 = s->vx * s->vx + s->vy * s->vy;
  if (speed2 <= 160000.0) return;
  double heading = shotAtan2(s->vy, s->vx);
  int32_t n = speed2 > 5000000.0 ? 3 : 2;
  layLaserSegments(s, oldX, oldY, n, kHomingLaserSegment, 40, heading);
}

// 22: a standing laser segment that pushes the ship away on contact.
void updateHomingLaserSegment(EnemyShot* s) {
  if (hitShot(s, 5, 5, truncInt(playerMaxHp * 0.01), 0,
              truncInt(playerMaxEnergy * 0.01)))
    pushShipAway(s->x, s->y, 7.0);
  int32_t c = s->counter;
  if (c <= 0) return freeShot(s);
  s->counter = c - 1;
  drawAddRot(s, c > 10 ? 255 : 25 * c, 1.0, s->angle, image(s->images, 0));
}

// 23: an orb that grows, fires a homing laser at the ship and shrinks away.
void updateChargingOrb(EnemyShot* s) {
  --s->counter;
  if (s->counter <= 0) return freeShot(s);
  int32_t c = s->counter;
  double scale = c > 60 ? (100 - c) * 0.025 : c >= 50 ? 1.0 : 0.02 * c;
  if (c == 50)
    spawnEnemyShot(s->x, s->y, shotAtan2(playerY - s->y, playerX - s->x), 300.0, 50,
                   kHomingLaserHead, s->extra[0]);
  DrawGraphRotated(truncInt(s->x), truncInt(s->y), scale, 0.0, image(s->images, 0), 0,
                   0);
}

// 24: a vertical bar sliding in from above or below, stopping mid-screen and
// pushing the ship sideways.
void updateVerticalPrisonBar(EnemyShot* s) {
  --s->counter;
  if (s->counter < 0) return freeShot(s);
  int weight = s->counter < 10 ? 25 * s->counter : 255;
  s->y += s->vy;
  s->vy += s->vy > 0.0 ? 0.07 : -0.07;
  if (s->y > 230.0 && s->y < 250.0) s->vy = 0.0;
  if (hitShot(s, 15, 500, 3, 0, 10)) playerX += playerX - s->x > 0.0 ? 7 : -7;
  drawAddAt(s, weight, -12, -265, image(s->images, 0));
}

// 25: the horizontal bar, pushing the ship up or down whatever its style.
void updateHorizontalPrisonBar(EnemyShot* s) {
  --s->counter;
  if (s->counter < 0) return freeShot(s);
  int weight = s->counter < 10 ? 25 * s->counter : 255;
  s->x += s->vx;
  s->vx += s->vx > 0.0 ? 0.09 : -0.09;
  if (s->x > 310.0 && s->x < 330.0) s->vx = 0.0;
  if (hitShot(s, 690, 15, 3, 0, 10)) playerY += playerY - s->y > 0.0 ? 7 : -7;
  drawAddAt(s, weight, -345, -12, image(s->images, 0));
}

// 26: flies out, then turns on the ship once and speeds up.
void updateReaimingShot(EnemyShot* s) {
  moveStraight(s);
  if (outsideBounds(s, -170.0, 760.0, -170.0, 600.0)) return freeShot(s);
  if (hitShot(s, 15, 15, 20, 0, 4)) freeShot(s);
  if (s->counter > 0) --s->counter;
  if (s->counter == 10) {
    s->angle = shotAtan2(playerY - s->y, playerX - s->x);
    s->vx = 14.0 * std::cos(s->angle);
    s->vy = 14.0 * std::sin(s->angle);
  }
  int c = s->counter < 10 ? (9 - std::max(s->counter, 0)) / 3 : 0;
  drawAddRot(s, 255, 1.0, s->angle, image(s->images, c));
}

// 27: fades in standing, flies at the ship leaving a trail, fades out.
void updateConvergingShot(EnemyShot* s) {
  int32_t age = ++s->counter;
  int weight;
  if (age < 30) {
    weight = 9 * age;
  } else if (age < 60) {
    moveStraight(s);
    placeEnemyShot(s->x - s->vx / 2.0, s->y - s->vy / 2.0, s->angle, 15, kConvergeTrail,
                   s->extra[0]);
    placeEnemyShot(s->x, s->y, s->angle, 15, kConvergeTrail, s->extra[0]);
    if (hitShot(s, 15, 15, 37, 0, 7)) pushShipAway(s->x, s->y, 10.0);
    weight = 255;
  } else {
    moveStraight(s);
    weight = 13 * (80 - age);
    if (age >= 80) freeShot(s);
  }
  drawAddRot(s, weight, 1.0, s->angle, image(s->images, 0));
}

namespace {

// Kinds 28 and 29: bounce off the edges for a while, then leave; player shots
// destroy them.
void updateBouncing(EnemyShot* s, bool aimAtEdges) {
  moveStraight(s);
  ++s->counter;
  if (s->counter == 1 && (s->x < 0.0 || s->x > 620.0 || s->y < 0.0)) freeShot(s);
  if (hitTestPlayerShots(truncInt(s->x), truncInt(s->y), 15, 15, 1) != 0) freeShot(s);
  if (s->counter < 30 * currentDifficulty + 100) {
    if (aimAtEdges) {
      if (s->x < 0.0 || s->x > 621.0 || s->y < 0.0 || s->y > 461.0)
        aimVector(s->x + 6.0, s->y + 6.0, playerX, playerY, 4.0, &s->vx, &s->vy);
    } else {
      if (s->x < 0.0 || s->x > 621.0) s->vx = -s->vx;
      if (s->y < 0.0 || s->y > 461.0) s->vy = -s->vy;
    }
  } else if (outsideBounds(s, -20.0, 660.0, -20.0, 500.0)) {
    freeShot(s);
  }
  if (hitShot(s, 15, 15, 25, 0, 2)) freeShot(s);
  DrawGraphAt(truncInt(s->x) - 9, truncInt(s->y) - 9, image(s->images, 0), 0);
}

}  // namespace

// 28: bounces off the screen edges.
void updateBouncingShot(EnemyShot* s) { updateBouncing(s, false); }

// 29: turns toward the ship at the screen edges.
void updateBouncingAimedShot(EnemyShot* s) { updateBouncing(s, true); }

// 30: unseen strike that turns on the ship once; its trail is what hurts.
void updateStrikeShot(EnemyShot* s) {
  moveStraight(s);
  if (outsideCommonBounds(s)) return freeShot(s);
  if (s->counter % 2 == 0) placeEnemyShot(s->x, s->y, s->angle, 10, kStrikeTrail, s->images);
  if (hitShot(s, 8, 8, 33, 0, 4)) freeShot(s);
  --s->counter;
  if (s->counter == 0) {
    aimVector(s->x, s->y, playerX, playerY, 15.0, &s->vx, &s->vy);
    s->angle = shotAtan2(s->vy, s->vx);
  }
}

// 31: the strike's trail.
void updateStrikeTrail(EnemyShot* s) {
  if (hitShot(s, 5, 5, 30, 0, 4)) freeShot(s);
  --s->counter;
  if (s->counter <= 0) freeShot(s);
  drawAddRot(s, 255, 1.0, s->angle, image(s->images, 0));
}

// 32: rain thrown up that falls back down.
void updateRainShot(EnemyShot* s) {
  s->vy += 0.2;
  s->y += s->vy;
  if (s->x < -20.0 || s->x > 640.0 || s->y > 500.0) return freeShot(s);
  if (hitShot(s, 15, 35, 38, 0, 5)) freeShot(s);
  DrawGraphAt(truncInt(s->x) - 10, truncInt(s->y) - 22, image(s->images, 0), 0);
}

// 33: a needle drawn with its transparent colour.
void updateNeedleShot(EnemyShot* s) {
  moveStraight(s);
  if (outsideCommonBounds(s)) return freeShot(s);
  if (hitShot(s, 5, 5, 30, 0, 2)) freeShot(s);
  DrawGraphRotated(truncInt(s->x), truncInt(s->y), 1.0, s->angle, image(s->images, 0), 1,
                   0);
}
