#include "screens/course_result.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "screens/menu_widgets.h"
#include "screens/rank_icon.h"
#include "shell/pack_images.h"
#include "shell/save_file.h"
#include "shell/scene.h"
#include "shell/shell.h"
#include "stage/hud.h"
#include "stage/stage_state.h"

int countTopGrades(uint32_t gradesLow, uint32_t gradesHigh) {
  int count = 0;
  for (int stage = 1; stage <= 5; ++stage) {
    for (const uint32_t word : {gradesLow, gradesHigh}) {
      if (((word >> (3 * stage - 3)) & 7u) == 6u) ++count;
      if (((word >> (3 * stage + 12)) & 7u) == 6u) ++count;
    }
  }
  return count;
}

int evaluateUnlocks(uint8_t* list, uint32_t courseTotal) {
  uint32_t nibble[8];
  for (int i = 0; i < 8; ++i) nibble[i] = (unlockFlags >> (4 * i)) & 0xFu;
  auto flag = [&nibble](int bit) -> uint32_t& { return nibble[bit / 4]; };

  const int topGrades = countTopGrades(bestGradesLow, bestGradesHigh);
  const uint32_t bestOfCourse = *std::max_element(stageTotals, stageTotals + 5);

  int count = 0;
  auto earn = [&](int id) { list[count++] = static_cast<uint8_t>(id); };
  auto openFlag = [&](int id, int bit, bool condition) {
    if (flag(bit) != 1 && condition) {
      flag(bit) = 1;
      earn(id);
    }
  };
  auto openPlugin = [&](int id, int plugin, uint8_t achieved) {
    if (pluginLevels[plugin] == 0 && achieved == 1) {
      pluginLevels[plugin] = 1;
      earn(id);
    }
  };

  // The difficulty items only announce what the new stage-5 grade opens
  // elsewhere; the flags set before the course keep them to one course.
  if (currentDifficulty == 3 && difficulty3ClearedBefore == 0) {
    earn(UnlockItem::Difficulty3First);
    earn(UnlockItem::Difficulty3Second);
  }
  if (currentDifficulty == 4 && difficulty4ClearedBefore == 0) earn(UnlockItem::Difficulty4);
  openFlag(UnlockItem::Style2, UnlockNibble::Style2, topGrades >= 5);
  openFlag(UnlockItem::Frame2, UnlockNibble::Frame2, currentDifficulty == 2);
  openFlag(UnlockItem::Frame3, UnlockNibble::Frame3, courseMaxCombo >= 100);
  openFlag(UnlockItem::Frame4, UnlockNibble::Frame4, bestOfCourse >= 60000);
  openFlag(UnlockItem::Frame5, UnlockNibble::Frame5, courseTotal >= 350000);
  openFlag(UnlockItem::Frame6, UnlockNibble::Frame6, currentDifficulty == 5);
  openFlag(UnlockItem::Frame7, UnlockNibble::Frame7, topGrades >= 15);
  openPlugin(UnlockItem::PluginRedZone, 0, redZoneAchieved);
  openPlugin(UnlockItem::PluginSharpshooter, 1, sharpshooterAchieved);
  openPlugin(UnlockItem::PluginNoGuard, 2, noGuardAchieved);
  openPlugin(UnlockItem::PluginNoDamage, 3, noDamageAchieved);

  uint32_t rebuilt = unlockFlags & 0xF0000000u;
  for (int i = 0; i < 7; ++i) rebuilt |= nibble[i] << (4 * i);
  unlockFlags = rebuilt;
  return count;
}

namespace {

struct CourseResultImages {
  GraphHandle ornament = 0;
  GraphHandle rowPlate = 0;
  GraphHandle totalLabel = 0;
  GraphHandle newBestMark = 0;
  GraphHandle itemPlates[4] = {};
  GraphHandle itemTexts[14] = {};
  GraphHandle headings[5] = {};
  GraphHandle ranks[6] = {};
  GraphHandle bossNames[6] = {};

  void load() {
    loadPackImages({
        {"TWINGb.bmp", &ornament},
        {"CRESULTBACK.bmp", &rowPlate},
        {"CSCORE.bmp", &totalLabel},
        {"CRESULT_NEW.bmp", &newBestMark},
        {"CR_GETBACK.bmp", itemPlates, 4, 1, 4, 468, 20},
        {"CRESULT_GET.bmp", itemTexts, 14, 1, 14, 393, 20},
        {"ENAME.bmp", headings, 5, 1, 5, 201, 33},
        {"SCOREFONT2.bmp", scoreDigitImages, 10, 10, 1, 15, 17},
        {"RANK.bmp", ranks, 6, 6, 1, 40, 40},
        {"ENEMY_NAME2.bmp", bossNames, 6, 1, 6, 106, 25},
    });
  }
};

// The plate of an item shows its group: difficulty, style, frame, plug-in.
int itemPlateCell(int id) {
  if (id <= UnlockItem::Difficulty4) return 0;
  if (id == UnlockItem::Style2) return 1;
  if (id <= UnlockItem::Frame7) return 2;
  return 3;
}

int clampWeight(int weight) { return std::clamp(weight, 0, 255); }

// States of the screen.
constexpr int kFadingIn = 0, kCountingRows = 1, kWaiting = 2, kHidingRows = 3, kShowingItems = 4,
              kItemsShown = 5, kFadingOut = 6;

// The course total, the best course total and the unlocks are settled and
// saved before the first frame; the rows then count up one after another.
class CourseResultScreen : public Scene {
 public:
  CourseResultScreen();
  ~CourseResultScreen();
  FrameEnd frame();

 private:
  uint32_t rowTarget(int row) const { return row < 5 ? stageTotals[row] : courseTotal; }
  void settle();
  void countRow();
  void hideRows();
  void showItems();
  void fadeOut();
  void drawHeading();
  void drawRows();
  void drawItems();

  MenuBackdrop backdrop;
  MenuInput input;
  CourseResultImages images;

  int state = kFadingIn;
  int8_t rowIndex = 0;
  int rowAlpha = 0;
  uint32_t values[6] = {};
  int rankPhases[5] = {};
  int itemAlphas[UnlockItem::Count];
  int brightness = 0;
  bool newBest = false;
  int musicLevel = libraryMusicVolume(bgmVolume);
  const int musicFadeStep = musicLevel / 155;
  uint32_t courseTotal = 0;
  uint8_t items[UnlockItem::Count] = {};
  int itemCount = 0;
};

CourseResultScreen::CourseResultScreen() : Scene(SceneRelease::kNothing) {
  images.load();
  backdrop.load();
  for (int k = 0; k < UnlockItem::Count; ++k) itemAlphas[k] = -200 * k;
  settle();
}

// The successor is stored on every way out, Esc and a closed window too.
CourseResultScreen::~CourseResultScreen() {
  currentScene = currentDifficulty > 2 ? SceneNumber::Keyword : SceneNumber::Title;
  StopMusicPlayback();
}

void CourseResultScreen::settle() {
  for (int i = 0; i < 5; ++i) courseTotal += stageTotals[i];
  if (courseTotal > bestCourseTotal) {
    bestCourseTotal = courseTotal;
    // A save.dat that cannot be opened has shown its message; the words are
    // then kept for the next save that opens it (here and below).
    SaveFile save;
    save.open();
    save.writeWord(static_cast<int>(courseTotal), 4 * SaveWord::BestCourseTotal);
    save.close();
    newBest = true;  // shown even when the file could not be written
  }

  itemCount = evaluateUnlocks(items, courseTotal);
  if (itemCount > 0) {
    SaveFile save;
    save.open();
    save.writeWord(static_cast<int>(unlockFlags), 4 * SaveWord::UnlockFlags);
    save.writeWords(pluginLevels, 11, 4 * SaveWord::PluginLevels);
    save.writeWords(pluginUseCounts, 11, 4 * SaveWord::PluginUseCounts);
    save.close();
  }
}

FrameEnd CourseResultScreen::frame() {
  input.update();
  switch (state) {
    case kFadingIn:
      if (fadeInStep(&brightness)) state = kCountingRows;
      break;
    case kCountingRows: countRow(); break;
    case kWaiting:
      if (input.cPressed()) state = itemCount > 0 ? kHidingRows : kFadingOut;
      break;
    case kHidingRows: hideRows(); break;
    case kShowingItems: showItems(); break;
    case kItemsShown:
      if (input.cPressed()) state = kFadingOut;
      break;
    default: fadeOut(); break;
  }
  drawHeading();
  if (state != kShowingItems) drawRows();
  if (state >= kShowingItems) drawItems();
  SetDrawBrightness(255, 255, 255);
  return FrameEnd::kNext;
}

// Counts the current row up by 137 a frame; the fire key, once the row is
// fully shown, finishes it at once.
void CourseResultScreen::countRow() {
  const int r = rowIndex;
  const uint32_t target = rowTarget(r);
  if (target > values[r]) {
    // Counted in 64 bits so a total near the top of the range cannot wrap.
    values[r] = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{values[r]} + 137u, 0xFFFFFFFFu));
  } else {
    values[r] = target;
    if (r < 5) {
      rowIndex = static_cast<int8_t>(r + 1);
      rowAlpha = 0;
      if (rowIndex < 5) rankPhases[rowIndex] = rankPhases[rowIndex - 1] - 30;
    } else {
      rowAlpha = 255;
      state = kWaiting;
    }
  }
  if (input.cPressed() && rowAlpha >= 255) values[rowIndex] = rowTarget(rowIndex);
  rowAlpha = std::min(rowAlpha + 18, 255);
}

// The rows fade out from the last one up.
void CourseResultScreen::hideRows() {
  if (rowAlpha > 0) {
    rowAlpha -= 30;
  } else if (rowIndex > 0) {
    rowIndex = static_cast<int8_t>(rowIndex - 1);
    rowAlpha = 255;
  }
  if (rowIndex == 0 && rowAlpha <= 0) state = kShowingItems;
}

void CourseResultScreen::showItems() {
  for (int k = 0; k < itemCount; ++k) {
    if (itemAlphas[k] < 255) itemAlphas[k] += 30;
  }
  if (itemAlphas[itemCount - 1] >= 255) state = kItemsShown;
}

void CourseResultScreen::fadeOut() {
  musicLevel -= musicFadeStep;
  SetMusicVolume(std::max(musicLevel, 0));
  brightness -= 8;
  if (brightness < -10) done = true;
}

void CourseResultScreen::drawHeading() {
  SetDrawBrightness(brightness, brightness, brightness);
  drawMenuTop(backdrop, images.ornament);
  DrawGraphAt(225, 25, images.headings[4], 1);
}

// The stage rows up to the current one (it fades in), then the total row.
void CourseResultScreen::drawRows() {
  for (int j = 0; j <= rowIndex && j <= 5; ++j) {
    if (j == rowIndex) {
      SetBlendMode(1, clampWeight(rowAlpha));
    } else {
      SetBlendMode(0, 0);
    }
    if (j < 5) {
      const int y = 100 + 45 * j;
      DrawGraphAt(131, y, images.rowPlate, 0);
      drawRankIcon(460, y + 10, images.ranks[std::min<int>(stageRanks[j], 5)], &rankPhases[j]);
      DrawGraphAt(165, y - 1, images.bossNames[j], 0);
      drawNumber(values[j], 1, 420, y, 12);
    } else {
      DrawGraphAt(150, 360, images.totalLabel, 0);
      const int w = state == kCountingRows ? rowAlpha * 180 / 255 : 180;
      DrawLineSegment(320 - w, 390, 320 + w, 390, ScreenColorFromRgb(255, 255, 255));
      if (newBest && values[5] == courseTotal) DrawGraphAt(380, 350, images.newBestMark, 0);
      drawNumber(values[5], 1, 470, 367, 12);
    }
  }
  SetBlendMode(0, 0);
}

// The items earned swing in from the left one after another.
void CourseResultScreen::drawItems() {
  for (int k = 0; k < itemCount; ++k) {
    const int a = itemAlphas[k];
    const int y = 100 + 35 * k;
    const int x = static_cast<int>(100.0 * std::sin(a * kPi / 459.0)) - 12;
    const int id = items[k];
    SetBlendMode(1, clampWeight(a));
    DrawGraphAt(x, y, images.itemPlates[itemPlateCell(id)], 0);
    DrawGraphAt(x + 45, y + 2, images.itemTexts[id - 1], 0);
  }
  SetBlendMode(0, 0);
}

}  // namespace

void courseResultScene() {
  CourseResultScreen screen;
  runSceneFrames(screen);
}
