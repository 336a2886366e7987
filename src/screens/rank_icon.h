// The turning rank icon of the result and records screens: a 20 x 20 icon
// that now and then turns about its vertical axis like a coin.
#pragma once

#include "platform/platform.h"

// One turn cycle is this many phase units; the phase advances 6 per call.
constexpr int kRankIconCycle = 1760;
// From this phase on (to the end of the cycle) the icon is turning.
constexpr int kRankIconTurnStart = 1400;

// Advances *phase by one frame and draws image squeezed into a 20 x 20
// square centred on (x, y), turned by the new phase. The caller owns the
// phase, so every icon can run its own cycle; a negative phase delays the
// first turn.
void drawRankIcon(int x, int y, GraphHandle image, int* phase);
