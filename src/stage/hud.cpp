// Play display pieces shared by the stage scene, the stage introduction and the
// result screens.
#include "stage/hud.h"

#include <cmath>
#include <cstdlib>

#include "platform/platform.h"
#include "shell/pack_images.h"
#include "shell/trunc_int.h"
#include "stage/stage_state.h"

void drawNumber(int64_t value, int32_t font, int32_t x, int32_t y, int32_t step) {
  // With a negative value clamped to 0, the count below gives n = 1, so a single "0" is drawn.
  if (value < 0) value = 0;
  // 64-bit counting: a 32-bit power of ten overflows before it passes large values.
  int n = 1;
  // Counts digits by raising a power of ten past value: for 12345, p passes 10, 100, 1000 and
  // 10000, so n = 5.
  for (uint64_t p = 10; static_cast<uint64_t>(value) >= p; p *= 10) ++n;
  for (int j = 0; j < n; ++j) {
    // Digits are taken from the least significant end; digit j sits j steps left of x.
    const int64_t d = value % 10;
    switch (font) {
      case 1:
        DrawGraphAt(x - j * step, y, scoreDigitImages[d], 1);
        break;
      case 2:
        DrawGraphAt(x - j * step, y, smallDigitImages[d], 1);
        break;
      case 0:
        // The pop-in advances per digit drawn, so longer counts settle faster.
        if (comboAlpha < 255) comboAlpha += 7;
        if (comboZoom > 1.0) comboZoom -= 0.15;
        SetBlendMode(1, comboAlpha);
        // The zoom scales the spacing between digits as well as their size, so a popping number
        // spreads out from x + 5.
        DrawGraphRotated(truncInt(x + 5 - j * step * comboZoom), y + 15, comboZoom, 0.0,
                         comboDigitImages[d], 1, 0);
        break;
      case 5:
        SetBlendMode(1, 255);
        DrawGraphRotated(x + 5 - j * step, y + 15, 1.0, 0.0,
                         comboDigitImages[d], 1, 0);
        break;
      default:
        break;
    }
    value /= 10;
  }
  // Every font leaves the blend mode reset to none.
  SetBlendMode(0, 0);
}

int32_t shimmerLevel(int32_t shimmer, int32_t i) {
  // The value peaks at 240 where i equals shimmer and falls by 1 every 2 lines; far away the outer
  // abs makes it climb again. For shimmer 100: i = 20 gives 200, and i = 700 gives 60.
  return std::abs(240 - std::abs(shimmer - i) / 2);
}

void advanceShimmer(int32_t* shimmer) {
  *shimmer += 5;
  // The phase runs 0, 5, ... 950; only the step to 955 wraps it back to 0.
  if (*shimmer > 950) *shimmer = 0;
}

namespace {

unsigned greyLine(int32_t) { return ScreenColorFromRgb(100, 100, 100); }

// One slanted bar: `filled` shimmering lines, then grey ones up to `total`.
// Lines run from (x1 + i, y1) to (x2 + i, y2).
void drawSlantedBar(int32_t filled, int32_t total, int32_t x1, int32_t y1, int32_t x2,
                    int32_t y2, int32_t shimmer, unsigned (*colour)(int ripple)) {
  SetBlendMode(1, 150);
  const int32_t greyFrom = drawSlantedLines(0, filled, x1, y1, x2, y2, [&](int32_t i) {
    return colour(shimmerLevel(shimmer, i));
  });
  SetBlendMode(1, 50);
  drawSlantedLines(greyFrom, total, x1, y1, x2, y2, greyLine);
}

int32_t barCount(double length, double maximum, double value) {
  // Written as !(maximum > 0.0) so that a zero, negative or NaN maximum gives an empty bar instead
  // of a division.
  if (!(maximum > 0.0)) return 0;
  // The count truncates: 15 lines, maximum 100 and value 37 give 5.55, so 5 lines.
  return truncInt(length / maximum * value);
}

}  // namespace

void drawPlayerHud() {
  // The bar lengths follow the maxima: a maximum of 100 gives 15 HP lines and 150 energy lines.
  const int32_t hpLines = truncInt(playerMaxHp * 0.15);
  const int32_t energyLines = truncInt(playerMaxEnergy * 1.5);
  advanceShimmer(&hudShimmer);
  DrawGraphAt(5, 440, playerFaceImage, 0);

  // These clamps change the stored value, not just the drawing: hp 0.5 becomes 0.
  if (playerHp < 1.0) playerHp = 0.0;
  if (playerHp > playerMaxHp) playerHp = playerMaxHp;
  drawSlantedBar(barCount(hpLines, playerMaxHp, playerHp), hpLines, 70, 445, 63, 452,
                 hudShimmer,
                 [](int g) { return ScreenColorFromRgb(50, g, 220); });
  SetBlendMode(0, 0);

  if (playerEnergy < 1.0) playerEnergy = 0.0;
  if (playerEnergy > playerMaxEnergy) playerEnergy = playerMaxEnergy;
  drawSlantedBar(barCount(energyLines, playerMaxEnergy, playerEnergy), energyLines, 65, 455,
                 58, 462, hudShimmer, [](int g) { return ScreenColorFromRgb(g, 240, 0); });
  SetBlendMode(0, 0);
}

void drawHudCornerLines() {
  SetBlendMode(1, 50);
  for (int i = 0; i < 12; ++i) {
    const int y = 444 + 2 * i;
    const int t = 13 - i;
    DrawLineSegment(640, y, 450 + t * t / 4, y, ScreenColorFromRgb(255, 255, 255));
  }
  SetBlendMode(0, 0);
}

void drawSubWeaponGauge(int32_t cooldown, int32_t full, int32_t shimmer) {
  if (full == 0) return;
  SetBlendMode(1, 100);
  // Charged share in lines: full 60 and cooldown 15 give 45 / 60 * 150 = 112.5, truncated to 112.
  // A cooldown above full makes n negative, so no coloured line is drawn and the grey starts at 0.
  int32_t n = truncInt(static_cast<double>(full - cooldown) / full * 150);
  if (n > 150) n = 150;
  const int32_t greyFrom = drawSlantedLines(0, n, 60, 465, 56, 469, [&](int32_t i) {
    return ScreenColorFromRgb(240, 230, shimmerLevel(shimmer, i) / 2);
  });
  if (greyFrom < 150) {
    SetBlendMode(1, 50);
    drawSlantedLines(greyFrom, 150, 60, 465, 56, 469, greyLine);
  }
  SetBlendMode(0, 0);
}

void drawTensionMeter(GraphHandle meterImage, GraphHandle needleImage) {
  DrawGraphAt(518, 367, meterImage, 1);
  // The angle is held in degrees and converted to radians for the rotation.
  DrawGraphRotated(599, 448, 1.0, static_cast<double>(tensionNeedleAngle) * kPi / 180,
                   needleImage, 1, 0);
}

void drawBossBar(int32_t len, double greyLength, int32_t shimmer) {
  SetBlendMode(1, 150);
  const int32_t greyFrom = drawSlantedLines(0, len, 70, 8, 63, 15, [&](int32_t i) {
    return ScreenColorFromRgb(255, shimmerLevel(shimmer, i), 0);
  });
  if (greyFrom < greyLength) {
    SetBlendMode(1, 150);
    // The grey part starts from (74, 4) rather than (70, 8), so its lines are steeper than the
    // coloured ones.
    drawSlantedLines(greyFrom, greyLength, 74, 4, 63, 15,
                     [](int32_t) { return ScreenColorFromRgb(200, 200, 200); });
  }
  SetBlendMode(0, 0);
}

void drawBossNamePlate(const GraphHandle* bossNameImages, int transparent) {
  // Keeps the index currentStage - 1 inside the six name images.
  if (currentStage < 1 || currentStage > 6) return;
  DrawGraphAt(0, -3, bossNameImages[currentStage - 1], transparent);
}

// ---- bonus messages ----------------------------------------------------------------

BonusMessageList::BonusMessageList()
    : rowKinds(new uint8_t[7]()), rowTimers(new uint8_t[7]()), rowValues(new uint32_t[7]()) {
  loadPackImages({{"COMBOBONUS.bmp", strips, 7, 1, 7, 128, 15}});
}

BonusMessageList::~BonusMessageList() {
  delete[] rowKinds;
  delete[] rowTimers;
  delete[] rowValues;
}

void BonusMessageList::add(uint8_t kind, uint32_t value) {
  if (value == 0) return;
  for (int r = 0; r < 7; ++r) {
    // A free row has kind 0; a full list leaves the loop and the message is lost.
    if (rowKinds[r] != 0) continue;
    rowKinds[r] = kind;
    rowTimers[r] = 0;
    rowValues[r] = value;
    return;
  }
}

void BonusMessageList::draw() {
  for (int r = 0; r < 7; ++r) {
    if (rowKinds[r] == 0) continue;
    const int y = 174 + 25 * r;
    // The row is freed at 135, so the uint8_t timer never reaches its limit.
    const int t = ++rowTimers[r];
    const uint8_t kind = rowKinds[r];
    if (t >= 135) rowKinds[r] = 0;  // shown once more in this frame
    // Slides in 10 pixels per frame (t = 1 at 630, t = 12 at 520) and rests at 510 from t = 13.
    // After t = 110 it drifts right 1 pixel and fades 10 per frame, reaching alpha 5 at x = 535 on
    // t = 135.
    int x = t < 13 ? 640 - 10 * t : 510;
    int alpha = 255;
    if (t > 110) {
      x = 510 + (t - 110);
      alpha = 1355 - 10 * t;
    }
    SetBlendMode(1, alpha);
    // Only kinds 1..7 have a strip; any other kind shows just the number.
    if (kind >= 1 && kind <= 7) DrawGraphAt(x, y - 4, strips[kind - 1], 0);
    drawNumber(rowValues[r], 2, x + 116, y, 10);
  }
  SetBlendMode(0, 0);
}

QueuedBonusMessages::QueuedBonusMessages()
    : queueKinds(new uint8_t[10]()), queueValues(new uint32_t[10]()) {}

QueuedBonusMessages::~QueuedBonusMessages() {
  delete[] queueKinds;
  delete[] queueValues;
}

void QueuedBonusMessages::enqueue(uint8_t kind, uint32_t value) {
  // Kind 0 marks a free entry; storing it would break the packed queue.
  if (kind == 0) return;
  for (int e = 0; e < 10; ++e) {
    // The entries stay packed from index 0, because pump shifts them all forward, so the first
    // free entry is the end of the queue.
    if (queueKinds[e] != 0) continue;
    queueKinds[e] = kind;
    queueValues[e] = value;
    ++pending;
    return;
  }
}

void QueuedBonusMessages::pump() {
  // After each hand-off, 20 frames pass before the next one.
  if (pause > 0) {
    --pause;
    return;
  }
  if (pending == 0) return;
  // add may still drop the entry (a value of 0 or a full list), but the entry leaves the queue
  // either way.
  add(queueKinds[0], queueValues[0]);
  // Shifts the queue forward one entry so that the next message is at index 0, and clears the last
  // entry.
  for (int e = 0; e < 9; ++e) {
    queueKinds[e] = queueKinds[e + 1];
    queueValues[e] = queueValues[e + 1];
  }
  queueKinds[9] = 0;
  queueValues[9] = 0;
  pause = 20;
  --pending;
}
