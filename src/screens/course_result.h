// Course result: the five stage totals and the course total, the best course
// total, and the unlocks a finished course earns.
#pragma once

#include <cstdint>

// Items a course can earn, in the order they are tested.
namespace UnlockItem {
constexpr int Difficulty3First = 1, Difficulty3Second = 2, Difficulty4 = 3, Style2 = 4, Frame2 = 5,
              Frame3 = 6, Frame4 = 7, Frame5 = 8, Frame6 = 9, Frame7 = 10, PluginRedZone = 11,
              PluginSharpshooter = 12, PluginNoGuard = 13, PluginNoDamage = 14;
constexpr int Count = 14;
}  // namespace UnlockItem

// Bit position of each 4-bit flag of unlockFlags (1 = open).
namespace UnlockNibble {
constexpr int Style2 = 24, Frame2 = 20, Frame3 = 16, Frame4 = 12, Frame5 = 8, Frame6 = 4,
              Frame7 = 0;
}

// Tests the unlock items of a finished course in their fixed order, opens the
// styles, frames and plug-ins earned (unlockFlags, pluginLevels[0..3]) and
// appends the ids earned to list (room for 14). Returns how many were
// appended. Touches no file.
int evaluateUnlocks(uint8_t* list, uint32_t courseTotal);

// Number of grade fields of difficulties 2 to 5 (stages 1 to 5) holding the
// top grade.
int countTopGrades(uint32_t gradesLow, uint32_t gradesHigh);
