// Records screen: the six saved records and the grid of best grades.
#pragma once

#include <cstdint>

// Best grades (0 = never cleared, 1..6 = 6 - rank) as the records screen reads
// them out of the two saved grade words. A field holding a value no clear can
// write (7 in a 3-bit field, above 6 for the extra stage) counts as no clear.
struct GradeGrid {
  int grade[5][4] = {};  // [stage - 1][difficulty - 2]
  int extraGrade = 0;
  int columnCount = 0;  // difficulties shown, from 2 upward
  int rowCount = 0;     // stages shown, from 1 upward

  static GradeGrid fromSaved(uint32_t gradesLow, uint32_t gradesHigh);
};
