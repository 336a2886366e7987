// Play display pieces: the bitmap-font number writer, the ship's face with its
// hit-point and energy bars, the corner lines, the bonus message column, and the
// draw routines the stage display and the stage introduction share.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Draws value right-aligned at x with one of the digit fonts, rightmost digit
// first, each next digit step pixels further left. Fonts: 0 combo (pop-in, moves
// comboAlpha and comboZoom once per digit), 5 combo (steady), 1 score, 2 small.
// Digits are counted in 64 bits; a negative value draws "0".
void drawNumber(int64_t value, int32_t font, int32_t x, int32_t y, int32_t step);

// The ship's face and the HP and energy bars. Clamps playerHp and playerEnergy
// (below 1.0 to 0, above the maximum to the maximum) and advances hudShimmer.
void drawPlayerHud();

// Fan of twelve faint white lines in the lower right corner.
void drawHudCornerLines();

// ---- shared by the stage display and the stage introduction -----------------------
// Advances a display shimmer phase by 5, back to 0 once above 950.
void advanceShimmer(int32_t* shimmer);
// Colour ripple of a bar line i for a shimmer phase: |240 - |shimmer - i| / 2|.
int32_t shimmerLevel(int32_t shimmer, int32_t i);
// A bar of slanted one-pixel lines, the play display's and the menus' gauges:
// line i, for i from `from` while below `end`, runs from (x1 + i * step, y1)
// to (x2 + i * step, y2) in colour(i). Returns the index after the last line
// drawn (`from` when none is), where a second part of the bar goes on.
template <typename Colour>
int32_t drawSlantedLines(int32_t from, double end, int32_t x1, int32_t y1, int32_t x2,
                         int32_t y2, Colour colour, int32_t step = 1) {
  int32_t i = from;
  for (; i < end; ++i) DrawLineSegment(x1 + i * step, y1, x2 + i * step, y2, colour(i));
  return i;
}
// Sub-weapon gauge: 150 slanted lines, the charged share (full - cooldown) / full
// shimmering, the rest grey. Draws nothing when full is 0. The introduction
// passes a cooldown of 0 to show it full.
void drawSubWeaponGauge(int32_t cooldown, int32_t full, int32_t shimmer);
// Tension meter and its needle at tensionNeedleAngle.
void drawTensionMeter(GraphHandle meterImage, GraphHandle needleImage);
// Boss bar: len shimmering lines, then grey lines from len up to greyLength
// (a greyLength of len or less draws no grey part). Leaves the blend mode at none.
void drawBossBar(int32_t len, double greyLength, int32_t shimmer);
// Boss-name plate of currentStage (the stage display draws it opaque, the
// introduction transparent). A stage outside 1..6 draws nothing.
void drawBossNamePlate(const GraphHandle* bossNameImages, int transparent);

// ---- bonus messages -------------------------------------------------------------------
// Column of up to seven bonus rows sliding in at the right edge.
class BonusMessageList {
 public:
  BonusMessageList();
  ~BonusMessageList();
  BonusMessageList(const BonusMessageList&) = delete;
  BonusMessageList& operator=(const BonusMessageList&) = delete;

  // Takes the first free row; a value of 0 or a full list drops the message.
  void add(uint8_t kind, uint32_t value);
  void draw();

  uint8_t* rowKinds;
  uint8_t* rowTimers;
  uint32_t* rowValues;
  GraphHandle strips[7] = {};
};

// Queue in front of the list: one entry is handed on, then 20 frames of pause.
class QueuedBonusMessages : public BonusMessageList {
 public:
  QueuedBonusMessages();
  ~QueuedBonusMessages();

  // A full queue (10 waiting) drops the message.
  void enqueue(uint8_t kind, uint32_t value);
  void pump();

  uint8_t pending = 0;
  uint8_t pause = 0;
  uint8_t* queueKinds;
  uint32_t* queueValues;
};
