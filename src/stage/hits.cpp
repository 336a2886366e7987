// Hits on the ship and the boss, damage, score, combo and the tension needle.
#include "stage/hits.h"

#include "platform/platform.h"
#include "shell/shell.h"
#include "stage/effects.h"
#include "stage/player_ship.h"
#include "stage/stage_state.h"

// ---- the ship ------------------------------------------------------------------------

void damagePlayer(int32_t hpDamage, int32_t energyDamage, int32_t guardCost) {
  // A hit that lands adds 4 to invulnerableFrames, guarded or not. While the counter is above 0,
  // every later call returns here with no cost, no sound and no combo reset.
  if (invulnerableFrames > 0) return;
  invulnerableFrames += 4;
  // Guarded path: the needle jumps 1 and stops. Energy pays guardCost scaled by damageTakenFactor.
  // Hit points and the multiplier are left alone, and the return skips the unguarded costs below.
  if (playerGuarding == 1) {
    tensionNeedleAngle += 1.0f;
    tensionNeedleVelocity = 0.0f;
    guardUses += 1;
    // A shield wave starts only when the cooldown is at 0; since it is 0 here, the += 20 sets it
    // to exactly 20.
    if (shieldWaveCooldown == 0) {
      spawnShieldWave(playerX, playerY);
      shieldWaveCooldown += 20;
    }
    comboNoGuard = 0;
    playerEnergy -= guardCost * damageTakenFactor;
    PlaySoundHandle(guardSound, 1, 1);
    return;
  }
  playerHp -= hpDamage * damageTakenFactor;
  playerEnergy -= energyDamage * damageTakenFactor;
  // The multiplier loses 0.8 but never drops below 1.0: 1.5 falls to 0.7 and is raised back to
  // 1.0.
  scoreMultiplier -= 0.8f;
  if (scoreMultiplier < 1.0f) scoreMultiplier = 1.0f;
  PlaySoundHandle(damageSound, 1, 1);
  comboNoDamage = 0;
}

int hitTestPlayer(int32_t x, int32_t y, int32_t w, int32_t h, int32_t hpDamage,
                  int32_t energyDamage, int32_t guardCost) {
  // The halves are truncated, so a width of 5 gives 2. The tests below use <= and >=, so boxes
  // that only touch are rejected.
  const int32_t pw = playerHitWidth / 2, ph = playerHitHeight / 2;
  if (x + w / 2 <= playerX - pw || x - w / 2 >= playerX + pw) return 0;
  if (y + h / 2 <= playerY - ph || y - h / 2 >= playerY + ph) return 0;
  // This still returns 1 when damagePlayer ignores the hit because of invulnerability.
  damagePlayer(hpDamage, energyDamage, guardCost);
  return 1;
}

// ---- the boss -----------------------------------------------------------------------

void damageBoss(int32_t damage, double energyGain) {
  // Single precision, as the factors are held: 5 x 1.3f deals 6.5.
  bossHp -= damage * attackFactor * tensionFactor;
  // Energy is added without a cap here; drawPlayerHud clamps it to playerMaxEnergy when it draws.
  playerEnergy += energyGain;
  // The needle jumps 1.5 and its fall speed resets to 0, so updateTensionMeter starts the drop
  // again from rest.
  tensionNeedleAngle += 1.5f;
  tensionNeedleVelocity = 0.0f;
  // The multiplier is truncated to tenths, then integer-divided back to whole units, so a hit
  // scores 10 per whole unit: 2.37 gives 23, then 2, then 20 points.
  score += static_cast<uint32_t>(static_cast<int32_t>(scoreMultiplier * 10) / 10 * 10);
  bossHitFlash = 255;
}

bool hitTestBoss(PlayerShot* shot) {
  // Short-circuit order matters: the shield, canHit and null checks must come before bossBodyTest
  // is called through the pointer.
  if (bossBodyShielded == 1 || shot->canHit == 0 || !bossBodyTest || !bossBodyTest(shot)) {
    return false;
  }
  damageBoss(shot->damage, shot->energyGain);
  // Restarts the combo pop-in at zoom 3 and alpha 50; drawNumber font 0 moves them back toward 1
  // and 255.
  comboZoom = 3.0;
  comboAlpha = 50;
  comboTimer = 25;
  comboCount += 1;
  if (comboDisplayState == 0) comboDisplayState = 1;
  PlaySoundHandle(hitSound, 1, 1);
  return true;
}

namespace {

// Strict overlap of a shot's box with the box given by its edges.
bool shotMeetsEdges(const PlayerShot* shot, double left, double top, double right,
                    double bottom) {
  const int hw = shot->hitWidth >> 1, hh = shot->hitHeight >> 1;
  return shot->x - hw < right && shot->x + hw > left && shot->y - hh < bottom &&
         shot->y + hh > top;
}

bool shotMeetsImageBox(const PlayerShot* shot) {
  return boxesOverlap(shot->x, shot->y, shot->hitWidth >> 1, shot->hitHeight >> 1, bossX,
                      bossY, bossImageWidth / 2, bossImageHeight / 2);
}

}  // namespace

bool hitTestZoharBody(PlayerShot* shot) {
  return shotMeetsImageBox(shot) ||
         boxesOverlap(shot->x, shot->y, shot->hitWidth >> 1, shot->hitHeight >> 1, bossX,
                      bossY, 65, 10);
}

bool hitTestZechariahBody(PlayerShot* shot) {
  // 2025 is 45 squared; only the shot's centre is measured, and its size is ignored.
  const double dx = shot->x - bossX, dy = shot->y - bossY;
  return dx * dx + dy * dy < 2025;
}

bool hitTestZoanBody(PlayerShot* shot) {
  const int bw = bossImageWidth / 2, bh = bossImageHeight / 2;
  // The box is narrowed 10 on each side and its bottom raised 15: a 100 x 80 image at (300, 200)
  // gives edges 260..340 across and 160..225 down.
  return shotMeetsEdges(shot, bossX - bw + 10, bossY - bh, bossX + bw - 10, bossY + bh - 15);
}

bool hitTestBossImageBox(PlayerShot* shot) { return shotMeetsImageBox(shot); }

bool hitTestNoBody(PlayerShot*) { return false; }

// ---- other targets --------------------------------------------------------------------

int32_t hitTestPlayerShots(int32_t x, int32_t y, int32_t w, int32_t h, int32_t pierceFlag) {
  // Only the first overlapping shot counts, so one call consumes at most one shot.
  for (PlayerShot& shot : playerShots) {
    if (shot.kind == 0 || shot.canHit == 0) continue;
    if (!boxesOverlap(shot.x, shot.y, shot.hitWidth >> 1, shot.hitHeight >> 1, x, y, w / 2,
                      h / 2)) {
      continue;
    }
    // Kind 4 always survives, kind 3 survives only with pierceFlag set, and any other kind is
    // freed by setting kind to 0.
    const bool pierces = shot.kind == 4 || (shot.kind == 3 && pierceFlag != 0);
    if (!pierces) shot.kind = 0;
    spawnHitEffects(shot.x, shot.y);
    PlaySoundHandle(hitSound, 1, 1);
    playerEnergy += shot.energyGain;
    // The pop-in restarts only when the combo display is already running. The timer is 30 here,
    // against 25 in hitTestBoss.
    if (comboDisplayState != 0) {
      comboAlpha = 50;
      comboZoom = 3.0;
    }
    comboTimer = 30;
    comboCount += 1;
    if (comboDisplayState == 0) comboDisplayState = 1;
    return shot.damage;
  }
  return 0;
}

int spendEnergy(double amount) {
  // Paying the exact balance is allowed and leaves playerEnergy at 0.
  if (playerEnergy < amount) return -1;
  playerEnergy -= amount;
  return 0;
}

void updateTensionMeter() {
  tensionNeedleAngle += tensionNeedleVelocity;
  // The velocity keeps dropping by 0.005 every frame, so the needle falls faster until it reaches
  // the floor; hits reset the velocity to 0.
  tensionNeedleVelocity -= 0.005f;
  // The needle is held between 250 and 380. Passing 337 sets redZoneAchieved, and nothing here
  // clears it.
  if (tensionNeedleAngle < 250.0f) {
    tensionNeedleAngle = 250.0f;
  } else if (tensionNeedleAngle > 380.0f) {
    tensionNeedleAngle = 380.0f;
    redZoneAchieved = 1;
  } else if (tensionNeedleAngle > 337.0f) {
    redZoneAchieved = 1;
  }
  // tensionFactor grows every frame by the needle's height above 250 over 86: an angle of 293 adds
  // 0.5 per frame, and 250 adds nothing.
  tensionFactor += (tensionNeedleAngle - 250) / 86;
}
