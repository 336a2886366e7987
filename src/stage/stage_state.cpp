// Ship settings and the reset of every stage global.
#include "stage/stage_state.h"

#include <algorithm>
#include <iterator>

#include "stage/boss.h"
#include "stage/effects.h"
#include "stage/enemy_shots.h"
#include "stage/player_ship.h"

// The order matters: defaults first, then the style's base, then the frame's changes on top of it.
// For example, style 1 with frame 5 gives 1000 HP, 100 energy, attack 3.0 and damage taken 1.5.
void applyShipSettings() {
  playerMaxHp = 1000.0;
  playerMaxEnergy = 100.0;
  attackFactor = 1.0f;
  damageTakenFactor = 1.0f;

  if (shipStyle == 1) {
    playerMaxHp = 1500.0;
    playerMaxEnergy = 150.0;
  } else if (shipStyle == 2) {
    playerMaxHp = 800.0;
    playerMaxEnergy = 80.0;
  }

  switch (shipFrame) {
    case 1: attackFactor = 1.3f; damageTakenFactor = 1.3f; break;
    case 2: attackFactor = 0.7f; damageTakenFactor = 0.7f; break;
    case 3: playerMaxHp += 300.0; playerMaxEnergy -= 30.0; break;
    case 4: playerMaxHp -= 300.0; playerMaxEnergy += 30.0; break;
    case 5:
      playerMaxHp -= 500.0;
      playerMaxEnergy -= 50.0;
      attackFactor = 3.0f;
      damageTakenFactor = 1.5f;
      break;
    case 6: playerMaxHp += 1000.0; break;
    case 7:
      playerMaxHp += 500.0;
      playerMaxEnergy += 50.0;
      attackFactor = 1.5f;
      damageTakenFactor = 0.5f;
      break;
    default: break;
  }

  // This is added after the frame's factor, so frame 7 at difficulty 5 takes 0.7.
  if (currentDifficulty == 4) damageTakenFactor += 0.1f;
  if (currentDifficulty == 5) damageTakenFactor += 0.2f;
}

int resetStageState() {
  applyShipSettings();
  playerHp = playerMaxHp;
  playerEnergy = playerMaxEnergy;

  std::fill(std::begin(playerShots), std::end(playerShots), PlayerShot{});
  bossX = 320.0;
  bossY = 0.0;
  std::fill(std::begin(effects), std::end(effects), Effect{});

  bossAlive = currentStage;
  // Each stage adds 200 and each difficulty level adds 1000. Stage 3 at difficulty 3 gives 2100.
  int32_t hp = (currentStage + 5 * currentDifficulty) * 200 - 1500;
  for (BossPart& part : bossParts) {
    part = BossPart{};
    part.mode = 1;
    part.state = 0;
  }
  // The maximum equals the start value, so the boss bar starts full.
  bossHp = bossMaxHp = hp;

  playerX = 320;
  playerY = 430;
  invulnerableFrames = 0;
  bossHitFlash = 0;
  bossBodyShielded = 0;
  bossPhase = 0;

  std::fill(std::begin(enemyShots), std::end(enemyShots), EnemyShot{});

  comboCount = 0;
  // runComboStep counts down from this value and does not reach 0 in practice. So no combo end,
  // with its clearing, happens before a hit sets the timer.
  comboTimer = 4294967295u;
  lastComboBonus = 0;
  comboDisplayState = 0;
  comboDisplayX = 580;
  tensionNeedleAngle = 250.0f;
  tensionNeedleVelocity = 0.0f;
  tensionFactor = 1.0f;

  quitRequested = 0;

  shieldWaveCooldown = 0;
  guardUses = 0;
  shotsFired = 0;
  missedShots = 0;
  resultMaxCombo = 0;
  stageMaxCombo = 0;
  resultBestBonus = 0;
  stageBestBonus = 0;
  comboBonusCount = 0;
  clearTimeSeconds = 0;
  score = 0;
  stageHitRate = 0;
  // playFrame adds 0.002 each frame, except in frames spent guarding.
  scoreMultiplier = 1.0f;
  return 0;
}
