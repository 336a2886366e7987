/*
 * Runs the stage 2 boss. load resets every counter and places the eight satellites, and each
 * phase's update picks its pattern from patternStep and moves on when frameCounter passes that
 * pattern's length. spinUpAndFire, dash and bombPattern span many frames, so the phase updates
 * call them once per frame until they return true. Satellite positions are refreshed only in load
 * and draw, so shots spawned during an update start from where the ring stood at the last draw.
 * Phase 0 moves to phase 1 below two thirds of the hit points, and phase 1 moves on below one
 * third.
 */
#include "stage/bosses/zechariah.h"

#include <cmath>

#include "platform/platform.h"
#include "shell/pack_images.h"
#include "shell/shell.h"
#include "stage/enemy_shots.h"
#include "stage/stage_state.h"

namespace {

// Satellite i of the ring starts at 23 + 45 i degrees.
constexpr int kFirstSatelliteDegrees = 23;
constexpr int kSatelliteSpacingDegrees = 45;

// Keeps kSatelliteRadius from the body centre along the satellite's own angle, so the ring follows
// bossX and bossY whenever this runs.
void placeOnRing(BossPart& satellite) {
  satellite.x = std::cos(satellite.angle) * ZechariahBoss::kSatelliteRadius + bossX;
  satellite.y = std::sin(satellite.angle) * ZechariahBoss::kSatelliteRadius + bossY;
}

}  // namespace

void ZechariahBoss::load(int8_t* playStatePtr, int32_t* fadePtr) {
  beginLoad(playStatePtr, fadePtr);
  spinUpCounter = 0;
  dashCounter = 0;
  bombCounter = 0;
  bossY = kRestY;  // bossX stays where the stage reset put it (320)
  movingRight = 0;
  swoopFlag = 0;
  bossVelX = 0.0;
  bossVelY = 0.0;
  spin = 4;
  for (int i = 0; i < kSatellites; ++i) {
    BossPart& satellite = bossParts[i];
    satellite.state = 1;
    // Satellite 0 sits at 23 degrees and satellite 7 at 23 + 315 = 338 degrees.
    satellite.angle = degrees(kFirstSatelliteDegrees + kSatelliteSpacingDegrees * i);
    placeOnRing(satellite);
  }

  loadPackImages({
      {"ZECHARIAH.bmp", &bossImage},
      {"ZECHARIAH_SUB1.bmp", &satelliteImage},
      {"ES_BTSPEC.bmp", &spiralShotImage},
      {"ES_SPIN2.bmp", &spinShotImage},
      {"ES_SFSHOT.bmp", &bombImage},
      {"ES_SFEXP.bmp", &bombExplosionImage},
      {"ES_SFWAVE.bmp", &shockWaveImage},
      {"ES_NORMAL2.bmp", normalShotImages, 3, 3, 1, 25, 25},
      {"ES_PARTICLE.bmp", particleImages, 3, 3, 1, 15, 15},
      {"ES_FIRE.bmp", fireImages, 2, 2, 1, 50, 50},
      {"ES_EXPLODE.bmp", blastImages, 16, 4, 4, 160, 160},
      {"ES_SFLIGHT.bmp", lightImages, 3, 1, 3, 200, 20},
      {"ES_SFLIGHT2.bmp", smallLightImages, 3, 1, 3, 70, 7},
      {"ES_SFPARTICLE.bmp", bombParticleImages, 3, 3, 1, 30, 30},
  });
}

double ZechariahBoss::directionToShip() const {
  return std::atan2(playerY - bossY, playerX - bossX);
}

int32_t ZechariahBoss::dashLength() const {
  // At difficulty 3 this is 45 - 15 = 30 frames; at difficulty 9 it would be 0, clamped to 1 so
  // that dash never divides by zero.
  const int32_t length = 45 - 5 * currentDifficulty;
  return length < 1 ? 1 : length;
}

template <typename Fn>
void ZechariahBoss::forSatellites(int step, Fn fn) {
  if (step < 1) step = 1;
  for (int i = 0; i < kSatellites; i += step) fn(bossParts[i]);
}

void ZechariahBoss::fireballsAtShip() {
  for (int i = 0; i < kSatellites; ++i) {
    const BossPart& satellite = bossParts[i];
    const int cell = GetRandom(1);
    const double speed = 3 * currentDifficulty - 2 + GetRandom(3);
    spawnAimedEnemyShot(satellite.x, satellite.y, playerX, playerY, speed, 0, kFireballShot,
                        &fireImages[cell]);
  }
}

// Side to side under the top of the screen; the direction flips on the frame
// the image's edge passes x 610 or x 30.
void ZechariahBoss::slide() {
  // Integer division: difficulty 3 gives 3 / 2 = 1, so the speed is 6 pixels per frame.
  const double speed = currentDifficulty / 2 + 5;
  if (movingRight == 1) {
    bossX += speed;
    if (bossX + bossImageWidth / 2 > 610) movingRight = 0;
  } else {
    bossX -= speed;
    if (bossX - bossImageWidth / 2 < 30) movingRight = 1;
  }
}

// Dips from y 80 to 140 and back every 180 frames. The sine is taken of the
// radian value: the counter runs past 359 in a pattern of 361 frames.
void ZechariahBoss::swoop() {
  const double s = std::sin(degrees(frameCounter)) * 60.0;
  // Once the flag matches the sign of s, both branches put bossY at kRestY + |s|. On the frame the
  // sign changes, the old branch still runs first, so the body rises by that frame's small |s|
  // before the flag flips.
  if (swoopFlag == 1) {
    bossY = kRestY + s;
    if (s < 0) swoopFlag = 0;
  } else {
    bossY = kRestY - s;
    if (s > 0) swoopFlag = 1;
  }
}

void ZechariahBoss::updatePhase0() {
  const int32_t d = currentDifficulty;
  // With difficulty 3, stepA = 3 and stepB = 3, so satellites 0, 3 and 6 fire. With difficulty 5,
  // stepA = 2 (0, 2, 4, 6) and stepB = 1 (all eight). outwardSpeed also uses integer division.
  const int stepA = 4 - d / 2;
  const int stepB = 6 - d;
  const double outwardSpeed = d / 2 + 2;
  // Ends the running pattern after `length` frames.
  auto ends = [&](int32_t length, int32_t next, int8_t nextSpin) {
    // Returns true on the first frame whose counter is at least length, after resetting the
    // counter and setting the next pattern's spin.
    if (frameCounter <= length - 1) return false;
    patternStep = next;
    frameCounter = 0;
    spin = nextSpin;
    return true;
  };

  switch (patternStep) {
    case 0:
      slide();
      if (firesOn(frameCounter, 50 - 8 * d)) {
        forSatellites(1, [&](BossPart& s) {
          spawnAimedEnemyShot(static_cast<int>(s.x), static_cast<int>(s.y), playerX, playerY,
                              7.0, 0, kNormalShot, &normalShotImages[1]);
        });
      }
      ends(251, 1, 2);
      break;
    case 1:
      if (firesOn(frameCounter, 35 - 5 * d)) {
        forSatellites(1, [&](BossPart& s) {
          spawnEnemyShot(s.x, s.y, s.angle, outwardSpeed, 0, kNormalShot, &normalShotImages[0]);
        });
      }
      if (firesOn(frameCounter, 150 - 20 * d)) {
        // The direction is taken once per volley, so all eight spinning shots fly parallel rather
        // than converging on the ship.
        aimAngle = directionToShip();
        forSatellites(1, [&](BossPart& s) {
          spawnEnemyShot(s.x, s.y, aimAngle, 6.0, 0, kSpinningShot, &spinShotImage);
        });
      }
      ends(321, 2, 3);
      break;
    case 2:
      slide();
      if (firesOn(frameCounter, 45 - 5 * d)) {
        forSatellites(1, [&](BossPart& s) {
          spawnAimedEnemyShot(s.x, s.y, playerX, playerY, 5.0, 0, kNormalShot,
                              &normalShotImages[1]);
        });
      }
      if (firesOn(frameCounter, 45 - 6 * d)) {
        // The centre is read once and truncated, and every satellite aims at that same point, so
        // these slow shots fall inward across the ring.
        const int centreX = static_cast<int>(bossX), centreY = static_cast<int>(bossY);
        forSatellites(1, [&](BossPart& s) {
          spawnAimedEnemyShot(s.x, s.y, centreX, centreY, 2.0, 0, kNormalShot,
                              &normalShotImages[0]);
        });
      }
      ends(181, 3, 1);
      break;
    case 3:
      if (firesOn(frameCounter, 13 - 2 * d)) {
        forSatellites(stepA, [&](BossPart& s) {
          spawnEnemyShot(s.x, s.y, s.angle, 3.0, 0, kNormalShot, &normalShotImages[0]);
        });
      }
      if (firesOn(frameCounter, 150 - 20 * d)) {
        forSatellites(stepB, [&](BossPart& s) {
          spawnEnemyShot(s.x, s.y, s.angle, 0.0, 50, kBlastDropper, blastImages);
        });
      }
      ends(481, 4, 3);
      break;
    case 4:
      if (firesOn(frameCounter, 14 - 2 * d)) {
        forSatellites(stepA, [&](BossPart& s) {
          for (double speed : {2.0, 4.0, 6.0}) {
            spawnEnemyShot(s.x, s.y, s.angle, speed, 0, kNormalShot, &normalShotImages[2]);
          }
        });
      }
      if (d >= 4) {
        // A volley held back so that every shot of it sets off together.
        const int32_t m = frameCounter % 100;
        // The aim is fixed on frame 1 of each 100, so the whole volley shares one direction.
        // Frames 1 to 29 spawn from all eight satellites, which makes 232 shots per volley.
        if (m == 1) aimAngle = directionToShip();
        if (m >= 1 && m <= 29) {
          forSatellites(1, [&](BossPart& s) {
            spawnEnemyShot(s.x, s.y, aimAngle, 4.0, 30 - m, kDelayedShot, &normalShotImages[0]);
          });
        }
      }
      // The hit points are looked at only when the whole cycle is over.
      if (ends(451, 0, 3) && bossHpBelow(kTwoThirds)) {
        bossPhase = 1;
        patternStep = 0;
        frameCounter = 0;
        spin = -3;
      }
      break;
    default:
      break;
  }
}

void ZechariahBoss::updatePhase1() {
  const int32_t d = currentDifficulty;
  // Difficulty 4 gives 4 (satellites 0 and 4), difficulty 5 gives 2 (0, 2, 4, 6), and difficulty 6
  // gives 0, which forSatellites treats as every satellite.
  const int stepC = 2 * (6 - d);

  // Below a third the boss moves on to its last phase, but this frame still
  // runs the phase-1 pattern of the new step number.
  if (bossHpBelow(kOneThird)) {
    bossPhase += 1;
    // Above difficulty 3 phase 2 starts with the bomb at step 0; otherwise it goes straight to the
    // first dash.
    patternStep = (d > 3) ? 0 : 1;
    frameCounter = 0;
    spin = 3;
  }

  auto next = [&](int32_t step) {
    patternStep = step;
    frameCounter = 0;
    spin = -3;
  };

  switch (patternStep) {
    case 0:
      // Set again on every frame of this step, which overrides the -3 that next leaves.
      spin = 5;
      if (frameCounter % 50 < 45) {
        // The delay counts down within each 20 frames: frame 0 gives 1, frame 1 gives 20 and frame
        // 19 gives 2. The spawns happen on 45 of every 50 frames.
        const int32_t counter = (120 - frameCounter) % 20 + 1;
        forSatellites(stepC, [&](BossPart& s) {
          spawnEnemyShot(s.x, s.y, s.angle, 1.0, counter, kDelayedShot, &normalShotImages[0]);
        });
      }
      if (frameCounter > 120) next(1);
      break;
    case 1:
      // Holds this step for the 250 calls of the spin-up, with no other shots.
      if (spinUpAndFire()) next(2);
      break;
    case 2:
      slide();
      if (firesOn(frameCounter, 20 - 3 * d)) {
        forSatellites(1, [&](BossPart& s) {
          const double speed = 3 + GetRandom(5);
          spawnAimedEnemyShot(s.x, s.y, playerX, playerY, speed, 0, kNormalShot,
                              &normalShotImages[1]);
        });
      }
      if (d >= 4) {
        const int32_t counter = (250 - frameCounter) % 50 + 1;
        forSatellites(stepC, [&](BossPart& s) {
          spawnEnemyShot(s.x, s.y, s.angle, 3.0, counter, kDelayedShot, &normalShotImages[0]);
        });
      }
      if (frameCounter > 250) next(3);
      break;
    case 3:
      // Read every frame, so each snaking shot heads toward where the ship is at the moment it
      // fires.
      aimAngle = directionToShip();
      if (firesOn(frameCounter, 15 - 2 * d)) {
        spawnSnakingEnemyShot(bossX, bossY, aimAngle, 13.0, 0, kSnakingShot, &spiralShotImage);
      }
      if (frameCounter > 350) next(4);
      break;
    case 4:
      slide();
      swoop();
      if (firesOn(frameCounter, 25 - 4 * d)) {
        // The three shots share position, aim and speed and differ only in their image cell, so
        // they fly stacked.
        for (int cell = 0; cell < 3; ++cell) {
          spawnAimedEnemyShot(bossX, bossY, playerX, playerY, 2.0, 0, kNormalShot,
                              &normalShotImages[cell]);
        }
      }
      if (firesOn(frameCounter, 5)) fireballsAtShip();
      if (frameCounter > 360) next(0);
      break;
    default:
      break;
  }
}

void ZechariahBoss::updatePhase2() {
  const int32_t d = currentDifficulty;
  const int stepA = 4 - d / 2;
  const double outwardSpeed = d / 2 + 2;
  auto next = [&](int32_t step) {
    patternStep = step;
    frameCounter = 0;
  };

  // The dashes' end puts frameCounter back to 0 before their shots are
  // counted, so a dash's last frame fires too.
  switch (patternStep) {
    case 0:
      if (bombPattern()) next(1);
      break;
    case 1:
      // A dash that ends here moves on to the next step, yet the shots below still use the counter
      // it has just reset.
      if (dash()) next(2);
      if (firesOn(frameCounter, 20 - 3 * d)) {
        forSatellites(1, [&](BossPart& s) {
          spawnAimedEnemyShot(static_cast<int>(s.x), static_cast<int>(s.y), playerX, playerY,
                              10.0, 0, kNormalShot, &normalShotImages[1]);
        });
      }
      break;
    case 2:
      // The step change decides where the next dash goes, because dash treats step 3 (difficulty 4
      // and up) or step 2 as the last one and sends it back to (320, kRestY).
      if (dash()) next(d >= 4 ? 3 : 4);
      if (firesOn(frameCounter, 30 - 3 * d)) {
        forSatellites(1, [&](BossPart& s) {
          spawnEnemyShot(s.x, s.y, s.angle, outwardSpeed, 0, kNormalShot, &normalShotImages[0]);
        });
      }
      break;
    case 3:
      if (dash()) next(4);
      if (firesOn(frameCounter, 6 - d)) {
        const int32_t counter = (250 - frameCounter) % 50 + 1;
        forSatellites(1, [&](BossPart& s) {
          spawnEnemyShot(s.x, s.y, s.angle, 3.0, counter, kDelayedShot, &normalShotImages[0]);
        });
      }
      break;
    case 4:
      if (firesOn(frameCounter, 13 - 2 * d)) {
        forSatellites(stepA, [&](BossPart& s) {
          spawnEnemyShot(s.x, s.y, s.angle, 3.0, 0, kNormalShot, &normalShotImages[0]);
        });
      }
      if (d >= 4) {
        const int32_t period = 120 - 10 * d;
        // Difficulty 4 gives a period of 80 and difficulty 5 gives 70. The check keeps a
        // difficulty of 12 from taking a modulo by zero.
        const int32_t m = (period != 0) ? frameCounter % period : 0;
        if (m == 1) aimAngle = directionToShip();
        if (m >= 1 && m <= 29) {
          forSatellites(1, [&](BossPart& s) {
            spawnEnemyShot(s.x, s.y, aimAngle, 4.0, 30 - m, kDelayedShot, &normalShotImages[0]);
          });
        }
      }
      if (frameCounter > 380) next(5);
      break;
    case 5:
      slide();
      if (firesOn(frameCounter, 70 - 10 * d)) {
        // A fan from -120 to +90 degrees about the ship's direction.
        aimAngle = directionToShip();
        for (int k = 0; k < kSatellites; ++k) {
          const BossPart& s = bossParts[k];
          // Satellite k fires at an offset of 30k - 120 degrees, so satellite 0 is at -120 and
          // satellite 7 at +90.
          spawnEnemyShot(s.x, s.y, aimAngle + degrees(30 * k - 120), 6.0, 0, kSpinningShot,
                         &spinShotImage);
        }
      }
      // The spin-up runs alongside the slide and the fan. When it finishes, the cycle restarts at
      // the first dash, so the bomb at step 0 is not repeated.
      if (spinUpAndFire()) {
        spin = 3;
        next(1);
      }
      break;
    default:
      break;
  }
}

// 250 calls: the ring speeds up by 20 degrees per frame over calls 30..49,
// the satellites throw fireballs every third call from 50 to 199, and the ring
// slows down again over calls 230..249.
bool ZechariahBoss::spinUpAndFire() {
  // Pre-incremented, so the first call sees 1.
  const int32_t n = ++spinUpCounter;
  if (n < 50) {
    // n / 30 is 0 below call 30 and 1 for calls 30 to 49, which adds 20 degrees in all. A ring
    // entering at -3 therefore reaches 17, and the later slow-down brings it back to -3.
    spin = static_cast<int8_t>(spin + n / 30);
  } else if (n < 200) {
    // Calls 51, 54, ... 198 throw a volley, which makes 50 volleys.
    if (n % 3 == 0) fireballsAtShip();
  } else if (n < 250) {
    spin = static_cast<int8_t>(spin + (n - 200) / -30);
  } else {
    spinUpCounter = 0;
    return true;
  }
  return false;
}

// L + 20 calls: the ring spins up for nine calls; on call 10 the glide toward
// the target is set so that it takes L calls (11 to L + 10); fireballs and a
// trail follow the body while it glides; then the ring slows down.
bool ZechariahBoss::dash() {
  const int32_t n = ++dashCounter;
  const int32_t length = dashLength();
  // Velocity is applied before any branch, so the velocity set on call 10 first moves the body on
  // call 11. The final glide step comes on call length + 10, just before the velocity is cleared.
  bossX += bossVelX;
  bossY += bossVelY;
  if (n < 10) {
    // Spin climbs from 4 to 12 over calls 1 to 9.
    spin = static_cast<int8_t>(n + 3);
    return false;
  }
  if (n == 10) {
    const int32_t d = currentDifficulty;
    const bool lastDash = (d >= 4) ? patternStep == 3 : patternStep == 2;
    const double targetX = lastDash ? 320.0 : playerX;
    const double targetY = lastDash ? kRestY : playerY;
    // With a length of 30 and a target 300 pixels to the right, the body moves 10 pixels per call.
    bossVelX = (targetX - bossX) * (1.0 / length);
    bossVelY = (targetY - bossY) * (1.0 / length);
    return false;
  }
  // Calls 11 to length + 9 throw fireballs from every satellite; the trail starts after call 15.
  if (n <= length + 9) {
    for (int i = 0; i < kSatellites; ++i) {
      const BossPart& s = bossParts[i];
      const int cell = GetRandom(1);
      spawnEnemyShot(s.x, s.y, s.angle, 4.0, 30, kFireballShot, &fireImages[cell]);
    }
    if (n > 15) {
      const double heading = std::atan2(bossVelY, bossVelX);
      const int r = GetRandom(30);
      // Smoke is placed at a random distance of up to about 30 pixels from the body, turned 90
      // degrees or more away from the heading.
      aimAngle = degrees(GetRandom(180) + 90) + heading;
      const int cell = GetRandom(2);
      spawnEnemyShot(bossX + r * std::cos(aimAngle), bossY + r * std::sin(aimAngle), heading,
                     0.0, 0, kSmokeParticle, &lightImages[cell]);
    }
    return false;
  }
  if (n <= length + 19) {
    bossVelX = 0.0;
    bossVelY = 0.0;
    // Spin falls from 12 on call length + 10 down to 3 on call length + 19.
    spin = static_cast<int8_t>(length - n + 22);
    return false;
  }
  dashCounter = 0;
  return true;
}

// 600 calls: lights flicker about the body, ten shots spiral in on it, and
// the bomb it holds is thrown at the ship 220 frames after it appears.
bool ZechariahBoss::bombPattern() {
  const int32_t n = ++bombCounter;
  if (n < 530) {
    if (n % 4 == 0) {
      const double a = degrees(GetRandom(360));
      const int cell = GetRandom(2);
      // The lights are anchored to bossX and bossY, so they stay 50 pixels around the body while
      // it moves.
      spawnAnchoredEnemyShot(std::cos(a) * 50.0, std::sin(a) * 50.0, &bossX, &bossY, a, 0.0,
                             0, kAttachedLight, &lightImages[cell]);
    }
    if (n == 70) {
      for (int i = 0; i < 10; ++i) {
        spawnEnemyShot(0.0, 0.0, i * degrees(36), 0.0, 300, kSpiralInShot, &spiralShotImage);
      }
    }
    if (n == 310) {
      spawnEnemyShot(bossX, bossY, 0.0, 0.0, 220, kBomb, &bombImage, bombParticleImages,
                     lightImages, particleImages, &bombExplosionImage, smallLightImages,
                     &shockWaveImage);
    }
    return false;
  }
  // Calls 530 to 599 spawn nothing, which leaves time for the bomb to play out before the dashes.
  if (n < 600) return false;
  bombCounter = 0;
  return true;
}

void ZechariahBoss::draw() {
  const bool destroyed = *playState == kStageBossDestroyed;
  // Only a destroyed boss fades, at 255 - fade; otherwise it is drawn fully opaque.
  SetBlendMode(1, destroyed ? 255 - *fade : 255);
  const int left = bossImageLeft(), top = bossImageTop();
  DrawGraphAt(left, top, bossImage, 1);

  // The ring turns in every draw, the introduction included, until the boss
  // is destroyed; then it stands still and fades with the body.
  for (int i = 0; i < kSatellites; ++i) {
    BossPart& satellite = bossParts[i];
    if (!destroyed) {
      // Spin is applied once per draw, so its units are degrees per drawn frame. The satellites
      // are placed again right after turning.
      satellite.angle += degrees(spin);
      placeOnRing(satellite);
    }
    DrawGraphRotated(static_cast<int>(satellite.x), static_cast<int>(satellite.y), 1.0,
                     satellite.angle, satelliteImage, 1, 0);
  }

  drawBossHitFlash(left, top, bossImage, 1);
  SetBlendMode(0, 0);
}
