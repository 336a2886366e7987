// The stage scene's own per-frame steps after the play state's work: the combo
// step with its bonuses, and the play display drawn over the picture (tension
// meter, sub-weapon gauge, combo counter, bonus messages, boss bar and name,
// score).
#pragma once

#include <cstdint>

#include "platform/platform.h"

class QueuedBonusMessages;
class SubWeapon;

// Values the stage scene keeps for its display, at their start values.
struct StageDisplay {
  int32_t shimmer = 0;            // bright band on the gauge and boss bar, 0..950
  double bossBarTarget = 400.0;   // length the grey part shrinks toward
  double bossBarGrey = 400.0;     // length of the grey part
  double shownScore = 0.0;        // score as displayed, easing toward score
  int32_t comboSnapshot = 0;      // count shown while the counter slides out
  int32_t slideSteps[4] = {0, -5, -3, 10};  // pixels per frame by display state

  // Images the stage scene loads for the display.
  GraphHandle meterImage = 0;
  GraphHandle needleImage = 0;
  GraphHandle comboBackImage = 0;
  GraphHandle bossNameImages[6] = {};
};

// Bonus kinds queued when a combo ends.
enum ComboBonusKind : uint8_t {
  kComboBonus = 1,
  kNoDamageBonus = 2,
  kNoGuardBonus = 3,
  kCombo20Bonus = 5,
  kCombo50Bonus = 6,
  kCombo100Bonus = 7,
};

// Value of one bonus kind for a combo of count hits at the given multiplier;
// kinds 2 and 3 are worked out from the rounded kind-1 value comboBase. Every
// value is truncated and rounded down to a multiple of 10.
uint32_t comboBonusValue(uint8_t kind, uint32_t count, float multiplier, uint32_t comboBase);

// Counts the running combo down and, when it ends, awards its bonuses (score,
// records, queued messages) and clears the count and the two flags.
void runComboStep(QueuedBonusMessages& messages);

// Draws the play display, beginning with the blend reset and the ship's HUD.
void drawStageDisplay(StageDisplay& display, SubWeapon& subWeapon,
                      QueuedBonusMessages& messages);
