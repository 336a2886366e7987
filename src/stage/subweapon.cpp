// The four sub-weapons and their shots in the shared player-shot pool.
#include "stage/subweapon.h"

#include <climits>
#include <cmath>

#include "platform/platform.h"
#include "shell/pack_images.h"
#include "shell/shell.h"
#include "shell/trunc_int.h"
#include "stage/boss.h"
#include "stage/effects.h"
#include "stage/hits.h"
#include "stage/player_ship.h"
#include "stage/stage_state.h"

namespace {

// Use-count thresholds above which a plug-in reaches levels 2, 3, 4 and 5.
constexpr int32_t kLevelThresholds[4][4] = {
    {300, 700, 1600, 3500},
    {100, 300, 700, 1500},
    {40, 100, 220, 460},
    {60, 200, 500, 1000},
};

// The level the formulas see: saved data may hold anything, and a level outside
// 0..5 would give a zero divisor or a negative cooldown or count.
int32_t usableLevel(int32_t plugin) {
  if (plugin < 1 || plugin > 4) return 0;
  const int32_t level = pluginLevels[plugin - 1];
  return level < 0 ? 0 : level > 5 ? 5 : level;
}

void countUse(int32_t plugin) {
  int32_t& count = pluginUseCounts[plugin - 1];
  if (count < INT32_MAX) ++count;
}

bool outside(const PlayerShot& s, double left, double top, double right, double bottom) {
  return s.y > bottom || s.y < top || s.x < left || s.x > right;
}

bool targetAlive(const PlayerShot& s) {
  return s.targetAlive != nullptr && *s.targetAlive > 0;
}

// A shot that only shows (a trail or an afterimage: it never hits) at (x, y),
// drawn at angle, living `life`; null when the pool is full.
PlayerShot* placeDecoration(int32_t kind, int32_t x, int32_t y, int32_t hitWidth,
                            int32_t hitHeight, double angle, int32_t life) {
  PlayerShot* s = placePlayerShot(kind, x, y, hitWidth, hitHeight, 0);
  if (s != nullptr) {
    s->angle = angle;
    s->age = life;
  }
  return s;
}

// One frame of an arrow trail or a blow afterimage: it ages by ageStep, is
// gone below age 8, and is drawn added at weight 50, shrinking as it ages.
void fadeTrail(PlayerShot& s, int32_t ageStep, double scalePerAge, GraphHandle image) {
  s.age -= ageStep;
  s.canHit = 0;
  if (s.age < 8) s.kind = 0;
  SetBlendMode(2, 50);
  DrawGraphRotated(truncInt(s.x), truncInt(s.y), s.age * scalePerAge, s.angle, image, 0, 0);
}

}  // namespace

int32_t pluginCooldown(int32_t plugin, int32_t level) {
  const int32_t l = level < 0 ? 0 : level > 5 ? 5 : level;
  switch (plugin) {
    case 1: return 12 / (l + 1);
    case 2: return 30 - 3 * l;
    case 3: return 500 - 30 * l;
    case 4: return 200 - 20 * l;
    default: return 0;
  }
}

void growPluginLevel(int32_t plugin) {
  if (plugin < 1 || plugin > 4) return;
  const int32_t count = pluginUseCounts[plugin - 1];
  for (int k = 0; k < 4; ++k)
    if (count > kLevelThresholds[plugin - 1][k]) pluginLevels[plugin - 1] = k + 2;
}

void pickRandomTarget(double** x, double** y, int32_t** alive) {
  int candidates[21];
  int count = 0;
  if (currentStage != 6) candidates[count++] = -1;
  int parts = 0;
  if (currentStage == 3) parts = 6;
  else if (currentStage == 4) parts = 20;
  else if (currentStage == 6) parts = 5;
  for (int i = 0; i < parts; ++i)
    if (bossParts[i].state != 0) candidates[count++] = i;
  if (count == 0) candidates[count++] = -1;  // no live wing left: aim at the body
  const int pick = candidates[GetRandom(count - 1)];
  if (pick < 0) {
    *x = &bossX;
    *y = &bossY;
    *alive = &bossAlive;
  } else {
    *x = &bossParts[pick].x;
    *y = &bossParts[pick].y;
    *alive = &bossParts[pick].state;
  }
}

SubWeapon* createSubWeapon(int32_t plugin) {
  switch (plugin) {
    case 1: return new ShotPlugin();
    case 2: return new ArrowPlugin();
    case 3: return new SlashPlugin();
    case 4: return new BlowPlugin();
    default: return new EmptyPlugin();
  }
}

// ---- no plug-in -----------------------------------------------------------------------

void EmptyPlugin::load() { doNothing(); }
void EmptyPlugin::fire(int32_t) {}
void EmptyPlugin::updateShots(int8_t) {}
void EmptyPlugin::getCooldown(int32_t*, int32_t* full) { *full = 0; }

// ---- what the plug-ins share ------------------------------------------------------------

int32_t CoolingPlugin::startStage() {
  cooldown = 0;
  growPluginLevel(plugin_);
  return level();
}

int32_t CoolingPlugin::level() const { return usableLevel(plugin_); }

void CoolingPlugin::fire(int32_t) {
  if (countsDownWhilePositive_ ? cooldown > 0 : cooldown != 0) {
    --cooldown;
    return;
  }
  if (isInputDown(Key::Z) == 0) return;
  if (spendEnergy(energyCost_) != 0) return;
  const int32_t uses = placeShots();
  if (uses == 0) return;
  cooldown = pluginCooldown(plugin_, level());
  for (int32_t i = 0; i < uses; ++i) countUse(plugin_);
}

void CoolingPlugin::getCooldown(int32_t* current, int32_t* full) {
  *current = cooldown;
  *full = pluginCooldown(plugin_, level());
}

// ---- plug-in 1: a fan of four shots ----------------------------------------------------

void ShotPlugin::load() {
  loadPackImages({{"PS_SHOT2.bmp", &shotImage}});
  startStage();
}

// Two shots 30 degrees either side of straight ahead, two 10 degrees either
// side of straight back. Each shot placed counts as a use.
int32_t ShotPlugin::placeShots() {
  int32_t placed = 0;
  for (double offset : {-120.0, -60.0, 80.0, 100.0}) {
    PlayerShot* s = placePlayerShot(2, playerX, playerY, 5, 5, 1);
    if (s == nullptr) continue;
    const double a = shipAimAngle + degrees(offset);
    s->angle = a;
    s->vx = 13 * std::cos(a);
    s->vy = 13 * std::sin(a);
    s->damage = 5;
    s->energyGain = 1.0;
    ++placed;
  }
  return placed;
}

void ShotPlugin::updateShots(int8_t playState) {
  for (PlayerShot& s : playerShots) {
    if (s.kind != 2) continue;
    s.x += s.vx;
    s.y += s.vy;
    if (outside(s, -170, -170, 760, 600)) s.kind = 0;
    if (hitTestBoss(&s) && playState == kStagePlaying) {
      s.kind = 0;
      spawnHitEffects(s.x, s.y);
    }
    DrawGraphRotated(truncInt(s.x), truncInt(s.y), 1.0, s.angle + kHalfPi, shotImage, 0, 1);
  }
}

// ---- plug-in 2: homing arrows ---------------------------------------------------------

void ArrowPlugin::load() {
  loadPackImages({{"PS_ARROW.bmp", &arrowImage}, {"PS_LASER.bmp", &laserImage}});
  arrowsPerFiring = startStage() >= 3 ? 3 : 2;
}

int32_t ArrowPlugin::placeShots() {
  for (int i = 0; i < arrowsPerFiring; ++i) {
    PlayerShot* s = placePlayerShot(3, playerX, playerY, 5, 10, 1);
    if (s == nullptr) continue;
    s->damage = 6;
    s->energyGain = 2.0;
    s->age = 0;
    s->rehitDelay = 0;
    // Within 30 degrees of straight ahead; speed in hundredths of a pixel.
    const double a = shipAimAngle + degrees(GetRandom(60) - 120);
    s->angle = a;
    s->vx = 500 * std::cos(a);
    s->vy = 500 * std::sin(a);
    pickRandomTarget(&s->targetX, &s->targetY, &s->targetAlive);
  }
  return 1;
}

void ArrowPlugin::spawnTrail(int32_t x, int32_t y, double angle) {
  placeDecoration(6, x, y, 5, 10, angle, 20);
}

void ArrowPlugin::updateShots(int8_t playState) {
  for (PlayerShot& s : playerShots) {
    if (s.kind == 6) {
      fadeTrail(s, 2, 0.05, laserImage);
    } else if (s.kind == 3) {
      s.canHit = s.rehitDelay <= 0 ? 1 : 0;
      if (s.rehitDelay > INT8_MIN) --s.rehitDelay;
      if (outside(s, -70, -70, 660, 500)) s.kind = 0;
      // Arrows pierce: a hit only delays the next one by three frames.
      if (hitTestBoss(&s) && playState == kStagePlaying) {
        spawnHitEffects(s.x, s.y);
        s.rehitDelay = 3;
      }
      ++s.age;
      if (s.age < 10) {
        s.vx += truncInt(100 * std::cos(s.angle));
        s.vy += truncInt(100 * std::sin(s.angle));
      } else if (s.age < 15) {
        if (targetAlive(s)) {
          s.angle = std::atan2(*s.targetY - s.y, *s.targetX - s.x);
          s.vx *= 0.7;
          s.vy *= 0.7;
        }
        s.vx += truncInt(50 * std::cos(s.angle));
        s.vy += truncInt(50 * std::sin(s.angle));
      } else {
        if (s.age < 35 && targetAlive(s)) {
          for (int step = 0; step < 2; ++step) {
            const double c = std::sin(s.angle) * (*s.targetX - s.x) -
                             std::cos(s.angle) * (*s.targetY - s.y);
            s.angle += c < 0 ? degrees(30) : degrees(-30);
          }
        }
        s.vx += truncInt(100 * std::cos(s.angle));
        s.vy += truncInt(100 * std::sin(s.angle));
      }
      const int32_t ox = truncInt(s.x), oy = truncInt(s.y);
      s.x += s.vx / 100;
      s.y += s.vy / 100;
      const double h = std::atan2(s.vx, -s.vy);
      const int32_t nx = truncInt(s.x), ny = truncInt(s.y);
      spawnTrail(nx + (ox - nx) / 2, ny + (oy - ny) / 2, h);
      spawnTrail(nx, ny, h);
      SetBlendMode(2, 250);
      DrawGraphRotated(nx, ny, 1.0, h, arrowImage, 0, 0);
    }
  }
  SetBlendMode(0, 0);
}

// ---- plug-in 3: blades circling the ship -------------------------------------------------

void SlashPlugin::load() {
  loadPackImages({{"PS_SLASH.bmp", &bladeImage}});
  const int32_t level = startStage();
  bladesPerFiring = level >= 5 ? 3 : level >= 3 ? 2 : 1;
}

int32_t SlashPlugin::placeShots() {
  const double spacing = bladesPerFiring == 2 ? 180.0 : 120.0;
  for (int i = 0; i < bladesPerFiring; ++i) {
    // Its place on the orbit around the ship.
    const double a = degrees(i * spacing);
    PlayerShot* s = placePlayerShot(4, playerX + 75 * std::cos(a), playerY + 75 * std::sin(a),
                                    42, 42, 1);
    if (s == nullptr) continue;
    s->angle = a;
    s->damage = 7;
    s->energyGain = 0.0;
    s->rehitDelay = 0;
    s->age = 100 + 10 * level();
  }
  return 1;
}

void SlashPlugin::spawnAfterimage(int32_t x, int32_t y, double angle, int32_t life) {
  PlayerShot* s = placeDecoration(9, x, y, 5, 10, angle, life < 85 ? life : 85);
  if (s == nullptr) return;
  // The fade step; at least 1 so that every afterimage runs out.
  const int32_t step = s->age / 5;
  s->vx = step > 0 ? step : 1;
}

void SlashPlugin::updateShots(int8_t playState) {
  for (PlayerShot& s : playerShots) {
    if (s.kind == 9) {
      s.age -= truncInt(s.vx);
      if (s.age < 0) s.kind = 0;
      SetBlendMode(2, 3 * s.age);
      DrawGraphRotated(truncInt(s.x), truncInt(s.y), 1.0, s.angle, bladeImage, 0, 0);
    } else if (s.kind == 4) {
      if (s.rehitDelay == 0) {
        s.canHit = 1;
      } else {
        --s.rehitDelay;
        s.canHit = 0;
      }
      // In its last 20 frames a blade only fades.
      if (s.age > 20 && hitTestBoss(&s) && playState == kStagePlaying) {
        spawnHitEffects(s.x, s.y);
        s.rehitDelay = 3;
      }
      --s.age;
      if (s.age <= 0) s.kind = 0;
      s.angle += degrees(10);
      s.x = playerX + 75 * std::cos(s.angle);
      s.y = playerY + 75 * std::sin(s.angle);
      if (s.age > 10) spawnAfterimage(truncInt(s.x), truncInt(s.y), s.angle, s.age);
      SetBlendMode(2, 3 * s.age);
      DrawGraphRotated(truncInt(s.x), truncInt(s.y), 1.0, s.angle + degrees(135), bladeImage, 0,
                       1);
    }
  }
  SetBlendMode(0, 0);
}

// ---- plug-in 4: blows that burst out, then dash at targets -----------------------------

void BlowPlugin::load() {
  loadPackImages({{"PS_SBLOW1.bmp", &blowImage}, {"PS_SBLOW2.bmp", &afterimageImage}});
  blowsPerFiring = static_cast<uint8_t>(startStage() + 4);
}

int32_t BlowPlugin::placeShots() {
  const int n = blowsPerFiring > 0 ? blowsPerFiring : 1;
  for (int i = 0; i < n; ++i) {
    const int32_t delay = -2 * i;  // counts every blow, placed or not
    // Hits only from its dash on.
    PlayerShot* s = placePlayerShot(5, playerX, playerY, 20, 20, 0);
    if (s == nullptr) continue;
    // Evenly spaced in a ring, each turned by a random 0 to 20 degrees.
    const int32_t a = GetRandom(20) + (360 * i) / n + 35;
    s->angle = a;
    s->vx = 20 * cosTable[a % 360];
    s->vy = 20 * sinTable[a % 360];
    s->damage = 15;
    s->age = delay;
    s->energyGain = 2.0;
  }
  return 1;
}

void BlowPlugin::spawnAfterimage(int32_t x, int32_t y, double angle) {
  placeDecoration(7, x, y, 0, 0, angle, 14);
}

void BlowPlugin::updateShots(int8_t playState) {
  for (PlayerShot& s : playerShots) {
    if (s.kind == 5) {
      s.x += s.vx;
      s.y += s.vy;
      ++s.age;
      if (s.age < 20) {
        s.vx *= 0.8;
        s.vy *= 0.8;
      }
      if (s.age == 20) {
        // The dash aims once, at where the target is now, and never re-aims.
        pickRandomTarget(&s.targetX, &s.targetY, &s.targetAlive);
        s.canHit = 1;
        const double dx = *s.targetX - s.x, dy = *s.targetY - s.y;
        const double distance = std::sqrt(dx * dx + dy * dy);
        if (distance > 0.0) {
          s.vx = 25 * dx / distance;
          s.vy = 25 * dy / distance;
        } else {  // already on the target: dash straight up
          s.vx = 0.0;
          s.vy = -25.0;
        }
      }
      if (s.age > 20) {
        const double h = std::atan2(s.vx, -s.vy);
        const int32_t ix = truncInt(s.vx), iy = truncInt(s.vy);
        const int32_t x = truncInt(s.x), y = truncInt(s.y);
        spawnAfterimage(x + 12 - 2 * (ix / 3), y + 12 - 2 * (iy / 3), h);
        spawnAfterimage(x + 12 - ix / 3, y + 12 - iy / 3, h);
      }
      if (outside(s, -70, -70, 660, 500)) s.kind = 0;
      if (hitTestBoss(&s) && playState == kStagePlaying) {
        spawnHitEffects(s.x, s.y);
        s.kind = 0;
      }
      SetBlendMode(2, 255);
      DrawGraphAt(truncInt(s.x), truncInt(s.y), blowImage, 0);
      SetBlendMode(0, 0);
    } else if (s.kind == 7) {
      fadeTrail(s, 1, 0.07, afterimageImage);
      SetBlendMode(0, 0);
    }
  }
}
