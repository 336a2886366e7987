/*
 * Shows the six saved best records and a grid of best grades by stage and difficulty, all read
 * once when the screen opens. GradeGrid::fromSaved unpacks the two saved grade words.
 * RecordsScreen loads its pictures and cancel sound, then each frame runs fade-in, browsing or
 * fade-out before drawing the records and the grid at the current brightness. Every rank icon
 * keeps its own turn phase, which the screen owns and drawRankIcon advances as the grid draws, so
 * the cursor only changes which phase is pushed into a turn.
 */
#include "screens/records.h"

#include <algorithm>

#include "platform/platform.h"
#include "screens/menu_widgets.h"
#include "screens/rank_icon.h"
#include "shell/pack_images.h"
#include "shell/scene.h"
#include "shell/shell.h"
#include "stage/hud.h"
#include "stage/stage_state.h"

// Each word packs two difficulty columns of five 3-bit stage fields, and the top two bits of both
// words join into the extra-stage grade. Example: stage 3 reads bits 6..8 of gradesLow for column
// 0 and bits 21..23 for column 1, and the same offsets in gradesHigh give columns 2 and 3.
GradeGrid GradeGrid::fromSaved(uint32_t gradesLow, uint32_t gradesHigh) {
  auto valid = [](uint32_t g) { return g <= 6 ? static_cast<int>(g) : 0; };
  GradeGrid grid;
  for (int stage = 1; stage <= 5; ++stage) {
    int* row = grid.grade[stage - 1];
    row[0] = valid((gradesLow >> (3 * stage - 3)) & 7u);
    row[1] = valid((gradesLow >> (3 * stage + 12)) & 7u);
    row[2] = valid((gradesHigh >> (3 * stage - 3)) & 7u);
    row[3] = valid((gradesHigh >> (3 * stage + 12)) & 7u);
  }
  // The low word's top bits are the high part: low>>30 = 1 and high>>30 = 2 give 6, and sums of 7
  // to 15 fail valid and count as no clear.
  grid.extraGrade = valid(4 * (gradesLow >> 30) + (gradesHigh >> 30));

  // A difficulty's column appears once stage 5 of the one below was cleared.
  if (grid.grade[4][2] != 0) {
    grid.columnCount = 4;
  } else if (grid.grade[4][1] != 0) {
    grid.columnCount = 3;
  } else if (grid.grade[0][0] != 0 || grid.grade[0][1] != 0) {
    grid.columnCount = 2;
  }
  // Rows stop at the highest stage graded at difficulty 2 or 3, so grades at difficulties 4 and 5
  // alone add no row; with no clears both counts stay 0 and no heading or cell of the grid is
  // drawn.
  for (int stage = 5; stage >= 1; --stage) {
    if (grid.grade[stage - 1][0] != 0 || grid.grade[stage - 1][1] != 0) {
      grid.rowCount = stage;
      break;
    }
  }
  return grid;
}

namespace {

// Filled by loadPackImages, where entries with counts cut one sheet into that many cells; the load
// also fills the shared scoreDigitImages.
struct RecordsImages {
  GraphHandle ornament = 0;
  GraphHandle noRank = 0;
  GraphHandle trailBar = 0;
  GraphHandle heading = 0;
  GraphHandle labels[15] = {};
  GraphHandle totalLabels[2] = {};
  GraphHandle columnHeadings[5] = {};
  GraphHandle ranks[6] = {};
  GraphHandle bossNames[6] = {};

  void load() {
    loadPackImages({
        {"TWINGb.bmp", &ornament},
        {"NORANK.bmp", &noRank},
        {"TRAILBAR.bmp", &trailBar},
        {"ENAME.bmp", &heading, 1, 1, 1, 201, 33},
        {"RESULTNAME.bmp", labels, 15, 1, 15, 195, 30},
        {"RESULTNAME2.bmp", totalLabels, 2, 1, 2, 156, 30},
        {"OBATTLE.bmp", columnHeadings, 5, 1, 5, 83, 20},
        {"RANK.bmp", ranks, 6, 6, 1, 40, 40},
        {"ENEMY_NAME2.bmp", bossNames, 6, 1, 6, 106, 25},
        {"SCOREFONT2.bmp", scoreDigitImages, 10, 10, 1, 15, 17},
    });
  }
};

void drawRecords(const RecordsImages& im) {
  SetBlendMode(1, 170);
  for (const int y : {85, 125, 180}) {
    DrawGraphAt(50, y, im.trailBar, 1);
    DrawGraphAt(350, y, im.trailBar, 1);
  }
  SetBlendMode(0, 0);

  struct Row {
    GraphHandle label;
    int labelX, labelY;
    uint32_t value;
    int numberX, numberY;
    GraphHandle unit;
    int unitX, unitY;
  };
  // Left column at x 40, right at x 340; each number sits 210 pixels right of its label's column,
  // with its unit 20 pixels after.
  const Row rows[] = {
      {im.labels[2], 40, 80, bestMaxCombo, 250, 79, im.labels[11], 270, 73},
      {im.labels[4], 340, 76, bestBonus, 550, 79, im.labels[9], 570, 73},
      {im.labels[5], 40, 116, bestHitRate, 250, 119, im.labels[13], 270, 113},
      {im.labels[7], 340, 116, bestScore, 550, 119, im.labels[9], 570, 113},
      {im.totalLabels[0], 40, 156, bestStageTotal, 250, 174, im.labels[9], 270, 168},
      {im.totalLabels[1], 340, 156, bestCourseTotal, 550, 174, im.labels[9], 570, 168},
  };
  for (const Row& row : rows) {
    DrawGraphAt(row.labelX, row.labelY, row.label, 0);
    drawNumber(row.value, 1, row.numberX, row.numberY, 12);
    DrawGraphAt(row.unitX, row.unitY, row.unit, 0);
  }
}

// States of the screen.
constexpr int kFadingIn = 0, kBrowsing = 1, kFadingOut = 2;

// The records and the grid of best grades read once when the screen opens;
// a hidden cursor picks the icon that keeps turning while fire is held.
class RecordsScreen : public Scene {
 public:
  RecordsScreen();
  FrameEnd frame();

 private:
  void browse();
  void drawGrid();

  MenuBackdrop backdrop;
  RecordsImages images;

  int state = kFadingIn;
  int brightness = 0;
  int cursorColumn = 0;
  int cursorRow = 0;
  bool directionLatch = false;
  // Indexed [column][row], the reverse of grid.grade.
  int iconPhase[4][5];
  // Reaches the turn start of 1400 after 434 frames, 200 frames after column 0.
  int extraIconPhase = -1200;
  SoundHandle cancelSound = 0;
  GradeGrid grid;
};

RecordsScreen::RecordsScreen() : Scene(SceneRelease::kNothing) {
  for (int c = 0; c < 4; ++c) {
    // At 6 units a frame column 0 first turns after 234 frames, and each later column about 50
    // frames after the one before.
    for (int r = 0; r < 5; ++r) iconPhase[c][r] = -300 * c;
  }
  backdrop.load();
  images.load();
  loadSoundList(3, 3, &cancelSound);
  SetSoundHandleVolume(static_cast<int>(seVolume), cancelSound);
  grid = GradeGrid::fromSaved(bestGradesLow, bestGradesHigh);
}

FrameEnd RecordsScreen::frame() {
  if (state == kFadingIn) {
    if (fadeInStep(&brightness)) state = kBrowsing;
  } else if (state == kBrowsing) {
    browse();
  } else {
    brightness -= 8;
    if (brightness < -10) {
      done = true;
      currentScene = SceneNumber::Title;
    }
  }

  SetDrawBrightness(brightness, brightness, brightness);
  drawMenuTop(backdrop, images.ornament);
  DrawGraphAt(280, 25, images.heading, 1);

  // The hit rate is a percentage; a larger saved value is shown as 100.
  if (bestHitRate > 100) bestHitRate = 100;
  drawRecords(images);
  drawGrid();
  SetDrawBrightness(255, 255, 255);
  return FrameEnd::kNext;
}

// Directions are tested Right, Left, Down, Up, and only the first held one moves; the latch clears
// only on a frame with none held. The cursor spans the full 4 x 5 grid rather than the counts
// shown, so it can rest on a cell that is not drawn.
void RecordsScreen::browse() {
  // One step per press; a second direction held meanwhile does nothing.
  struct Step {
    int key, dc, dr;
  };
  static constexpr Step kSteps[] = {
      {Key::Right, 1, 0}, {Key::Left, -1, 0}, {Key::Down, 0, 1}, {Key::Up, 0, -1}};
  bool anyHeld = false;
  for (const Step& step : kSteps) {
    if (isInputDown(step.key) == 0) continue;
    anyHeld = true;
    if (!directionLatch) {
      cursorColumn = std::clamp(cursorColumn + step.dc, 0, 3);
      cursorRow = std::clamp(cursorRow + step.dr, 0, 4);
      directionLatch = true;
    }
  }
  if (!anyHeld) directionLatch = false;
  // Holding fire keeps the icon under the cursor turning.
  if (isInputDown(Key::C) != 0) {
    int& phase = iconPhase[cursorColumn][cursorRow];
    // browse runs before drawGrid, so 1400 becomes 1406 in the same frame, mid-turn; the phase
    // runs on to 1760, wraps to 0, and the next held frame lifts it back, so the turn repeats
    // without pause.
    if (phase <= kRankIconTurnStart) phase = kRankIconTurnStart;
  }
  if (isInputDown(Key::X) != 0) {
    PlaySoundHandle(cancelSound, 1, 1);
    state = kFadingOut;
  }
}

// The extra stage, when cleared, takes the place of a fifth column and a
// sixth row; then the headings and the grid.
void RecordsScreen::drawGrid() {
  // The extra stage takes column 4 and row 5 positions: 150 + 90 * 4 = 510 and 250 + 40 * 5 = 450,
  // with the icon at 550, 460.
  if (grid.extraGrade != 0) {
    DrawGraphAt(510, 220, images.columnHeadings[4], 0);
    DrawGraphAt(40, 450, images.bossNames[5], 0);
    drawRankIcon(550, 460, images.ranks[6 - grid.extraGrade], &extraIconPhase);
  }

  for (int c = 0; c < grid.columnCount; ++c)
    DrawGraphAt(150 + 90 * c, 220, images.columnHeadings[c], 0);
  for (int r = 0; r < grid.rowCount; ++r) DrawGraphAt(40, 250 + 40 * r, images.bossNames[r], 0);
  for (int r = 0; r < grid.rowCount; ++r) {
    for (int c = 0; c < grid.columnCount; ++c) {
      const int x = 180 + 90 * c;
      const int y = 260 + 40 * r;
      const int g = grid.grade[r][c];
      if (g != 0) {
        // Grades 1..6 map to ranks[5]..ranks[0].
        drawRankIcon(x + 10, y, images.ranks[6 - g], &iconPhase[c][r]);
      } else {
        DrawGraphAt(x, y, images.noRank, 0);
      }
    }
  }
}

}  // namespace

void recordsScene() {
  RecordsScreen screen;
  runSceneFrames(screen);
}
