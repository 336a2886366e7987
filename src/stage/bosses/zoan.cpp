#include "stage/bosses/zoan.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "shell/pack_images.h"
#include "shell/shell.h"
#include "stage/enemy_shots.h"
#include "stage/hits.h"
#include "stage/stage_state.h"

namespace {

constexpr double kArmEase = 0.03333333333333333;  // a thirtieth of the way per frame
constexpr double kSpread = degrees(22.5);         // between the three chains of a fan
constexpr double kChainStep = 20.0;               // from one ice-edge link to the next

// What a field hazard does when its wait runs out (its BossPart mode): choose
// the next strike and its place, or strike with one aimed ice-edge chain, a
// mine, a pillar rising from below, or a fan of three chains.
enum HazardMode : int32_t { kHazardChoose, kHazardChain, kHazardMine, kHazardPillar, kHazardFan };

}  // namespace

void ZoanBoss::load(int8_t* playStatePtr, int32_t* fadePtr) {
  beginLoad(playStatePtr, fadePtr);
  bossY = 100.0;  // bossX stays where the stage reset put it (320)
  wanderCounter = 0;
  // The wander velocity is left alone: the first update sets it.

  for (int i = 0; i < kArms; ++i) {
    BossPart& arm = bossParts[i];
    arm.state = 1;
    arm.hp = 200;
    arm.mode = 0;
    arm.timer = GetRandom(200) + 100;
    arm.work1 = 0.0;
    arm.work2 = 0.0;
    arm.radius = 80.0;
  }
  // Toward (-90, -90), (-120, 0), (-90, 90) and the mirrored points; the right
  // arms take a full turn off so that they ease from their start angle 0.
  const double targets[kArms] = {225.0, 180.0, 135.0, -45.0, 0.0, 45.0};
  for (int i = 0; i < kArms; ++i) armTargetAngle[i] = degrees(targets[i]);
  for (int i = 0; i < kArms; ++i) {
    BossPart& arm = bossParts[i];
    arm.angle = (i < 3) ? kPi : 0.0;
    arm.x = std::cos(arm.angle) * arm.radius + bossX;
    arm.y = std::sin(arm.angle) * arm.radius + bossY;
  }

  for (int i = kFirstHazard; i <= kLastHazard; ++i) {
    BossPart& hazard = bossParts[i];
    hazard.state = 2;
    hazard.mode = kHazardChain;
    hazard.timer = GetRandom(40) - 100;
    hazard.x = GetRandom(600) + 20;
    hazard.y = GetRandom(440) + 20;
  }

  loadPackImages({
      {"ZOAN.bmp", &bossImage},
      {"ZOAN_SUB.bmp", &subImage},
      {"ZOAN_SUB2.bmp", &armImage},
      {"ZOAN2.bmp", &backImage},
      {"ES_FPAIN.bmp", &pillarImage},
      {"ES_ICECLD.bmp", &iceCloudImage},
      {"ES_FSTOME1.bmp", &orbitImage1},
      {"ES_FSTOME2.bmp", &orbitImage2},
      {"ES_IDRIGHT.bmp", &auraImage},
      {"ES_IDLASER.bmp", &beamImage},
      {"ES_SDROP.bmp", &dropImage},
      {"ES_ICE.bmp", iceImages, 3, 3, 1, 21, 21},
      {"ES_ICEEDGE.bmp", iceEdgeImages, 16, 4, 4, 50, 120},
      {"ES_CMINE.bmp", mineImages, 2, 2, 1, 43, 45},
      {"ES_ICEROCK.bmp", iceRockImages, 4, 4, 1, 15, 15},
      {"ES_IDBEEM.bmp", beamSparkImages, 3, 1, 3, 80, 15},
      {"ES_ICERIGHT.bmp", circlingShotImages, 4, 4, 1, 9, 9},
  });
}

// Each leg picks a target, glides 199 steps of half a hundredth of the
// distance (99.5 per cent of the way) and stands still for the rest of its
// 350 frames.
void ZoanBoss::wander() {
  if (wanderCounter == 1) {
    const double tx = GetRandom(440) + 100;
    double ty = GetRandom(180) + 80;
    if (bossPhase == 2) ty = GetRandom(150) + 50;  // higher in the last phase
    bossVelX = (tx - bossX) * 0.005;
    bossVelY = (ty - bossY) * 0.005;
  }
  if (wanderCounter < 200) {
    bossX += bossVelX;
    bossY += bossVelY;
  }
  if (wanderCounter >= 350) wanderCounter = 0;
}

void ZoanBoss::update() {
  const int32_t d = currentDifficulty;
  frameCounter += 1;
  wanderCounter += 1;
  wander();

  if (bossPhase == 0) {
    // Records d..d+5 of which the hazards (6..10) run: d of them at
    // difficulties 2 to 5. The window is kept inside the parts array.
    const int first = std::max(d, 0);
    const int last = std::min(d + 5, 19);
    for (int i = first; i <= last; ++i) {
      if (bossParts[i].state == 2) runHazard(&bossParts[i]);
    }
    if (bossHpBelow(kTwoThirds)) {
      bossPhase = 1;
      frameCounter = 0;
    }
  } else if (bossPhase == 1) {
    updatePhase1();
    if (bossHpBelow(kOneThird)) {
      bossPhase = 2;
      frameCounter = 0;
    }
  } else if (bossPhase == 2) {
    // The body attacks only above difficulty 2, and not while the pause
    // between two cycles holds the counter at or below 0.
    if (d > 2 && frameCounter > 0) updatePhase2();
  }
  moveArms();
}

void ZoanBoss::runHazard(BossPart* hazard) {
  // Charging: a particle every other frame over the last 40 frames of the
  // wait, and while a pillar stands.
  if (hazard->timer >= -39 && hazard->timer % 2 == 0) {
    spawnEnemyShot(hazard->x, hazard->y, degrees(GetRandom(359)), 1.0, 40, kIceParticle,
                   iceImages);
  }
  hazard->timer += 1;
  if (hazard->timer < 0) return;

  switch (hazard->mode) {
    case kHazardChoose: {
      const int32_t d = currentDifficulty;
      const int32_t m = (d <= 2) ? 1 : (d == 3) ? 2 : 3;
      hazard->mode = GetRandom(m) + 1;
      hazard->x = GetRandom(600) + 20;
      hazard->y = GetRandom(440) + 20;
      if (hazard->mode == kHazardPillar) hazard->y = 600.0;  // it rises from below the screen
      hazard->timer = GetRandom(100) - 200;
      break;
    }
    case kHazardChain:
      if (hazard->x == playerX && hazard->y == playerY) {
        // Struck from the ship's own place the aim has no length, and a chain
        // with a step of 0 would stack its links there for good: it leaves to
        // the right instead, the direction an aim of length 0 reads as.
        spawnEnemyShot(hazard->x, hazard->y, 0.0, kChainStep, 0, kIceEdgeChain, iceEdgeImages);
      } else {
        spawnAimedEnemyShot(hazard->x, hazard->y, playerX, playerY, kChainStep, 0, kIceEdgeChain,
                            iceEdgeImages);
      }
      hazard->mode = kHazardChoose;
      break;
    case kHazardMine:
      placeEnemyShot(hazard->x, hazard->y, 0.0, 150, kMine, mineImages, iceRockImages);
      hazard->mode = kHazardChoose;
      break;
    case kHazardPillar:
      if (hazard->timer == 0) {
        placeEnemyShot(hazard->x, hazard->y, 0.0, -100, kIcePillar, &pillarImage, iceImages,
                       &iceCloudImage);
      }
      if (hazard->timer >= 100) hazard->mode = kHazardChoose;
      break;
    case kHazardFan: {
      const double aim = std::atan2(playerY - hazard->y, playerX - hazard->x);
      for (double a : {aim - kSpread, aim, aim + kSpread}) {
        spawnEnemyShot(hazard->x, hazard->y, a, kChainStep, 0, kIceEdgeChain, iceEdgeImages);
      }
      hazard->mode = kHazardChoose;
      break;
    }
    default:
      break;
  }
}

void ZoanBoss::updatePhase1() {
  const int32_t d = currentDifficulty;
  if (frameCounter == 1) {
    spawnAnchoredEnemyShot(0.0, 0.0, &bossX, &bossY, 0.0, 0.0, 20, kBossOrbitParticle,
                           &orbitImage1);
    spawnAnchoredEnemyShot(0.0, 0.0, &bossX, &bossY, degrees(45), 0.0, 20, kBossOrbitParticle,
                           &orbitImage2);
  }
  if (firesOn(frameCounter, 8)) {
    int r = 0;
    for (int k = 0; k < 10; ++k) {
      r = GetRandom(20) + 40;
      const double a = degrees(36 * k + GetRandom(36));
      const double speed = GetRandom(8) * 0.1 + 1.0;
      spawnEnemyShot(bossX + r * std::cos(a), bossY + r * std::sin(a), a, speed, 40, kIceCloud,
                     &iceCloudImage);
    }
    // The circling shots start on the ring of the last cloud.
    for (int i = 0; i < d; ++i) {
      const double a = degrees(GetRandom(360));
      const double speed = GetRandom(10) * 0.1 + d * 0.4 + 1.0;
      spawnEnemyShot(bossX + r * std::cos(a), bossY + r * std::sin(a), a, speed, 500,
                     kCirclingIceShot, circlingShotImages);
    }
  }
  if (firesOn(frameCounter, 130 - 20 * d)) {
    const double a = degrees(GetRandom(60) + 60);  // downward, 60 to 120 degrees
    spawnEnemyShot(bossX, bossY, a, (400.0 - bossY) * 0.02 + 6.0, 0, kRisingIceEdge,
                   iceEdgeImages);
  }
  const double dx = bossX - playerX, dy = bossY - playerY;
  if (dy * dy + dx * dx < 1300.0) damagePlayer(46, 2, 5);
}

void ZoanBoss::updatePhase2() {
  const int32_t d = currentDifficulty;
  if (firesOn(frameCounter, 7)) {
    const int a = GetRandom(359);  // a whole degree 0..359: always inside the tables
    const int r = GetRandom(40);
    spawnEnemyShot(bossX + r * cosTable[a], bossY + r * sinTable[a], degrees(a), 1.0, 40,
                   kIceParticle, iceImages);
  }
  if (frameCounter == 1) {
    // Both follow the boss by themselves.
    placeEnemyShot(0.0, 0.0, 0.0, 0, kBossAura, &auraImage);
    placeEnemyShot(0.0, 0.0, 0.0, 0, kDownwardBeam, &beamImage);
  }
  const int32_t holdEnd = 100 * d + 110;  // the last 30 frames narrow the spread
  if (frameCounter > 80 && frameCounter < 100 * d + 140) {
    int32_t b = 120;
    if (frameCounter < 110) {
      b = frameCounter;
    } else if (frameCounter >= holdEnd) {
      b = 90 - 3 * (frameCounter - holdEnd);
    }
    for (int i = 0; i < 2; ++i) {
      const int c = GetRandom(2);
      const int r = GetRandom(b);
      // x is an offset from the body.
      spawnEnemyShot(0.0, bossY + 70.0, degrees(90 - b / 2 + r), 20.0, 0, kBeamSparkle,
                     &beamSparkImages[c]);
    }
    hitTestPlayer(static_cast<int32_t>(bossX), static_cast<int32_t>(bossY), 48, 118, 46, 3, 5);
  }
  // Pause before the next cycle: 500 - 80d frames below 1.
  if (frameCounter > 100 * d + 149) frameCounter = 80 * d - 500;
}

void ZoanBoss::moveArms() {
  const int32_t d = currentDifficulty;
  for (int i = 0; i < kArms; ++i) {
    BossPart& arm = bossParts[i];
    if (arm.state != 1) continue;
    if (bossPhase == 2) {
      // Off to the screen edge, no longer tied to the body, dropping shots.
      arm.x += (kEdgeX[i] - arm.x) * 0.05;
      arm.y += (kEdgeY[i] - arm.y) * 0.05;
      arm.timer -= 1;
      // At or below 0 rather than exactly 0, so that a reload that came out
      // at 0 or below does not stop the drops for good.
      if (arm.timer <= 0) {
        const double a = arm.angle + kPi;
        placeEnemyShot(arm.x + std::cos(a) * 50.0, arm.y + std::sin(a) * 50.0, 0.0, 0,
                       kChargeDashShot, &dropImage, iceImages);
        arm.timer = GetRandom(100) + 400 - 50 * d;
      }
      continue;
    }
    if (bossPhase == 1) {
      arm.radius += (120.0 - arm.radius) * kArmEase;
      arm.angle += (armTargetAngle[i] - arm.angle) * kArmEase;
    }
    arm.x = std::cos(arm.angle) * arm.radius + bossX;
    arm.y = std::sin(arm.angle) * arm.radius + bossY;
  }
}

void ZoanBoss::draw() {
  const int bx = bossImageLeft();
  const int by = bossImageTop();
  const bool fading = *playState == kStageBossDestroyed;
  const int32_t weight = 255 - *fade;

  if (fading) SetBlendMode(1, weight);
  DrawGraphAt(bx, by, backImage, 0);
  DrawGraphAt(bx + 11, by + 40, subImage, 1);
  DrawGraphAt(bx, by, bossImage, 0);
  drawBossHitFlash(bx, by, bossImage, 0);
  SetBlendMode(0, 0);

  if (fading) SetBlendMode(1, weight);
  for (int i = 0; i < kArms; ++i) {
    BossPart& arm = bossParts[i];
    if (arm.state == 0) continue;
    DrawGraphRotated(static_cast<int>(arm.x), static_cast<int>(arm.y), 1.0, arm.angle, armImage,
                     0, 0);
    // Three boxes along the arm, root to tip; the first that reports a hit counts.
    const double ux = std::cos(arm.angle) * 35.0, uy = std::sin(arm.angle) * 35.0;
    const int32_t centres[3][2] = {
        {static_cast<int32_t>(arm.x - ux), static_cast<int32_t>(arm.y - uy)},
        {static_cast<int32_t>(arm.x), static_cast<int32_t>(arm.y)},
        {static_cast<int32_t>(arm.x + ux), static_cast<int32_t>(arm.y + uy)},
    };
    int32_t damage = 0;
    for (const auto& c : centres) {
      damage = hitTestPlayerShots(c[0], c[1], 25, 25, 0);
      if (damage != 0) break;
    }
    hitBossPart(&arm, damage);
  }
  SetBlendMode(0, 0);
}
