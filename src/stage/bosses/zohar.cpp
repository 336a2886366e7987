/*
 * Runs the stage boss: load resets its motion and light state and loads its images, and the two
 * phase routines move it and fire timed patterns of enemy shots. draw renders the wings and body
 * and adds decorative lights. Every pattern is keyed on the shared frameCounter and patternStep,
 * scaled by currentDifficulty. Phase 0 alternates two 800-frame patterns and moves to phase 1 once
 * hit points fall below half. lightCellBase, set at that switch, decides which light cells draw
 * uses.
 */
#include "stage/bosses/zohar.h"

#include <cmath>

#include "platform/platform.h"
#include "shell/pack_images.h"
#include "shell/shell.h"
#include "stage/enemy_shots.h"
#include "stage/stage_state.h"

void ZoharBoss::load(int8_t* playStatePtr, int32_t* fadePtr) {
  beginLoad(playStatePtr, fadePtr);
  bossY = 100.0;  // bossX stays where the stage reset put it (320)
  lightCellBase = 0;
  lightTimer = 0;
  movingLeft = 0;
  movingUp = 0;
  bossVelX = 0.0;
  bossVelY = 0.0;

  // lightImages is filled with six cells; draw uses the first three in phase 0 and the last three
  // in phase 1.
  loadPackImages({
      // The body image only gives the hit box its size; the visible body is subImage.
      {"ZOHAR.bmp", &bossImage},
      {"ZOHAR_SUB.bmp", &subImage},
      {"ZWING.bmp", &wingImage},
      {"ZOHAR_LIGHT.bmp", lightImages, 6, 1, 6, 129, 13},
      {"ES_NORMAL1.bmp", &aimedShotImage},
      {"ES_SCWAVE.bmp", &waveImage},
      {"ES_HLANCE.bmp", &lanceImage},
      {"ES_SRSPEC.bmp", &laserImage},
      {"ES_PREV.bmp", &curveShotImage},
      {"ES_PTERR.bmp", smallShotImages, 3, 3, 1, 20, 20},
  });
}

// Back and forth between the bounds; the direction flips on the frame the
// moved position passes a bound, so the body ranges over x 38..602, y 48..152.
void ZoharBoss::sway() {
  if (movingLeft == 0) {
    bossX += 3.0;
    if (bossX > 600.0) movingLeft = 1;
  } else {
    bossX -= 3.0;
    if (bossX < 40.0) movingLeft = 0;
  }
  if (movingUp == 0) {
    bossY += 2.0;
    if (bossY > 150.0) movingUp = 1;
  } else {
    bossY -= 2.0;
    if (bossY < 50.0) movingUp = 0;
  }
}

void ZoharBoss::updatePhase0() {
  const int32_t d = currentDifficulty;
  sway();
  if (patternStep == 0) {
    // The period shrinks as difficulty rises: 37 frames at difficulty 0 and 25 at difficulty 2.
    if (firesOn(frameCounter, 37 - 6 * d)) {
      // GetRandom(10) gives 0..10, so the speed falls between 7.0 and 8.0.
      spawnAimedEnemyShot(bossX, bossY, playerX, playerY, 7 + GetRandom(10) * 0.1, 0,
                          kNormalShot, &aimedShotImage);
    }
    if (firesOn(frameCounter, 130 - 20 * d)) {
      for (double a : {30.0, 150.0}) {
        // With y growing downward, 30 and 150 degrees send the pair down-right and down-left.
        spawnEnemyShot(bossX, bossY, degrees(a), 7.0, 0, kFallingCentreShot,
                       &smallShotImages[1]);
      }
    }
  } else if (patternStep == 1) {
    if (firesOn(frameCounter, 130 - 20 * d)) {
      for (double a : {45.0, 90.0, 135.0}) {
        spawnEnemyShot(bossX, bossY, degrees(a), 5.0, 0, kFallingChaserShot,
                       &smallShotImages[0]);
      }
    }
    if (firesOn(frameCounter, 220 - 25 * d)) {
      // Right, down, left and up.
      for (int k = 0; k < 4; ++k) {
        spawnEnemyShot(bossX, bossY, k * kHalfPi, 25.0, 0, kWaveDropper, &waveImage);
      }
    }
  }

  // The hit points are looked at only when a pattern ends.
  if (frameCounter > 800) {
    patternStep = (patternStep == 0) ? 1 : 0;
    frameCounter = 0;
    // patternStep goes back to 0 so phase 1 opens with its sway-and-laser step. lightCellBase 3
    // moves draw's lights to cells 3..5.
    if (bossHpBelow(0.5)) {
      patternStep = 0;
      bossPhase = 1;
      lightCellBase = 3;
    }
  }
}

void ZoharBoss::updatePhase1() {
  const int32_t d = currentDifficulty;
  if (patternStep == 0) {
    sway();
    // Lasers fire every frame of a window at the start of each 100 frames. The window is 5d-5
    // frames long: none at difficulty 0 or 1, and the first 10 frames at difficulty 3.
    if (frameCounter % 100 < 5 * d - 5) {
      const double aim = std::atan2(playerY - bossY, playerX - bossX);
      // GetRandom(90)-45 spreads each laser up to 45 degrees either side of the line to the ship.
      const double angle = aim + degrees(GetRandom(90) - 45);
      spawnEnemyShot(bossX, bossY, angle, 160.0, 10, kFastLaserHead, &laserImage);
    }
    if (firesOn(frameCounter, 100 - 15 * d)) {
      // Alternate turning directions around the ring: counter 0 and 1.
      for (int i = 0; i < 10; ++i) {
        // Ten still shots are spaced 36 degrees apart. The counter i % 2 alternates 0 and 1 around
        // the ring.
        spawnEnemyShot(bossX, bossY, i * degrees(36), 0.0, i % 2, kCurvingShot,
                       &curveShotImage);
      }
    }
    // Step 0 of this phase lasts exactly 800 frames; step 1 below ends after 600.
    if (frameCounter == 799) {
      patternStep = 1;
      frameCounter = 0;
    }
  } else if (patternStep == 1) {
    if (firesOn(frameCounter, 150 - 20 * d)) {
      // Kind 57 keeps its ring centre in the velocity fields.
      for (int i = 0; i < 10; ++i) {
        spawnEnemyShotRaw(0.0, 0.0, bossX, bossY, i * degrees(36), 0, kExpandingRingShot,
                          &smallShotImages[2]);
      }
    }
    // Bursts of 20 lances, 18 degrees apart, can only start in the first 21 frames of each 100.
    if (frameCounter % 100 <= 20 && firesOn(frameCounter, 30 - 4 * d)) {
      for (int i = 0; i < 20; ++i) {
        spawnEnemyShot(bossX, bossY, i * degrees(18), 5.0, 10, kSplittingShot, &lanceImage);
      }
    }
    if (frameCounter > 599) {
      patternStep = 0;
      frameCounter = 0;
    }
  }
}

void ZoharBoss::draw() {
  const int x = static_cast<int>(bossX);
  const int y = static_cast<int>(bossY);
  const int32_t fadeLevel = *fade;

  // Wings pulse between 107 and 140 opaque over 200 frames, minus the fade.
  const int32_t t = frameCounter % 200;
  // Worked values: t=0 gives 0, t=99 gives -99 and t=100 gives -100, after which it climbs back to
  // -1 at t=199. v/3 therefore spans -33..0.
  const int32_t v = (t < 100) ? -t : t - 200;
  SetBlendMode(1, v / 3 - fadeLevel + 140);
  DrawGraphAt(x + 20, y - 95, wingImage, 0);
  // The second wing is drawn mirrored, to the left of the body.
  DrawGraphMirrored(x - 175, y - 95, wingImage, 0);

  // The fade dims the body only once the boss is destroyed; otherwise the body stays at full
  // weight.
  SetBlendMode(2, (*playState == kStageBossDestroyed) ? 255 - fadeLevel : 255);
  DrawGraphAt(x - 65, y - 107, subImage, 0);
  SetBlendMode(0, 0);

  drawBossHitFlash(x - 65, y - 107, subImage, 1);
  SetBlendMode(0, 0);

  // lightTimer counts draw calls, not frameCounter, and cycles 0..100 within the int8_t range.
  // Lights spawn at 1, 15, 29, ..., 99: eight per 101 draws.
  lightTimer += 1;
  if (lightTimer > 100) lightTimer = 0;
  if (lightTimer % 14 == 1 && *playState != kStageBossDestroyed) {
    const double a = degrees(GetRandom(360));
    const int cell = lightCellBase + GetRandom(2);
    // Each light sits 10 pixels out in a random direction and 5 pixels up. It is anchored to bossX
    // and bossY, so it follows the sway.
    spawnAnchoredEnemyShot(std::cos(a) * 10.0, std::sin(a) * 10.0 - 5.0, &bossX, &bossY, a,
                           0.0, 0, kAttachedLight, &lightImages[cell]);
  }
}
