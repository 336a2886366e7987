#include "stage/bosses/logion.h"

#include <cmath>
#include <cstring>

#include "platform/platform.h"
#include "shell/pack_images.h"
#include "shell/shell.h"
#include "stage/enemy_shots.h"
#include "stage/hits.h"
#include "stage/stage_state.h"

namespace {

// Wing i starts at -90 + 72 x i degrees on the ring.
constexpr double kWingStartAngles[5] = {degrees(-90), degrees(-18), degrees(54), degrees(126),
                                        degrees(198)};
constexpr double kWingTurnPerFrame = degrees(2);
constexpr double kHealPerFrame = 0.1;
constexpr int32_t kAttackLength = 360;

const BossPart& wing(int k) { return bossParts[k]; }

}  // namespace

void LogionBoss::load(int8_t* playStatePtr, int32_t* fadePtr) {
  beginLoad(playStatePtr, fadePtr);
  bossPhase = static_cast<int8_t>(GetRandom(4));  // attack 5 is never the first

  bossHp = bossMaxHp = kFullHp;
  bossBodyShielded = 1;
  bossX = 320.0;
  bossY = 240.0;
  ringRadius = 170;
  ringTilt = 0.0;
  ringTurn = 0.0;
  // There is no body picture: a handle of -1 makes the stage's measurement of it
  // come out 0 x 0 instead of asking about a handle left from an earlier scene.
  bossImage = -1;

  loadPackImages({
      {"LBOTTOM.bmp", &wingGlowImage},
      {"LOGION.bmp", wingImages, 5, 5, 1, 50, 50},
      {"ES_GUNG.bmp", &bounceImage},
      {"ES_SQSHOT.bmp", &zigzagImage},
      {"ES_SDRAIN.bmp", &brakeImage},
      {"ES_DIVINE.bmp", &lanceImage},
      {"ES_PREV.bmp", &curveImage},
      {"ES_PRSPEC.bmp", &trailImage},
      {"ES_BINSTALL.bmp", &convergingImage},
      {"ES_NORMAL2.bmp", delayedImage, 1, 1, 1, 25, 25},
      {"ES_SGARDEN.bmp", seedImages, 5, 1, 5, 37, 20},
      {"ES_FIRE.bmp", fireImages, 2, 2, 1, 50, 50},
      {"ES_ICEEDGE.bmp", iceEdgeImages, 16, 4, 4, 50, 120},
      {"ES_LOGIONPAR.bmp", particleImages, 5, 5, 1, 15, 15},
  });

  std::memset(bossParts, 0, sizeof bossParts);
  for (int i = 0; i < 5; ++i) {
    bossParts[i].state = 1;
    bossParts[i].angle = kWingStartAngles[i];
  }
}

void LogionBoss::update() {
  bossHp += kHealPerFrame;
  if (bossHp > bossMaxHp) bossHp = bossMaxHp;

  ringTilt += kDegToRad;
  ringTurn += kDegToRad;
  for (int i = 0; i < 5; ++i) bossParts[i].angle += kWingTurnPerFrame;

  frameCounter += 1;
  if (frameCounter > kAttackLength) {
    // The sixth attack only while the boss is below a third of its hit points.
    bossPhase = static_cast<int8_t>(bossHpBelow(kOneThird) ? GetRandom(5) : GetRandom(4));
    patternStep = 0;
    frameCounter = 0;
  }

  switch (bossPhase) {
    case 0: attack0(); break;
    case 1: attack1(); break;
    case 2: attack2(); break;
    case 3: attack3(); break;
    case 4: attack4(); break;
    case 5: attack5(); break;
    default: break;
  }
}

bool LogionBoss::chooseVariant() {
  if (patternStep != 0) return false;
  patternStep = GetRandom(1) + 1;
  return true;
}

// Wing 0: delayed shots laid along the wing's path that all set off together at
// the end of the attack, or a stream of fireballs at and around the ship.
void LogionBoss::attack0() {
  if (chooseVariant()) return;
  const int32_t t = frameCounter;
  const BossPart& w = wing(0);
  if (patternStep == 1) {
    spawnAimedEnemyShot(w.x, w.y, playerX, playerY, 5.0, kAttackLength - t, kDelayedShot,
                        delayedImage);
    return;
  }
  int r = GetRandom(1);
  int s = GetRandom(5);
  spawnAimedEnemyShot(w.x, w.y, playerX, playerY, 15.0 + s, 0, kFireballShot, &fireImages[r]);
  r = GetRandom(1);
  s = GetRandom(5);
  const int32_t ty = playerY + GetRandom(80) - 40;
  const int32_t tx = playerX + GetRandom(80) - 40;
  spawnAimedEnemyShot(w.x, w.y, tx, ty, 15.0 + s, 0, kFireballShot, &fireImages[r]);
}

// Lances falling from above the screen, or rings of curving shots from wing 1
// that turn both ways.
void LogionBoss::attack1() {
  if (chooseVariant()) return;
  const int32_t t = frameCounter;
  if (patternStep == 1) {
    if (t % 100 < 25) {
      placeEnemyShot(GetRandom(620) + 10, -200.0, 0.0, 0, kFallingLance, &lanceImage);
    }
    return;
  }
  if (t % 20 != 0) return;
  const BossPart& w = wing(1);
  for (int i = 0; i < 5; ++i) {
    spawnEnemyShot(w.x, w.y, degrees(72) * i, 0.0, 0, kCurvingShot, &curveImage);
    spawnEnemyShot(w.x, w.y, degrees(36 + 72 * i), 0.0, 1, kCurvingShot, &curveImage);
  }
}

// Zigzagging shots from wing 2 in the four straight directions.
void LogionBoss::attack2() {
  if (patternStep == 0) {
    patternStep = 1;
    return;
  }
  if (frameCounter % 50 != 0) return;
  const BossPart& w = wing(2);
  for (int i = 0; i < 4; ++i) {
    spawnEnemyShot(w.x, w.y, degrees(90 * i), 6.0, 0, kZigzagShot, &zigzagImage);
  }
}

// From wing 3: a fast shot that bounces round the screen, or ice edges thrown
// downward that then rise ever faster; the higher the wing, the faster they go.
void LogionBoss::attack3() {
  if (chooseVariant()) return;
  const int32_t t = frameCounter;
  const BossPart& w = wing(3);
  if (patternStep == 1) {
    if (t % 100 == 0) {
      spawnAimedEnemyShot(w.x, w.y, playerX, playerY, 25.0, 300, kBouncingTrailShot, &bounceImage);
    }
    return;
  }
  if (t % 25 != 0) return;
  const double speed = 6.0 + 0.02 * (400.0 - w.y);
  for (int i = 0; i < 2; ++i) {
    spawnEnemyShot(w.x, w.y, degrees(60 + GetRandom(60)), speed, 0, kRisingIceEdge, iceEdgeImages);
  }
}

// From wing 4: a spray of braking shots, or twelve shots that close in on the
// ship from a circle of radius 300 one after another.
void LogionBoss::attack4() {
  if (chooseVariant()) return;
  const int32_t t = frameCounter;
  if (patternStep == 1) {
    if (t % 100 < 30) {
      const BossPart& w = wing(4);
      const double speed = 10.0 + GetRandom(5);
      spawnEnemyShot(w.x, w.y, degrees(GetRandom(360)), speed, 0, kBrakingShot, &brakeImage);
    }
    return;
  }
  if (t % 100 != 20) return;
  for (int i = 0; i < 12; ++i) {
    const double a = degrees(GetRandom(360));
    spawnEnemyShot(playerX + 300.0 * std::cos(a), playerY + 300.0 * std::sin(a), a - kPi, 23.0,
                   -5 * i, kConvergingShot, &convergingImage, &trailImage);
  }
}

// Three waves of five seed droppers from the centre of the ring.
void LogionBoss::attack5() {
  if (patternStep == 0) {
    patternStep = 1;
    return;
  }
  const int32_t t = frameCounter;
  if (t >= 80 || t % 20 != 0) return;
  for (int i = 0; i < 5; ++i) {
    const double speed = 10.0 + GetRandom(5);
    spawnEnemyShot(320.0, 195.0, degrees(t + 72 * i - 2), speed, 0, kSeedDropper, &seedImages[i]);
  }
}

void LogionBoss::draw() {
  const int32_t fadeLevel = *fade;
  if (*playState == kStageBossDestroyed) SetBlendMode(1, 255 - fadeLevel);

  const double turnCos = std::cos(ringTurn), turnSin = std::sin(ringTurn);
  for (int i = 0; i < 5; ++i) {
    BossPart& w = bossParts[i];
    const double x1 = std::cos(ringTilt) * std::cos(w.angle) * ringRadius;
    const double y1 = std::sin(w.angle) * ringRadius;
    w.x = x1 * turnCos - y1 * turnSin + kRingCentreX;
    w.y = x1 * turnSin + y1 * turnCos + kRingCentreY;
    DrawGraphAt(static_cast<int>(w.x) - 25, static_cast<int>(w.y) - 25, wingImages[i], 0);
    // The wing whose attack runs glitters; no wing does during attack 5.
    if (*playState == kStagePlaying && bossPhase == i) {
      spawnEnemyShot(w.x, w.y, degrees(GetRandom(360)), 2.0, 20, kWingParticle, &particleImages[i]);
    }
  }

  SetBlendMode(2, 230 - fadeLevel);
  for (int i = 0; i < 5; ++i) {
    DrawGraphAt(static_cast<int>(bossParts[i].x) - 25, static_cast<int>(bossParts[i].y) - 25,
                wingGlowImage, 0);
  }
  SetBlendMode(0, 0);

  // A wing passes its hits on to the boss; the shot's energy is already paid.
  for (int i = 0; i < 5; ++i) {
    const int32_t damage = hitTestPlayerShots(static_cast<int32_t>(bossParts[i].x),
                                              static_cast<int32_t>(bossParts[i].y), 35, 35, 0);
    if (damage > 0) damageBoss(damage, 0.0);
  }
}
