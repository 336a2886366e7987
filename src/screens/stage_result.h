// The stage result: bonuses, total and rank of a cleared stage, the records and
// best grades they raise, and the screen that counts them up.
#pragma once

#include <cstdint>

// What a cleared stage earned, worked out from the stage globals.
struct StageResultFigures {
  uint32_t hitRate = 0;  // S, percent (before the records step caps it)
  int32_t lifeBonus = 0;
  int32_t timeBonus = 0;
  int32_t comboBonus = 0;
  int32_t bonusCountBonus = 0;
  int32_t hitRateBonus = 0;
  int32_t guardBonus = 0;
  uint32_t total = 0;
  uint8_t rank = 5;  // 0 best .. 5 worst
};

// Rank 0..5 of a stage total at a difficulty (2..6): 0 above 5000 x (l + 7),
// then by fifths of that target; a total equal to a threshold gets the lower rank.
uint8_t stageRankFor(uint32_t total, int32_t difficulty);

// Stored grade (0 never cleared, 1..6 = 6 - rank) of a stage at a difficulty:
// stages 1..5 at difficulties 2..5, the extra stage at difficulty 6.
// Anything else reads 0.
uint32_t storedGrade(int32_t stage, int32_t difficulty);
// Raises that grade to g when g is better; every other bit stays. Combinations
// that have no grade field change nothing.
void raiseGrade(int32_t stage, int32_t difficulty, uint32_t g);

// Works out the figures of the stage just cleared and settles them: the hit
// rate, course totals and ranks, course flags, records and best grade. Does not
// touch save.dat.
StageResultFigures settleStageResult();

// Scene 3.
void stageResultScene();
