// The options screen (scene 8): music volume, sound-effect volume and the
// difficulty of the next course. The settings are written to save.dat when the
// player leaves for the title.
#pragma once

#include <cstdint>

// Volumes on this screen run from 3000 to 10000 in steps of 50.
constexpr uint32_t kOptionVolumeMin = 3000;
constexpr uint32_t kOptionVolumeMax = 10000;
constexpr uint32_t kOptionVolumeStep = 50;

// Highest difficulty offered: 3, plus one for a grade of stage 5 at
// difficulty 3, plus one for a grade of stage 5 at difficulty 4.
int32_t optionsMaxDifficulty(uint32_t gradesLow, uint32_t gradesHigh);

// Brings a volume into 3000..10000 (compared as unsigned).
uint32_t clampOptionVolume(uint32_t volume);

// Width in pixels of the filled part of a volume bar: 0 at 3000, 250 at 10000.
int32_t optionVolumeBarWidth(uint32_t volume);
