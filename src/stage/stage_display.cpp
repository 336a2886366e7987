#include "stage/stage_display.h"

#include <cmath>

#include "platform/platform.h"
#include "stage/hud.h"
#include "stage/stage_state.h"
#include "stage/subweapon.h"

namespace {

// Truncates toward zero and rounds down to a multiple of 10. The values come
// from products of the multiplier; a value outside what the score can hold is
// held at its ends instead of overflowing the conversion.
uint32_t toTens(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 4294967295.0) return 4294967290u;
  return static_cast<uint32_t>(v) / 10u * 10u;
}

void award(QueuedBonusMessages& messages, uint8_t kind, uint32_t value) {
  score += value;
  if (value > stageBestBonus) stageBestBonus = value;
  resultBestBonus = stageBestBonus;
  comboBonusCount += 1;
  messages.enqueue(kind, value);
}

// Integer length of a share of a bar; a share that is not a number gives 0.
int32_t barLength(double share, double length) {
  const double v = share * length;
  if (!(v == v)) return 0;
  if (v > 1.0e6) return 1000000;
  if (v < -1.0e6) return -1000000;
  return static_cast<int32_t>(v);
}

void drawComboCounter(StageDisplay& display) {
  int32_t state = comboDisplayState;
  // The counter shows from the third hit; a combo that ends before it is never
  // shown, so it does not slide out either.
  if (state == 1 && comboCount > 2) {
    comboDisplayX -= 5;
    if (comboDisplayX < 511) comboDisplayX = 511;
    DrawGraphAt(comboDisplayX, 130, display.comboBackImage, 1);
    drawNumber(comboCount, 0, 560, 120, 22);
    // The combo ends in the next frame: start sliding out at once.
    if (comboTimer == 1) {
      comboDisplayState = 2;
      display.comboSnapshot = static_cast<int32_t>(comboCount);
      state = 2;
    }
  }
  if (state == 2 || state == 3) {
    if (state == 2 && comboDisplayX < 490) {
      comboDisplayState = 3;
      state = 3;
    }
    comboDisplayX += display.slideSteps[state];
    DrawGraphAt(comboDisplayX, 130, display.comboBackImage, 1);
    drawNumber(display.comboSnapshot, 5, comboDisplayX + 46, 120, 25);
    if (comboDisplayX > 640) {
      comboDisplayState = 0;
      comboDisplayX = 640;
    }
  }
}

}  // namespace

uint32_t comboBonusValue(uint8_t kind, uint32_t count, float multiplier, uint32_t comboBase) {
  switch (kind) {
    case kComboBonus: {
      const uint32_t squared = count * count;  // unsigned 32-bit on purpose
      return toTens(static_cast<double>(squared) * multiplier * static_cast<double>(0.1f));
    }
    case kNoDamageBonus:
      return toTens((comboBase * 0.2 + 150) * multiplier);
    case kNoGuardBonus:
      return toTens((comboBase * 0.1 + 50) * multiplier);
    // These three are products of int and float, so they are float products.
    case kCombo20Bonus:
      return toTens(200 * multiplier);
    case kCombo50Bonus:
      return toTens(500 * multiplier);
    case kCombo100Bonus:
      return toTens(1000 * multiplier);
    default:
      return 0;
  }
}

void runComboStep(QueuedBonusMessages& messages) {
  if (comboTimer > 0) {
    comboTimer -= 1;
    if (comboCount > stageMaxCombo && comboCount >= 2) stageMaxCombo = comboCount;
  }
  // The timer stays at 0 until a hit sets it, so this runs every frame between
  // combos (with a count of 0) and keeps the two flags at 1.
  if (comboTimer == 0) {
    const uint32_t n = comboCount;
    if (n > 9) {
      const float m = scoreMultiplier;
      lastComboBonus = comboBonusValue(kComboBonus, n, m, 0);
      award(messages, kComboBonus, lastComboBonus);
      if (comboNoDamage == 1) {
        award(messages, kNoDamageBonus, comboBonusValue(kNoDamageBonus, n, m, lastComboBonus));
      }
      if (comboNoGuard == 1) {
        award(messages, kNoGuardBonus, comboBonusValue(kNoGuardBonus, n, m, lastComboBonus));
      }
      if (n > 19) award(messages, kCombo20Bonus, comboBonusValue(kCombo20Bonus, n, m, 0));
      if (n > 49) award(messages, kCombo50Bonus, comboBonusValue(kCombo50Bonus, n, m, 0));
      if (n > 99) award(messages, kCombo100Bonus, comboBonusValue(kCombo100Bonus, n, m, 0));
    }
    comboCount = 0;
    comboNoDamage = 1;
    comboNoGuard = 1;
  }
  resultMaxCombo = stageMaxCombo;
}

void drawStageDisplay(StageDisplay& display, SubWeapon& subWeapon,
                      QueuedBonusMessages& messages) {
  SetBlendMode(0, 0);
  drawPlayerHud();

  drawTensionMeter(display.meterImage, display.needleImage);

  // The gauge shows the previous frame's shimmer phase (it moves with the boss bar below).
  int32_t cooldown = 0;
  int32_t fullCooldown = 0;
  subWeapon.getCooldown(&cooldown, &fullCooldown);
  drawSubWeaponGauge(cooldown, fullCooldown, display.shimmer);

  drawComboCounter(display);

  messages.pump();
  messages.draw();

  // Boss bar: the grey part follows the hit points at one pixel per frame, and
  // only while no combo runs.
  const int32_t len = barLength(bossHp / bossMaxHp, 400.0);
  if (display.bossBarGrey > display.bossBarTarget) display.bossBarGrey -= 1.0;
  if (comboCount == 0) display.bossBarTarget = len;
  advanceShimmer(&display.shimmer);
  drawBossBar(len, display.bossBarGrey, display.shimmer);
  SetBlendMode(0, 0);
  drawBossNamePlate(display.bossNameImages, 0);
  drawHudCornerLines();

  // Score, easing toward the real score and snapping to it within one point.
  display.shownScore += (static_cast<double>(score) - display.shownScore) * 0.1;
  if (static_cast<double>(score - 1u) <= display.shownScore) display.shownScore = score;
  drawNumber(static_cast<int64_t>(display.shownScore), 1, 608, 447, 11);
}
