// The stage scene: one boss fight from its introduction to the destruction of
// the ship or the boss.
#include "platform/platform.h"
#include "shell/pack_images.h"
#include "shell/shell.h"
#include "stage/background.h"
#include "stage/boss.h"
#include "stage/effects.h"
#include "stage/enemy_shots.h"
#include "stage/hits.h"
#include "stage/hud.h"
#include "stage/player_ship.h"
#include "stage/stage_display.h"
#include "stage/stage_scene.h"
#include "stage/stage_intro.h"
#include "stage/stage_state.h"
#include "stage/subweapon.h"

namespace {

void loadStageImages(StageDisplay& display) {
  // The standard ship, or the second model with the shot of its pair.
  const bool secondShip = shipType != 1;
  loadPackImages({
      {"PLAY_FACE.bmp", &playerFaceImage},
      {"PS_SHOT1.bmp", &mainShotImage},
      {"TMETER.bmp", &display.meterImage},
      {"THAND.bmp", &display.needleImage},
      {"SHIELD.bmp", &shieldImage},
      {"HITBACK.bmp", &display.comboBackImage},
      {"EXPLODE.bmp", &explodeImage},
      {"EXPLODE2.bmp", &explode2Image},
      {"EXPLODE3.bmp", &explode3Image},
      {"ES_SFWAVE.bmp", &sfWaveImage},
      {"SHIELDWAVE.bmp", &shieldWaveImage},
      secondShip ? PackImage{"PS_SHOT2.bmp", &twinShotImage} : PackImage{},
      secondShip ? PackImage{"QAV3.bmp", shipImages, 2, 2, 1, 34, 45}
                 : PackImage{"QAV.bmp", shipImages, 2, 1, 2, 36, 20},
      {"COMBOFONT.bmp", comboDigitImages, 10, 10, 1, 25, 35},
      {"SCOREFONT2.bmp", scoreDigitImages, 10, 10, 1, 15, 17},
      {"HIT_WAVE.bmp", hitWaveImages, 2, 2, 1, 80, 80},
      {"HITSRASH.bmp", hitSlashImages, 5, 5, 1, 30, 396},
      {"HITSPARK.bmp", hitSparkImages, 4, 1, 4, 100, 7},
      {"ENEMY_NAME2.bmp", display.bossNameImages, 6, 1, 6, 106, 25},
      {"C_NUMBER.bmp", smallDigitImages, 11, 11, 1, 12, 15},
  });
}

bool (*bodyTestFor(int32_t stage))(PlayerShot*) {
  switch (stage) {
    case 1: return hitTestZoharBody;
    case 2: return hitTestZechariahBody;
    case 3: return hitTestZoanBody;
    case 4:
    case 5: return hitTestBossImageBox;
    default: return hitTestNoBody;
  }
}

}  // namespace

// Lines 4 to 9 of the sound list are the play sounds.
void loadPlaySounds() {
  SoundHandle handles[6] = {};
  loadSoundList(4, 9, handles);
  shotSound = handles[0];
  hitSound = handles[1];
  damageSound = handles[2];
  guardSound = handles[3];
  playerExplosionSound = handles[4];
  bossExplosionSound = handles[5];
}

StageRun::Prelude::Prelude() {
  resetStageState();
  SetDrawBrightness(255, 255, 255);
}

StageRun::StageRun() : Scene(SceneRelease::kImagesAndSounds) {
  shipAimAngle = 0.0;
  mainShotCooldown = 0;
  playerGuarding = 0;

  background = createStageBackground(currentStage);
  boss = createBoss(currentStage);
  boss->load(&playState, &fade);

  switch (shipStyle) {
    case 1: shipMoveRoutine = moveShipBottom; break;
    case 2: shipMoveRoutine = moveShipAiming; break;
    default: shipMoveRoutine = moveShipFree; break;
  }
  subWeapon = createSubWeapon(shipPlugin);
  subWeapon->load();
  subWeapon->getCooldown(&cooldown, &fullCooldown);

  bossBodyTest = bodyTestFor(currentStage);
  fireMainShot = (shipType == 1) ? fireSingleShot : fireTwinShot;

  loadStageImages(display);
  background->load();

  // An image that did not load measures as 0 x 0.
  shipWidth = shipHeight = 0;
  GetGraphDimensions(shipImages[0], &shipWidth, &shipHeight);
  playerHitWidth = shipWidth * 6 / 10;
  playerHitHeight = shipHeight * 6 / 10;
  bossImageWidth = bossImageHeight = 0;
  GetGraphDimensions(bossImage, &bossImageWidth, &bossImageHeight);

  loadPlaySounds();
  playMusicEntry((currentStage >= 1 && currentStage <= 6) ? 3 + currentStage : 4);
}

StageRun::~StageRun() {
  StopMusicPlayback();
  delete boss;
  delete subWeapon;
  delete background;
}

bool StageRun::runIntro() {
  runStageIntro(&playState, &fade, &display.shimmer, display.bossNameImages, background,
                fullCooldown, boss, display.meterImage, display.needleImage);
  stageStartTime = GetMilliseconds(0);
  return playState != kStageIntroduction;
}

void StageRun::playFrame() {
  boss->update();
  boss->draw();
  updateEnemyShots();
  shipMoveRoutine();
  scoreMultiplier += 0.002f;
  tensionFactor = 1.0f;
  playerGuarding = 0;
  if (shieldWaveCooldown > 0) shieldWaveCooldown -= 1;
  if (invulnerableFrames > 0) invulnerableFrames -= 1;
  // Guarding holds the multiplier for the frame; a ring every fourth guarding
  // frame (the counter keeps its value between guards).
  if (isInputDown(Key::X) != 0 && playerEnergy >= 1.0) {
    scoreMultiplier -= 0.002f;
    playerGuarding = 1;
    if (ringCounter == 0) {
      spawnShieldRing();
      ringCounter = 3;
    } else {
      ringCounter -= 1;
    }
  }
  fireMainShot();
  updateMainShots(playState);
  subWeapon->fire(playState);
  subWeapon->updateShots(playState);
  // The boss's destruction wins when both happen in one frame.
  if (playerHp <= 0.0) playState = kStageShipDestroyed;
  if (bossHp <= 0.0) {
    playState = kStageBossDestroyed;
    bossAlive = 0;
  }
}

// White fade-out with three blasts at the ship; game over at 260.
bool StageRun::shipDestroyedSequence() {
  fade += 5;
  SetBlendMode(1, fade);
  DrawRectangle(0, 0, 640, 480, ScreenColorFromRgb(255, 255, 255), 1);
  SetBlendMode(0, 0);
  if (fade % 70 == 0) {
    spawnBlastWave(playerX, playerY);
    PlaySoundHandle(playerExplosionSound, 1, 1);
  }
  invulnerableFrames = 1;
  bossBodyShielded = 1;
  if (fade >= 260) {
    currentScene = SceneNumber::GameOver;
    return false;
  }
  return true;
}

// Explosions over the fading boss; the stage result follows at 355.
bool StageRun::bossDestroyedSequence() {
  if (fade == 0) clearTimeSeconds = (GetMilliseconds(0) - stageStartTime) / 1000;
  fade += 1;
  if (fade % 7 == 0 && fade < 240) {
    const int x = GetRandom(150) + static_cast<int>(bossX) - 75;
    const int y = GetRandom(150) + static_cast<int>(bossY) - 75;
    spawnBurstWave(x, y, 0);
    spawnEffect(x, y, 0, 8, &explodeImage);
    spawnDebris(x, y);
    PlaySoundHandle(bossExplosionSound, 1, 1);
  }
  if (fade == 205) spawnLargeBurstWave(bossX, bossY);
  if (fade == 210) spawnEffect(bossX, bossY, 0, 9, &explode2Image);
  invulnerableFrames = 1;
  bossBodyShielded = 1;
  if (fade >= 355) {
    currentScene = SceneNumber::StageResult;
    ReleaseAllGraphs();
    // Keep the frame just drawn (not presented) for the stage result.
    resultBackgroundImage = CreateBlankGraph(640, 480);
    CopyScreenToGraph(0, 0, 640, 480, resultBackgroundImage, 1);
    return false;
  }
  return true;
}

FrameEnd StageRun::frame() {
  ClearScreen();
  background->drawFrame(0);

  switch (playState) {
    case kStagePlaying:
      playFrame();
      break;
    case kStageShipDestroyed:
      // The boss acts on until the fade covers it; shots keep flying.
      if (fade < 255) {
        boss->update();
        boss->draw();
      }
      updateEnemyShots();
      updateMainShots(playState);
      subWeapon->updateShots(playState);
      break;
    case kStageBossDestroyed:
      // The ship still moves but fires nothing; the boss is only drawn, fading.
      if (fade < 255) boss->draw();
      updateEnemyShots();
      shipMoveRoutine();
      updateMainShots(playState);
      subWeapon->updateShots(playState);
      break;
    default:
      break;
  }

  runComboStep(messages);
  updateTensionMeter();
  updateShieldRings();
  updateEffects();
  drawStageDisplay(display, *subWeapon, messages);

  bool goesOn = true;
  if (playState == kStageShipDestroyed) {
    goesOn = shipDestroyedSequence();
  } else if (playState == kStageBossDestroyed) {
    goesOn = bossDestroyedSequence();
  }
  return goesOn ? FrameEnd::kNext : FrameEnd::kCut;
}

void stageScene() {
  StageRun run;
  // An introduction cut short (Esc, a closed window, quitRequested) ends the
  // stage at once without a successor.
  if (!run.runIntro()) return;
  runSceneFrames(run);
}
