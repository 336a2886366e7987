#include "screens/rank_icon.h"

#include <cmath>

#include "shell/shell.h"

void drawRankIcon(int x, int y, GraphHandle image, int* phase) {
  *phase += 6;
  int halfWidth = 10;
  if (*phase >= kRankIconCycle) {
    *phase = 0;
  } else if (*phase >= kRankIconTurnStart) {
    // One full turn over the last 360 phase units: the half-width runs
    // from 10 through 0 to -10 (mirrored) and back to 10.
    const double degrees = static_cast<double>(*phase - kRankIconTurnStart);
    halfWidth = static_cast<int>(10.0 * std::cos(degrees * kDegToRad));
  }
  DrawGraphQuad(x - halfWidth, y - 10, x + halfWidth, y - 10, x + halfWidth, y + 10, x - halfWidth,
                y + 10, image, 0);
}
