// Enemy-shot kinds 34 to 67: thunder, ice, mines, beams and the bullets of
// the stage 1, 3, 5 and 6 bosses, with their trails and particles.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "shell/shell.h"
#include "stage/boss.h"
#include "stage/enemy_shot_kinds.h"
#include "stage/stage_state.h"

namespace {

// Cell k of an image set; a missing set draws nothing.
GraphHandle cellOf(const GraphHandle* set, int k) { return set ? set[k] : -1; }

// Cell k of an image set of n cells, k held inside the set so that a shot
// made with an unusual counter never reads past its cells.
GraphHandle clampedCell(const GraphHandle* set, int k, int n) {
  if (k < 0) k = 0;
  if (k > n - 1) k = n - 1;
  return cellOf(set, k);
}

// Cell k of a set as a set of its own (children take one cell as their image).
const GraphHandle* cellSet(const GraphHandle* set, int k) { return set ? set + k : nullptr; }

void moveStraight(EnemyShot* s) {
  s->x += s->vx;
  s->y += s->vy;
}

void drawPlainAt(const EnemyShot* s, int dx, int dy, GraphHandle image) {
  DrawGraphAt(truncInt(s->x) + dx, truncInt(s->y) + dy, image, 0);
}

// A difficulty-scaled duration, computed wide so an absurd difficulty cannot
// overflow it.
int64_t difficultySpan(int64_t perLevel, int64_t constant) {
  return perLevel * static_cast<int64_t>(currentDifficulty) + constant;
}

}  // namespace

// 34: a beam from the ornament line through its aim point; it strikes the
// ship's line at ages 0 and 5 without a box test.
void updateThunderBeam(EnemyShot* s) {
  int32_t age = ++s->counter;
  if (age < 0) return;
  if (age >= 6) s->kind = 0;  // (a counter made at 6 or more never lingers)
  double ornamentY = bossParts[4].y;
  double originX = bossX;
  double originY = ornamentY + 75.0;
  double a = shotAtan2(s->y - originY, s->x - originX);
  int32_t endX = truncInt(bossX + 400.0 * std::cos(a));
  int32_t endY = truncInt(ornamentY + 400.0 * std::sin(a)) + 75;
  if (age % 5 == 0) {
    double t = std::tan(a);
    double off = playerY - (t * playerX + endY - t * endX);
    if (off * off < 900.0 * (1.0 + t * t)) damagePlayer(32, 1, 7);
    double r = GetRandom(800) - 400;
    int g1 = GetRandom(30);
    int g2 = GetRandom(30);
    int cell = GetRandom(2);
    placeEnemyShot(endX + r * std::cos(a) + g2 - 15, endY + r * std::sin(a) + g1 - 15, 0.0,
                   0, kThunderSpark, cellSet(s->extra[0], cell));
  }
  int weight = age < 3 ? 85 * age : 85 * (6 - age);
  SetBlendMode(2, weight);
  DrawGraphRotated(endX, endY, 1.0, a, cellOf(s->images, 0), 0, 0);
  SetBlendMode(0, 0);
}

// 35: a spark that flares and fades where the beam ends.
void updateThunderSpark(EnemyShot* s) {
  moveStraight(s);
  int32_t age = ++s->counter;
  if (age > 8) s->kind = 0;
  drawAddRot(s, age <= 4 ? 255 : 65 * (8 - age), 1.0, 0.0, cellOf(s->images, 0));
}

// 36: throws clouds up from the bottom edge while it waits, then shoots up
// 240 pixels and stands, hurting while it is bright.
void updateIcePillar(EnemyShot* s) {
  int32_t age = ++s->counter;
  if (age < 0) {
    if (age % 2 == 0) {
      double x = s->x + GetRandom(40) - 20;
      double angle = degrees(GetRandom(180) + 180);
      spawnEnemyShot(x, 500.0, angle, 1.4, 40, kIceCloud, s->extra[1]);
    }
    return;
  }
  if (age >= 100) s->kind = 0;
  if (age <= 4) {
    s->y -= 48.0;
    const double cloudSpeeds[2] = {0.8, 0.6};
    for (double speed : cloudSpeeds) {
      double x = s->x + GetRandom(40) - 20;
      double angle = degrees(GetRandom(180) + 180);
      spawnEnemyShot(x, s->y - 100.0, angle, speed, 40, kIceCloud, s->extra[1]);
    }
    double x = s->x + GetRandom(40) - 20;
    double angle = degrees(GetRandom(180) + 180);
    spawnEnemyShot(x, s->y - 100.0, angle, 1.0, 40, kIceParticle, s->extra[0]);
  }
  int weight = age <= 40 ? 255 : 6 * (80 - age);
  if (age <= 40 || weight > 150) hitShot(s, 70, 230, 30, 0, 4);
  drawAddAt(s, weight, -42, -120, cellOf(s->images, 0));
}

namespace {

// Kinds 37 and 38 share their life: count down first, drift, fade in over
// ten frames and out over the last thirty.
int iceFadeStep(EnemyShot* s) {
  int32_t count = --s->counter;
  if (count < 0) s->kind = 0;
  moveStraight(s);
  return count > 30 ? 25 * (40 - count) : 8 * count;
}

}  // namespace

// 37: an ice particle whose cell follows its brightness.
void updateIceParticle(EnemyShot* s) {
  int weight = iceFadeStep(s);
  drawAddAt(s, weight, -10, -10, clampedCell(s->images, weight / 100, 3));
}

// 38: an ice cloud.
void updateIceCloud(EnemyShot* s) {
  int weight = iceFadeStep(s);
  drawAddAt(s, weight, -25, -25, cellOf(s->images, 0));
}

// 39: one link of a growing chain; its velocity is the step to the next link.
void updateIceEdgeChain(EnemyShot* s) {
  int32_t age = ++s->counter;
  if (age > 14) s->kind = 0;
  if (outsideCommonBounds(s)) {
    s->kind = 0;
    return;
  }
  hitShot(s, 40, 40, 20, 0, 3);
  if (age == 2) {
    spawnEnemyShotRaw(s->x + s->vx, s->y + s->vy, s->vx, s->vy, s->angle, 0, kIceEdgeChain,
                      s->images);
  }
  drawAddRot(s, 255, 1.0, s->angle - kHalfPi, clampedCell(s->images, age, 16));
}

// 40: a mine that blinks ever faster and bursts into ice rocks.
void updateMine(EnemyShot* s) {
  int32_t count = --s->counter;
  if (count < 0) {
    int64_t fragments = 4 * static_cast<int64_t>(currentDifficulty);
    if (fragments > kEnemyShotCount) fragments = kEnemyShotCount;  // more could never find a slot
    for (int64_t i = 0; i < fragments; ++i) {
      double angle = degrees(GetRandom(360));
      double speed = GetRandom(3) + 2;
      int cell = GetRandom(3);
      spawnEnemyShot(s->x, s->y, angle, speed, 0, kIceRockShot, cellSet(s->extra[0], cell));
    }
    s->kind = 0;
  }
  // The blink period shrinks with the count; a counter far below zero (never
  // made by a boss) would give 0, which blinks every frame instead.
  int32_t period = count / 8 + 1;
  if (period == 0) period = 1;
  if (count % period == 0) drawAddAt(s, 255, -21, -22, cellOf(s->images, 1));
  drawPlainAt(s, -21, -22, cellOf(s->images, 0));
}

// 41: an ice rock from a mine.
void updateIceRockShot(EnemyShot* s) {
  moveStraight(s);
  if (outsideCommonBounds(s)) {
    s->kind = 0;
    return;
  }
  if (hitShot(s, 7, 7, 36, 0, 2)) s->kind = 0;
  drawAddAt(s, 255, -7, -7, cellOf(s->images, 0));
}

// 42: circles the boss at radius 20 while the boss is in phase 1, fading in
// at the start and out once the phase is over.
void updateBossOrbitParticle(EnemyShot* s) {
  int weight = 255;
  if (s->counter > 10) {
    --s->counter;
    weight = 25 * (20 - s->counter);
  }
  if (bossPhase != 1) {
    --s->counter;
    if (s->counter <= 0) {
      s->kind = 0;
      return;
    }
    weight = 25 * s->counter;
  }
  s->angle += degrees(9);
  s->aux1 += degrees(9);
  double ownerX = 0.0, ownerY = 0.0;
  if (s->anchorX && s->anchorY) readAnchor(s, &ownerX, &ownerY);
  s->x = ownerX + 20.0 * std::cos(s->angle);
  s->y = ownerY + 20.0 * std::sin(s->angle);
  drawAddRot(s, weight, 1.0, s->aux1, cellOf(s->images, 0));
}

// 43: an ice edge that rises ever faster.
void updateRisingIceEdge(EnemyShot* s) {
  moveStraight(s);
  s->vy -= 0.2;
  if (s->y < -50.0) s->kind = 0;
  if (hitShot(s, 25, 50, 47, 0, 6)) s->kind = 0;
  drawAddAt(s, 255, -25, -60, cellOf(s->images, 0));
}

// 44: drifts while stepping clockwise around the boss.
void updateCirclingIceShot(EnemyShot* s) {
  int32_t count = --s->counter;
  int weight = 170;
  double step = 9.0;
  // Freed at 0; a counter made at 0 or below would otherwise never end, and
  // this kind has no bounds.
  if (count <= 0) s->kind = 0;
  if (count < 10) weight = 17 * count;
  if (bossPhase != 1) {
    step = 2.0;
    if (s->counter > 20) s->counter = 20;
  }
  double a = shotAtan2(s->y - bossY, s->x - bossX) + kHalfPi;
  s->x += s->vx + step * std::cos(a);
  s->y += s->vy + step * std::sin(a);
  if (hitShot(s, 7, 7, 2, 2, 0)) s->kind = 0;
  drawAddAt(s, weight, -7, -7, clampedCell(s->images, s->counter / 150, 4));
}

// 45: the aura on the boss: grows, pulses, fades. Frozen while the boss is down.
void updateBossAura(EnemyShot* s) {
  if (bossHp <= 0.0) return;
  int32_t age = ++s->counter;
  int64_t pulseEnd = difficultySpan(100, 130);
  int64_t fadeEnd = difficultySpan(100, 150);
  if (age > fadeEnd - 1) s->kind = 0;
  int weight;
  double scale;
  if (age < 70) {
    weight = 2 * age;
    scale = 0.8 + 0.003 * age;
  } else if (age < pulseEnd) {
    weight = 150;
    scale = 1.0 + 0.01 * (age % 7);
  } else {
    weight = static_cast<int>(std::clamp<int64_t>(7 * (fadeEnd - age), 0, 255));
    scale = 1.0;
  }
  SetBlendMode(2, weight);
  DrawGraphRotated(truncInt(bossX), truncInt(bossY), scale, 0.0, cellOf(s->images, 0), 0,
                   0);
  SetBlendMode(0, 0);
}

// 46: a sparkle thrown down from under the boss; its x is an offset from the boss.
void updateBeamSparkle(EnemyShot* s) {
  moveStraight(s);
  s->vx *= 0.5;
  if (s->y > 500.0) {
    s->kind = 0;
    return;
  }
  SetBlendMode(2, 100);
  DrawGraphRotated(truncInt(bossX + s->x), truncInt(s->y), 1.0, shotAtan2(s->vy, s->vx),
                   cellOf(s->images, 0), 0, 0);
  SetBlendMode(0, 0);
}

// 47: the beam under the boss: waits 79 frames, widens, holds, narrows.
// Frozen while the boss is down.
void updateDownwardBeam(EnemyShot* s) {
  if (bossHp <= 0.0) return;
  int32_t bx = truncInt(bossX);
  int32_t by = truncInt(bossY);
  int32_t age = ++s->counter;
  if (age < 80) return;
  int64_t hundredD = difficultySpan(100, 0);
  int32_t top = by + 40;
  int32_t bottom = by + bossImageHeight / 2 + 510;
  auto quad = [&](int32_t left, int32_t right) {
    hitTestPlayer(bx, by + 290, right - left, 480, 70, 0, 8);
    SetBlendMode(2, 255);
    DrawGraphQuad(left, top, right, top, right, bottom, left, bottom, cellOf(s->images, 0), 0);
    SetBlendMode(0, 0);
  };
  if (age <= 109) {
    quad(bx + 160 - 2 * age, bx + 2 * age - 160);
  } else if (age <= hundredD + 109) {
    hitTestPlayer(bx, by + 290, 100, 480, 70, 0, 8);
    SetBlendMode(2, 255);
    DrawGraphRotated(bx, by + 280, 1.0 + 0.01 * (age % 5), 0.0, cellOf(s->images, 0), 0, 0);
    SetBlendMode(0, 0);
  } else if (age <= hundredD + 139) {
    int32_t k = static_cast<int32_t>(age - hundredD);
    quad(bx + 2 * k - 280, bx + 280 - 2 * k);
  } else {
    s->kind = 0;
  }
}

// 48: grows in place for 49 frames, dashes at the ship from age 50, and
// sheds an ice particle every tenth frame.
void updateChargeDashShot(EnemyShot* s) {
  int32_t age = ++s->counter;
  if (age < 50) {
    drawAddRot(s, 255, 0.02 * age, 0.0, cellOf(s->images, 0));
  } else if (age == 50) {
    s->angle = shotAtan2(playerY - s->y, playerX - s->x);
    s->vx = 14.0 * std::cos(s->angle);
    s->vy = 14.0 * std::sin(s->angle);
  } else {
    moveStraight(s);
    if (outsideCommonBounds(s)) {
      s->kind = 0;
      return;
    }
    drawAddAt(s, 255, -15, -15, cellOf(s->images, 0));
  }
  if (hitShot(s, 25, 25, 34, 0, 4)) s->kind = 0;
  if (age % 10 == 0) {
    spawnEnemyShot(s->x, s->y, degrees(GetRandom(359)), 0.5, 40, kIceParticle, s->extra[0]);
  }
}

namespace {

// Kinds 49 and 52: fall while the sideways speed leans toward a target x.
void updateFallingLeaner(EnemyShot* s, double targetX, int32_t hpDamage) {
  moveStraight(s);
  if (s->x < targetX) {
    s->vx += 0.5;
  } else {
    s->vx -= 0.5;
  }
  if (s->y > 500.0) s->kind = 0;
  if (hitShot(s, 18, 18, hpDamage, 0, 4)) s->kind = 0;
  drawAddAt(s, 200, -10, -10, cellOf(s->images, 0));
}

}  // namespace

// 49: falls leaning toward the ship's column.
void updateFallingChaserShot(EnemyShot* s) { updateFallingLeaner(s, playerX, 18); }

// 50: an unseen dropper leaving a wave blast at every point it passes.
void updateWaveDropper(EnemyShot* s) {
  moveStraight(s);
  placeEnemyShot(s->x, s->y, 0.0, 0, kWaveBlast, s->images);
  if (outsideCommonBounds(s)) s->kind = 0;
}

// 51: a blast that shrinks to nothing over 20 frames.
void updateWaveBlast(EnemyShot* s) {
  int32_t age = ++s->counter;
  if (age > 19) s->kind = 0;
  hitShot(s, 60, 60, 20, 0, 4);
  drawAddRot(s, 200, 1.0 - 0.05 * age, 0.0, cellOf(s->images, 0));
}

// 52: falls leaning toward the middle of the screen.
void updateFallingCentreShot(EnemyShot* s) { updateFallingLeaner(s, 320.0, 22); }

// 53: a lance that splits in two every 27 frames of age.
void updateSplittingShot(EnemyShot* s) {
  moveStraight(s);
  int32_t age = ++s->counter;
  if (outsideCommonBounds(s)) s->kind = 0;
  if (hitShot(s, 10, 10, 28, 0, 3)) s->kind = 0;
  if (age == 27) {
    // Once freed by its bounds or a hit, its first half may take this very
    // slot: read everything first and leave a reused slot alone.
    const EnemyShot self = *s;
    spawnEnemyShot(self.x, self.y, self.angle + degrees(3), 5.0, 0, kSplittingShot,
                   self.images);
    spawnEnemyShot(self.x, self.y, self.angle - degrees(3), 5.0, 0, kSplittingShot,
                   self.images);
    if (s->generation == self.generation) s->kind = 0;
    drawAddRot(&self, 255, 1.0, self.angle, cellOf(self.images, 0));
    return;
  }
  drawAddRot(s, 255, 1.0, s->angle, cellOf(s->images, 0));
}

// 54: an unseen laser head that steers hard at the ship, accelerating, and
// lays two fading segments per frame over the stretch it covered. Its
// velocity is in hundredths of a pixel per frame.
void updateFastLaserHead(EnemyShot* s) {
  if (s->counter > 0) {
    for (int i = 0; i < 2; ++i) steerToward(s, playerX, playerY, degrees(30));
  }
  --s->counter;
  s->vx += 80.0 * std::cos(s->angle);
  s->vy += 80.0 * std::sin(s->angle);
  int32_t oldX = truncInt(s->x);
  int32_t oldY = truncInt(s->y);
  s->x = (100.0 * s->x + s->vx) * 0.01;
  s->y = (100.0 * s->y + s->vy) * 0.01;
  if (outsideBounds(s, -40.0, 680.0, -40.0, 520.0)) {
    s->kind = 0;
    return;
  }
  if (hitShot(s, 10, 10, 45, 0, 4)) {
    s->kind = 0;
    return;
  }
  double heading = shotAtan2(s->vy, s->vx);
  layLaserSegments(s, oldX, oldY, 2, kFastLaserSegment, 7, heading);
}

// 55: a laser segment seen for six frames, fading.
void updateFastLaserSegment(EnemyShot* s) {
  int32_t count = --s->counter;
  if (count <= 0) {
    s->kind = 0;
    return;
  }
  drawAddRot(s, 25 * count, 1.0, s->angle, cellOf(s->images, 0));
}

// 56: flies 5 pixels a frame along a heading that turns one degree a frame,
// one way for counter 0 and the other for any other counter.
void updateCurvingShot(EnemyShot* s) {
  s->x += 5.0 * std::cos(s->angle);
  s->y += 5.0 * std::sin(s->angle);
  s->angle += s->counter == 0 ? degrees(1) : -degrees(1);
  if (outsideCommonBounds(s)) s->kind = 0;
  if (hitShot(s, 10, 10, 20, 0, 3)) s->kind = 0;
  drawAddRot(s, 255, 1.0, s->angle, cellOf(s->images, 0));
}

// 57: one member of a ring growing 5 pixels a frame around a fixed centre
// (held in vx, vy); its bearing from the centre turns slowly toward the ship.
void updateExpandingRingShot(EnemyShot* s) {
  s->counter += 5;
  if (s->counter > 650) s->kind = 0;
  steerHeading(&s->angle, s->vx, s->vy, playerX, playerY, degrees(0.25));
  s->x = s->vx + s->counter * std::cos(s->angle);
  s->y = s->vy + s->counter * std::sin(s->angle);
  if (hitShot(s, 18, 18, 17, 0, 3)) s->kind = 0;
  drawAddAt(s, 255, -10, -10, cellOf(s->images, 0));
}

// 58: a trail particle of the converging shot, fading over 15 frames.
void updateConvergeTrail(EnemyShot* s) {
  int32_t count = --s->counter;
  if (count <= 0) s->kind = 0;
  drawAddRot(s, 18 * count, 1.0, s->angle, cellOf(s->images, 0));
}

// 59: bounces off the screen edges while its count lasts, building a wall
// of trail segments behind it.
void updateBouncingTrailShot(EnemyShot* s) {
  int32_t count = --s->counter;
  if (count > 0) {
    if ((s->x < 0.0 && s->vx < 0.0) || (s->x > 640.0 && s->vx > 0.0)) {
      s->vx = -s->vx;
      s->angle = shotAtan2(s->vy, s->vx);
    } else if ((s->y < 0.0 && s->vy < 0.0) || (s->y > 480.0 && s->vy > 0.0)) {
      s->vy = -s->vy;
      s->angle = shotAtan2(s->vy, s->vx);
    }
  }
  moveStraight(s);
  if (outsideBounds(s, -50.0, 680.0, -50.0, 520.0)) s->kind = 0;
  placeEnemyShot(s->x, s->y, s->angle, 50, kBounceTrail, s->images);
  drawAddRot(s, 200, 1.0, s->angle, cellOf(s->images, 0));
}

// 60: a segment of the bouncing wall; stands 51 frames without fading.
void updateBounceTrail(EnemyShot* s) {
  if (s->counter <= 0) s->kind = 0;
  --s->counter;
  hitShot(s, 10, 10, 22, 0, 3);
  drawAddRot(s, 200, 1.0, s->angle, cellOf(s->images, 0));
}

// 61: turns 90 degrees clockwise at ages 6, 10, 16, 25, 38, 58, 88, 133, 200,
// 301, ...: each turn sets the next turn age to 1.5 times the age.
void updateZigzagShot(EnemyShot* s) {
  int32_t age = ++s->counter;
  if (s->aux1 == 0.0) s->aux1 = 5.0;  // its first frame
  if (age > s->aux1) {
    s->angle += kHalfPi;
    s->vx = 6.0 * std::cos(s->angle);
    s->vy = 6.0 * std::sin(s->angle);
    s->aux1 = 1.5 * age;
  }
  moveStraight(s);
  if (hitShot(s, 25, 25, 55, 0, 6)) s->kind = 0;
  if (outsideBounds(s, -50.0, 680.0, -50.0, 520.0)) {
    s->kind = 0;
    return;
  }
  drawAddAt(s, 200, -15, -15, cellOf(s->images, 0));
}

// 62: brakes hard for 30 frames, then speeds up again from age 41.
void updateBrakingShot(EnemyShot* s) {
  int32_t age = ++s->counter;
  moveStraight(s);
  if (age < 30) {
    s->vx *= 0.8;
    s->vy *= 0.8;
  } else if (age > 40) {
    s->vx *= 1.05;
    s->vy *= 1.05;
  }
  if (outsideBounds(s, -50.0, 680.0, -50.0, 520.0)) {
    s->kind = 0;
    return;
  }
  if (hitShot(s, 20, 20, 28, 0, 4)) s->kind = 0;
  drawAddAt(s, 255, -12, -12, cellOf(s->images, 0));
}

// 63: a lance falling 15 pixels a frame from above the screen.
void updateFallingLance(EnemyShot* s) {
  s->y += 15.0;
  if (s->y > 600.0) s->kind = 0;
  if (hitShot(s, 12, 80, 37, 0, 6)) s->kind = 0;
  drawAddAt(s, 255, -7, -75, cellOf(s->images, 0));
}

// 64: an unseen carrier circling out from its start, sowing a seed every
// frame with the image it was given.
void updateSeedDropper(EnemyShot* s) {
  int32_t age = ++s->counter;
  moveStraight(s);
  s->angle += age > 200 ? degrees(2) : degrees(4.5);
  s->vx = 15.0 * std::cos(s->angle);
  s->vy = 15.0 * std::sin(s->angle);
  if (age > 300) s->kind = 0;
  placeEnemyShot(s->x, s->y, s->angle, 25, kSeed, s->images);
}

// 65: a seed that hurts while it fades over 25 frames.
void updateSeed(EnemyShot* s) {
  int32_t count = --s->counter;
  if (count < 1) s->kind = 0;
  hitShot(s, 10, 10, 50, 0, 9);
  drawAddRot(s, 10 * count, 1.0, s->angle, cellOf(s->images, 0));
}

// 66: glitter from the stage 6 boss's wings.
void updateWingParticle(EnemyShot* s) {
  int32_t count = --s->counter;
  moveStraight(s);
  if (count < 2) s->kind = 0;
  drawAddAt(s, 15 * count, -5, -5, cellOf(s->images, 0));
}

// 67: flies out for 49 frames, stops, then drifts back toward the boss with
// a slowly growing speed (hundredths of a pixel per frame) and fades out.
void updateReturningShot(EnemyShot* s) {
  int32_t age = ++s->counter;
  int weight = 255;
  if (age > 200) s->kind = 0;
  if (age < 50) {
    moveStraight(s);
    if (age == 49) {
      s->vx = 0.0;
      s->vy = 0.0;
    }
  } else {
    if (age % 5 == 0) steerToward(s, bossX, bossY, degrees(20));
    s->vx += 10.0 * std::cos(s->angle);
    s->vy += 10.0 * std::sin(s->angle);
    s->x = (100.0 * s->x + s->vx) * 0.01;
    s->y = (100.0 * s->y + s->vy) * 0.01;
    if (age >= 171) weight = 9 * (200 - age);
  }
  hitShot(s, 15, 15, 20, 0, 5);
  drawAddAt(s, weight, -10, -10, cellOf(s->images, 0));
}
