// Stage backgrounds: falling hexagon cells for stages 1 to 5, a spiral of sparks
// under a fixed picture for stage 6.
#include "stage/background.h"

#include <cmath>
#include <cstdio>

#include "platform/platform.h"
#include "shell/pack_images.h"
#include "shell/shell.h"
#include "shell/trunc_int.h"

namespace {

// Puts a cell of the given kind at the top edge in the first free slot.
void placeCell(HexCell* cells, int32_t kind, int32_t columnWidth, int32_t columns,
               int32_t offset) {
  for (int i = 0; i < 300; ++i) {
    if (cells[i].kind != 0) continue;
    cells[i].kind = kind;
    cells[i].y = -60;
    cells[i].x = columnWidth * GetRandom(columns) - offset;
    return;
  }
}

}  // namespace

int32_t hexBackSpeed(int32_t stage) { return stage == 5 ? 4 : 2; }
int32_t hexFrontSpeed(int32_t stage) { return stage == 5 ? 6 : 3; }

void StageBackground::load() {
  // Stages 1 to 5 have hexagon layers of their own.
  const bool own = currentStage >= 1 && currentStage <= 5;
  char front[32], back[32];
  std::snprintf(front, sizeof front, "BACK_HEX%d.bmp", static_cast<int>(currentStage));
  std::snprintf(back, sizeof back, "BACK_HEX%d_b.bmp", static_cast<int>(currentStage));
  loadPackImages({{own ? front : nullptr, &frontImage}, {own ? back : nullptr, &backImage}});
  for (HexCell& cell : cells) cell = HexCell{0, 0, 0};
  frontTimer = 0;
  backTimer = 0;
}

void StageBackground::drawFrame(int32_t) {
  // Back layer: a pair every 9 frames, another pair half a column over 4 frames later.
  if (backTimer < 0) backTimer = 0;
  else if (backTimer > 0) --backTimer;
  if (backTimer == 0 || backTimer == 5) {
    for (int k = 0; k < 2; ++k) {
      if (backTimer == 0) placeCell(cells, 2, 28, 24, 0);
      else placeCell(cells, 2, 28, 25, 15);
    }
  }
  if (backTimer == 0) backTimer = 9;

  // Front layer: three cells every 19 frames, three more at the half beat. Its
  // timer is rewound only after the cells are drawn.
  if (frontTimer < 0) frontTimer = 0;
  else if (frontTimer > 0) --frontTimer;
  if (frontTimer == 0 || frontTimer == 10) {
    for (int k = 0; k < 3; ++k) {
      if (frontTimer == 0) placeCell(cells, 1, 56, 12, 0);
      else placeCell(cells, 1, 56, 13, 15);
    }
  }

  const int32_t backSpeed = hexBackSpeed(currentStage);
  const int32_t frontSpeed = hexFrontSpeed(currentStage);
  for (HexCell& cell : cells) {
    if (cell.y > 480) {
      cell.kind = 0;
      continue;
    }
    if (cell.kind == 2) {
      cell.y += backSpeed;
      SetBlendMode(1, 30);
      DrawGraphAt(cell.x, cell.y, backImage, 1);
      SetBlendMode(0, 0);
    } else if (cell.kind == 1) {
      cell.y += frontSpeed;
      SetBlendMode(1, 50);
      DrawGraphAt(cell.x, cell.y, frontImage, 1);
      SetBlendMode(0, 0);
    }
  }

  if (frontTimer == 0) frontTimer = 19;
}

void ExStageBackground::load() {
  loadPackImages({{"MS7.bmp", &overlayImage}, {"BACK_EX.bmp", particleImages, 5, 5, 1, 15, 15}});
  for (int i = 0; i < 50; ++i) {
    SpiralParticle& p = particles[i];
    const int r = 20 + GetRandom(150);
    const double a = GetRandom(360) * kDegToRad;
    p.angle = a;
    p.cell = static_cast<int8_t>(i % 5);
    p.x = 320 + r * std::cos(a);
    p.y = 195 + r * std::sin(a);
    p.vx = 1.5 * std::cos(a);
    p.vy = 1.5 * std::sin(a);
  }
}

void ExStageBackground::drawFrame(int32_t) {
  SetBlendMode(2, 150);
  for (SpiralParticle& p : particles) {
    // A quarter turn clockwise from the outward direction: the particles circle
    // the centre while they drift away from it.
    const double t = std::atan2(p.y - 195, p.x - 320) + kHalfPi;
    p.angle = t;
    p.x += p.vx + 2 * std::cos(t);
    p.y += p.vy + 2 * std::sin(t);
    const int cell = p.cell >= 0 && p.cell < 5 ? p.cell : 0;
    DrawGraphAt(truncInt(p.x) - 10, truncInt(p.y) - 10, particleImages[cell], 0);
  }
  DrawGraphAt(47, -78, overlayImage, 0);
  SetBlendMode(0, 0);
}

Background* createStageBackground(int32_t stage) {
  if (stage == 6) return new ExStageBackground();
  return new StageBackground();
}
