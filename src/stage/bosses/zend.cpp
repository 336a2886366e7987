#include "stage/bosses/zend.h"

#include <cmath>

#include "platform/platform.h"
#include "shell/pack_images.h"
#include "shell/shell.h"
#include "stage/enemy_shots.h"
#include "stage/stage_state.h"

namespace {

constexpr double kThreeHalfPi = 3 * kHalfPi;
constexpr double kOrbStep = degrees(3);  // per orb pass

// Frames per stage of a relocation and the fade step per frame, by phase: the
// boss moves faster as the fight goes on.
struct RelocationPace {
  int32_t frames;
  int32_t fadeStep;
};
RelocationPace relocationPace() {
  switch (bossPhase) {
    case 1: return {30, 9};
    case 2: return {15, 18};
    default: return {50, 6};
  }
}

// The interval of the phase 2 double spiral for difficulties 2..5; a difficulty
// outside that range takes the nearest end of the table.
int32_t spiralInterval(int32_t d) {
  static constexpr int32_t kIntervals[4] = {5, 7, 3, 1};
  if (d < 2) d = 2;
  if (d > 5) d = 5;
  return kIntervals[d - 2];
}

// The pattern step of the relocation that follows an attack, in phase 0 and
// in phases 1 and 2.
constexpr int32_t kPhase0RelocationStep = 5;
constexpr int32_t kRelocationStep = 6;

double aimAtPlayer() { return std::atan2(playerY - bossY, playerX - bossX); }

}  // namespace

void ZendBoss::load(int8_t* playStatePtr, int32_t* fadePtr) {
  beginLoad(playStatePtr, fadePtr);
  bossPhase = 0;
  relocationCounter = 0;
  fadeOffset = 0;
  volleyIndex = 0;

  bossY = 100.0;  // bossX stays where the stage reset put it (320)
  targetX = static_cast<int32_t>(bossX);
  targetY = static_cast<int32_t>(bossY);
  bossVelX = 0.0;
  bossVelY = 0.0;

  // Two sets of four orbs, 5 degrees apart, swinging opposite ways.
  static constexpr double kForward[4] = {0.0, degrees(5), degrees(10), degrees(15)};
  static constexpr double kBackward[4] = {kPi, kPi - degrees(5), kPi - degrees(10),
                                          kPi - degrees(15)};
  for (int i = 0; i < 4; ++i) {
    bossParts[i].state = 1;
    bossParts[i].angle = kForward[i];
    bossParts[i + 4].state = 2;
    bossParts[i + 4].angle = kBackward[i];
  }

  loadPackImages({
      // The body image only gives the layers their place and the hit box its size.
      {"ZEND.bmp", &bossImage},
      {"ZEND2.bmp", &glowImage},
      {"ZEND_AVESTA.bmp", layerImages, 4, 4, 1, 95, 170},
      {"ES_EMIX.bmp", &bladeCarrierImage},
      {"ES_PRSPEC.bmp", &laserImage},
      {"ES_BINSTALL.bmp", &convergingImage},
      {"ES_GSSHOT.bmp", &vortexShotImage},
      {"ES_GSPARTICLE.bmp", &vortexParticleImage},
      {"ES_SPRISONV.bmp", &verticalBarImage},
      {"ES_SPRISONH.bmp", &horizontalBarImage},
      {"ES_BIWAVE.bmp", &waveImage},
      {"ES_E5FIRE.bmp", fireOrbImages, 2, 2, 1, 20, 20},
      {"ES_NORMAL5.bmp", normalImages, 3, 3, 1, 20, 20},
      {"ES_GSWAVE.bmp", vortexWaveImages, 3, 3, 1, 140, 140},
      {"ES_GSLIGHT.bmp", vortexLightImages, 3, 1, 3, 70, 7},
      {"ES_DIABOLOS.bmp", reaimImages, 4, 4, 1, 25, 25},
  });
}

void ZendBoss::relocateThenChoose(double hpShare, int8_t nextPhase) {
  if (!relocate()) return;
  frameCounter = 0;
  patternStep = GetRandom(4);
  if (bossHpBelow(hpShare)) {
    bossPhase = nextPhase;
    patternStep = 0;
    frameCounter = 0;
  }
}

void ZendBoss::startRelocation(int32_t step) {
  frameCounter = 0;
  patternStep = step;
}

bool ZendBoss::relocate() {
  const RelocationPace pace = relocationPace();
  const int32_t T = pace.frames;
  const int32_t c = ++relocationCounter;
  if (c < T) {
    fadeOffset -= pace.fadeStep;
    if (c == 1) {
      targetX = GetRandom(540) + 50;
      targetY = GetRandom(250) + 100;
      bossVelX = (targetX - bossX) / T;
      bossVelY = (targetY - bossY) / T;
    }
    if (c == T / 2) bossBodyShielded = 1;
    return false;
  }
  if (c < 2 * T) {
    bossBodyShielded = 1;
    bossX += bossVelX;
    bossY += bossVelY;
    // The last step lands on the point itself, not on whatever the sum of the
    // rounded steps came to.
    if (c == 2 * T - 1) {
      bossX = targetX;
      bossY = targetY;
    }
    return false;
  }
  if (c < 3 * T) {
    fadeOffset += pace.fadeStep;
    if (c == 5 * T / 2) bossBodyShielded = 0;
    return false;
  }
  relocationCounter = 0;
  fadeOffset = 0;
  return true;
}

void ZendBoss::spawnChargingOrb(double x, double y) {
  spawnEnemyShotAtEnd(x, y, 0.0, 0.0, 100, kChargingOrb, &glowImage, &laserImage);
}

void ZendBoss::updatePhase0() {
  const int32_t d = currentDifficulty;
  const int32_t t = frameCounter;
  switch (patternStep) {
    case 0:  // spread: two slow fans either side of the aim and a fast one along it
      if (t % 50 == 0) {
        const double aim = aimAtPlayer();
        for (int32_t i = 0; i < 8 * d - 8; ++i) {
          double speed = 1.0 + 0.1 * GetRandom(20);
          spawnEnemyShot(bossX, bossY, aim + degrees(GetRandom(50) - 60), speed, 0, kNormalShot,
                         &normalImages[0]);
          speed = 1.0 + 0.1 * GetRandom(20);
          spawnEnemyShot(bossX, bossY, aim + degrees(GetRandom(50) + 10), speed, 0, kNormalShot,
                         &normalImages[0]);
          speed = 2.5 + 0.1 * GetRandom(15);
          spawnEnemyShot(bossX, bossY, aim + degrees(GetRandom(20) - 10), speed, 0, kNormalShot,
                         &normalImages[1]);
        }
      }
      break;
    case 1:  // blade carriers in random directions
      if (firesOn(frameCounter, 56 - 8 * d)) {
        for (int32_t i = 0; i < d; ++i) {
          spawnEnemyShot(bossX, bossY, degrees(GetRandom(360)), 5.0, 0, kBladeCarrier,
                         &bladeCarrierImage);
        }
      }
      break;
    case 2:  // re-aiming shots scattered all round
      if (firesOn(frameCounter, 100 - 10 * d)) {
        for (int32_t i = 0; i < 15 * d; ++i) {
          const double speed = 3.0 + 0.2 * GetRandom(20);
          spawnEnemyShot(bossX, bossY, degrees(GetRandom(360)), speed, 60, kReaimingShot,
                         reaimImages);
        }
      }
      break;
    case 3:  // vertical prison bars falling from above
      if (firesOn(frameCounter, 60 - 10 * d)) {
        spawnEnemyShot(GetRandom(600) + 20, -265.0, kHalfPi, 26.0, 200, kVerticalPrisonBar,
                       &verticalBarImage);
      }
      break;
    case 4:  // horizontal prison bars coming from the left
      if (firesOn(frameCounter, 60 - 10 * d)) {
        spawnEnemyShot(-345.0, GetRandom(330) + 50, 0.0, 34.0, 200, kHorizontalPrisonBar,
                       &horizontalBarImage);
      }
      break;
    case kPhase0RelocationStep:
      relocateThenChoose(kTwoThirds, 1);
      return;
    default:
      return;
  }
  if (t >= 160) startRelocation(kPhase0RelocationStep);
}

void ZendBoss::updatePhase1() {
  const int32_t d = currentDifficulty;
  const int32_t t = frameCounter;
  bool ended = false;
  switch (patternStep) {
    case 0:  // prison grid: bars along the lines that cut the screen into d strips
      if (t > 80 && t % 20 == 0 && d != 0) {
        const int32_t n = volleyIndex;
        const int32_t p = n % 2;
        const int32_t life = 150 - 20 * n;
        spawnEnemyShot((n + 1) * (640 / d), p * 1010 - 265, p * kPi + kHalfPi, 26.0, life,
                       kVerticalPrisonBar, &verticalBarImage);
        spawnEnemyShot(p * 1330 - 345, (n + 1) * (480 / d), p * kPi, 34.0, life,
                       kHorizontalPrisonBar, &horizontalBarImage);
        volleyIndex += 1;
      }
      if (t > 20 * d + 70) {
        ended = true;
        volleyIndex = 0;
      }
      break;
    case 1:  // charging orbs around the body
      if (firesOn(frameCounter, 50 - 8 * d, 1)) {
        const int dy = GetRandom(400) - 200;
        const int dx = GetRandom(400) - 200;
        spawnChargingOrb(bossX + dx, bossY + dy);
      }
      ended = t > 20 * d + 100;
      break;
    case 2:  // a ring of charging orbs
      if (t % 50 == 0) {
        for (int32_t i = 0; i < 2 * d; ++i) {
          const double a = i * kPi / d;
          spawnChargingOrb(bossX + 200.0 * std::cos(a), bossY + 200.0 * std::sin(a));
        }
      }
      ended = t > 100;
      break;
    case 3:  // d lines of re-aiming shots fanned round the aim, 30 degrees apart
      if (firesOn(frameCounter, 80 - 10 * d, 1)) {
        const double aim = aimAtPlayer();
        for (int32_t i = 0; i < d; ++i) {
          const double angle =
              aim + degrees(30) * i - degrees(15) * (d - 1);
          for (int32_t j = 0; j < 8 * d; ++j) {
            spawnEnemyShot(bossX, bossY, angle, 4.0 + 0.1 * j, 60, kReaimingShot, reaimImages);
          }
        }
      }
      ended = t >= 150;
      break;
    case 4:  // shots that fly out and drift back to the body
      if (t % 60 == 1) {
        for (int32_t i = 0; i < 6 * d; ++i) {
          const double speed = 4.0 + 0.1 * GetRandom(20);
          spawnEnemyShot(bossX, bossY, degrees(GetRandom(360)), speed, 0, kReturningShot,
                         &normalImages[2]);
        }
      }
      ended = t >= 150;
      break;
    case kRelocationStep:
      relocateThenChoose(kOneThird, 2);
      return;
    default:
      return;
  }
  if (ended) startRelocation(kRelocationStep);
}

void ZendBoss::updatePhase2() {
  const int32_t d = currentDifficulty;
  const int32_t t = frameCounter;
  bool ended = false;
  switch (patternStep) {
    case 0:  // charging orbs anywhere, d frames in a row every 60
      if (t % 60 < d) {
        const int y = GetRandom(480);
        const int x = GetRandom(640);
        spawnChargingOrb(x, y);
      }
      ended = t > 150;
      break;
    case 1:  // two four-way spirals turning opposite ways
      if (firesOn(frameCounter, spiralInterval(d))) {
        const double c = t * degrees(4.5);
        const double angles[8] = {c,      c + kHalfPi,     c + kPi,     c + kThreeHalfPi,
                                  -c,     kHalfPi - c,     kPi - c,     kThreeHalfPi - c};
        for (double a : angles) {
          spawnEnemyShot(bossX, bossY, a, 4.0, 0, kNormalShot, &normalImages[0]);
        }
      }
      ended = t >= 200;
      break;
    case 2:  // shots closing in on the ship from a circle around it
      if (t % 60 == 0) {
        for (int32_t i = 0; i < 2 * d; ++i) {
          const double a = degrees(GetRandom(360));
          spawnEnemyShot(playerX + 300.0 * std::cos(a), playerY + 300.0 * std::sin(a), a - kPi,
                         23.0, -5 * i, kConvergingShot, &convergingImage, &laserImage);
        }
      }
      ended = t >= 120;
      break;
    case 3:  // a vortex toward the ship, with charging orbs near the body
      if (t == 10) {
        spawnEnemyShot(bossX, bossY, aimAtPlayer(), 2.0, 0, kVortex, &vortexParticleImage,
                       &vortexShotImage, vortexLightImages, vortexWaveImages);
      }
      if (firesOn(frameCounter, 130 - 20 * d, 1)) {
        const int dy = GetRandom(100) - 50;
        const int dx = GetRandom(100) - 50;
        spawnChargingOrb(bossX + dx, bossY + dy);
      }
      if (t >= 300) {
        // The orbs follow at once, without a relocation.
        frameCounter = 0;
        patternStep = 0;
      }
      return;
    case kRelocationStep:
      if (relocate()) {
        frameCounter = 0;
        patternStep = (d <= 2) ? GetRandom(2) : GetRandom(3);
      }
      return;
    default:
      return;
  }
  if (ended) startRelocation(kRelocationStep);
}

// One pass over the orbs: each turns 3 degrees and is drawn on its swing line,
// larger on one side of the body and smaller on the other. The forward set
// wraps its angle in the pass behind the body, the backward set in the pass in
// front of it.
void ZendBoss::drawOrbs(bool frontPass) {
  for (int i = 0; i < 8; ++i) {
    BossPart& orb = bossParts[i];
    if (orb.state == 1) {
      orb.angle += kOrbStep;
      if (!frontPass && orb.angle > kTwoPi) orb.angle -= kTwoPi;
    } else if (orb.state == 2) {
      orb.angle -= kOrbStep;
      if (frontPass && orb.angle < 0.0) orb.angle += kTwoPi;
    } else {
      continue;
    }
    const double r = 150.0 * std::cos(orb.angle) * 0.5;
    const double s = 1.0 + 0.25 * std::sin(orb.angle);
    const double y = (orb.state == 1) ? bossY - r : bossY + r;
    SetBlendMode(2, fadeOffset + 255);
    DrawGraphRotated(static_cast<int>(bossX + r), static_cast<int>(y), s, 0.0,
                     fireOrbImages[orb.state == 1 ? 0 : 1], 0, 0);
  }
}

// Drawn the same in every play state: the relocation fade is the only fade of
// this body.
void ZendBoss::draw() {
  drawOrbs(false);

  static constexpr int32_t kLayerWeights[4] = {80, 150, 80, 100};
  const int x0 = static_cast<int>(bossX) - bossImageWidth / 2 - 17;
  const int y0 = static_cast<int>(bossY) - bossImageHeight / 2;
  for (int i = 0; i < 4; ++i) {
    if (i == 2) {
      SetBlendMode(2, fadeOffset + 150);
      DrawGraphAt(x0, y0 + 2, glowImage, 0);
    }
    SetBlendMode(1, fadeOffset + kLayerWeights[i]);
    DrawGraphAt(x0, y0 - 35, layerImages[i], 1);
  }

  drawBossHitFlash(x0, y0 - 35, layerImages[2], 1, fadeOffset);

  drawOrbs(true);
  SetBlendMode(0, 0);
}
