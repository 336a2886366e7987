// Stage result: works out the bonuses and rank of the stage just cleared,
// settles records and grades and saves them before the first frame, then counts
// the nine rows up over the darkened last frame of the stage.
#include "screens/stage_result.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "screens/menu_widgets.h"
#include "shell/pack_images.h"
#include "shell/save_file.h"
#include "shell/scene.h"
#include "shell/shell.h"
#include "shell/trunc_int.h"
#include "stage/hud.h"
#include "stage/stage_state.h"

namespace {

// Clamps a 64-bit figure into int32 (no real stage gets near the limits, but a
// wild counter must not wrap into a huge bonus).
int32_t clampInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int32_t roundDownTo10(int64_t v) { return clampInt32(v / 10 * 10); }

// Where the 3-bit grade of stage s (1..5) at difficulty l (2..5) lives.
bool gradeField(int32_t stage, int32_t difficulty, uint32_t** word, int* shift) {
  if (stage < 1 || stage > 5 || difficulty < 2 || difficulty > 5) return false;
  *word = difficulty <= 3 ? &bestGradesLow : &bestGradesHigh;
  *shift = (difficulty == 2 || difficulty == 4) ? 3 * stage - 3 : 3 * stage + 12;
  return true;
}

constexpr uint32_t kExtraMask = 3u << 30;

}  // namespace

uint8_t stageRankFor(uint32_t total, int32_t difficulty) {
  const int32_t target = 5000 * (difficulty + 7);
  if (static_cast<int64_t>(total) > target) return 0;
  const double t = total;
  if (t > 0.8 * target) return 1;
  if (t > 0.6 * target) return 2;
  if (t > 0.4 * target) return 3;
  if (t > 0.2 * target) return 4;
  return 5;
}

uint32_t storedGrade(int32_t stage, int32_t difficulty) {
  if (difficulty == 6) return 4 * (bestGradesLow >> 30) + (bestGradesHigh >> 30);
  uint32_t* word = nullptr;
  int shift = 0;
  if (!gradeField(stage, difficulty, &word, &shift)) return 0;
  return (*word >> shift) & 7u;
}

void raiseGrade(int32_t stage, int32_t difficulty, uint32_t g) {
  if (g > 6 || g <= storedGrade(stage, difficulty)) return;
  if (difficulty == 6) {
    bestGradesLow = (bestGradesLow & ~kExtraMask) | ((g / 4) << 30);
    bestGradesHigh = (bestGradesHigh & ~kExtraMask) | ((g % 4) << 30);
    return;
  }
  uint32_t* word = nullptr;
  int shift = 0;
  if (!gradeField(stage, difficulty, &word, &shift)) return;
  *word = (*word & ~(7u << shift)) | (g << shift);
}

StageResultFigures settleStageResult() {
  StageResultFigures f;
  const int64_t l = currentDifficulty;
  const int64_t s = currentStage;

  // Hit rate in unsigned 32-bit arithmetic. A miss count above the shots
  // wraps around to an arbitrary rate, as a rule far above 100; the bonus
  // below only pays for 70 to 100 and the records step caps the best at 100.
  uint32_t hitRate = 0;
  if (shotsFired != 0) {
    const uint32_t fired = static_cast<uint32_t>(shotsFired);
    hitRate = (fired - static_cast<uint32_t>(missedShots)) * 100u / fired;
  }
  stageHitRate = hitRate;
  f.hitRate = hitRate;
  if (playerMaxHp - playerHp == 0.0) noDamageAchieved = 1;
  if (guardUses == 0) noGuardAchieved = 1;
  if (hitRate > 80) sharpshooterAchieved = 1;

  // Life: kept from exactly half the hit points up.
  if (playerMaxHp > 0.0 && !(playerHp < playerMaxHp * 0.5)) {
    int64_t life = truncInt(static_cast<double>(l) / playerMaxHp * playerHp * 1000.0);
    if (playerHp == playerMaxHp) life += 2000 * l;
    f.lifeBonus = clampInt32(life);
  }
  const int64_t timeLimit = 10 * s + 20 * l + 10;
  if (clearTimeSeconds <= timeLimit) {
    f.timeBonus = roundDownTo10(20 * l * (10 * s + 20 * l + 40 - int64_t{clearTimeSeconds}));
  }
  if (resultMaxCombo >= 30) {
    int64_t combo = 20 * l * (resultMaxCombo / 10);
    if (resultMaxCombo > 20 * l + 80) combo += 1000 * l;
    f.comboBonus = roundDownTo10(combo);
  }
  if (comboBonusCount >= 20) {
    int64_t count = 16 * l * comboBonusCount;
    if (comboBonusCount > 30 * l + 50) count += 1000 * l;
    f.bonusCountBonus = roundDownTo10(count);
  }
  if (hitRate >= 70 && hitRate <= 100) {
    int64_t rate = 4 * l * l * hitRate;
    if (hitRate == 100) rate += 1000 * l;
    f.hitRateBonus = roundDownTo10(std::min<int64_t>(rate, 20400));
  }
  if (guardUses <= 5 * l * l + 5) {
    int64_t guard = 10 * l * l * (5 * l * l + 15 - guardUses);
    if (guardUses == 0) guard += 1000 * l;
    f.guardBonus = roundDownTo10(guard);
  }

  f.total = score + static_cast<uint32_t>(f.lifeBonus) + static_cast<uint32_t>(f.timeBonus) +
            static_cast<uint32_t>(f.comboBonus) + static_cast<uint32_t>(f.bonusCountBonus) +
            static_cast<uint32_t>(f.hitRateBonus) + static_cast<uint32_t>(f.guardBonus);
  f.rank = stageRankFor(f.total, currentDifficulty);
  // The course keeps five stages; the extra stage is played alone and has no slot.
  if (s >= 1 && s <= 5) {
    stageTotals[s - 1] = f.total;
    stageRanks[s - 1] = f.rank;
  }

  courseMaxCombo = std::max(courseMaxCombo, resultMaxCombo);
  bestMaxCombo = std::max(bestMaxCombo, resultMaxCombo);
  bestBonus = std::max(bestBonus, resultBestBonus);
  if (hitRate > bestHitRate) {
    if (hitRate > 100) {
      hitRate = 100;
      stageHitRate = 100;
    }
    bestHitRate = hitRate;
  }
  bestScore = std::max(bestScore, score);
  bestStageTotal = std::max(bestStageTotal, f.total);

  raiseGrade(currentStage, currentDifficulty, 6u - f.rank);
  return f;
}

namespace {

// A save.dat that cannot be opened has shown its message; the records are
// then kept for the next save that opens it.
void saveRecords() {
  SaveFile file;
  file.open();
  file.writeWord(static_cast<int>(bestMaxCombo), 4 * SaveWord::BestMaxCombo);
  file.writeWord(static_cast<int>(bestBonus), 4 * SaveWord::BestBonus);
  file.writeWord(static_cast<int>(bestHitRate), 4 * SaveWord::BestHitRate);
  file.writeWord(static_cast<int>(bestScore), 4 * SaveWord::BestScore);
  file.writeWord(static_cast<int>(bestStageTotal), 4 * SaveWord::BestStageTotal);
  file.writeWord(static_cast<int>(bestGradesLow), 4 * SaveWord::BestGradesLow);
  file.writeWord(static_cast<int>(bestGradesHigh), 4 * SaveWord::BestGradesHigh);
  file.writeWords(pluginLevels, 11, 4 * SaveWord::PluginLevels);
  file.writeWords(pluginUseCounts, 11, 4 * SaveWord::PluginUseCounts);
  file.close();
}

struct ResultRow {
  bool started = false;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t alpha = 0;
};

struct ResultImages {
  GraphHandle bar = 0, barLong = 0, strip = 0, plate = 0, heading = 0, bonus = 0;
  GraphHandle names[15] = {};
  GraphHandle ranks[6] = {};
};

constexpr int kTotalRow = 8;
constexpr int kTotalRowStartX = -493;
// Small label beside the value of each row.
constexpr int kSmallLabel[8] = {9, 12, 11, 10, 9, 13, 10, 9};

void loadImages(ResultImages* im) {
  loadPackImages({
      {"RESULTBAR.bmp", &im->bar},
      {"RESULTBARL.bmp", &im->barLong},
      {"RESULTBAR2.bmp", &im->strip},
      {"RESCOREBACK.bmp", &im->plate},
      {"TWINGb.bmp", &im->heading},
      {"BONUS.bmp", &im->bonus},
      {"SCOREFONT2.bmp", scoreDigitImages, 10, 10, 1, 15, 17},
      {"RESULTNAME.bmp", im->names, 15, 1, 15, 195, 30},
      {"RANK.bmp", im->ranks, 6, 6, 1, 40, 40},
  });
}

// Moves a row one frame in states 1 to 4 and draws it.
void slideInAndDraw(int i, ResultRow& row, int state, const ResultImages& im) {
  if (i == kTotalRow && state == 1) {
    row.x += 2;
  } else {
    row.x += i == kTotalRow ? 15 : 8;
    row.width += 20;
    row.alpha += 6;
  }
  row.x = std::min(row.x, 0);
  row.width = std::min(row.width, 640);
  row.alpha = std::min(row.alpha, 255);
  if (i < kTotalRow) {
    DrawGraphAt(row.x, row.y, im.bar, 1);
    DrawGraphPart(0, row.y + 2, 0, 0, row.width, 30, im.strip, 1, 0);
    SetBlendMode(1, row.alpha);
    DrawGraphAt(25, row.y + 2, im.names[i], 1);
    SetBlendMode(0, 0);
  } else if (state != 1) {
    DrawGraphAt(row.x, row.y + 20, im.barLong, 1);
    SetBlendMode(1, row.alpha);
    DrawGraphAt(45, row.y + 17, im.names[14], 1);
    SetBlendMode(0, 0);
  }
}

// Draws a row as it stands, then moves it out once its turn has come.
void drawAndSlideOut(int i, ResultRow& row, int* slideOutCounter, const ResultImages& im) {
  if (i < kTotalRow) {
    DrawGraphAt(row.x, row.y, im.bar, 1);
    // The strip is wiped from the left.
    DrawGraphPart(row.width, row.y + 2, row.width, 0, 640, 30, im.strip, 1, 0);
    SetBlendMode(1, row.alpha);
    DrawGraphAt(25, row.y + 2, im.names[i], 1);
  } else {
    DrawGraphAt(row.x, row.y + 20, im.barLong, 1);
    SetBlendMode(1, row.alpha);
    DrawGraphAt(45, row.y + 17, im.names[14], 1);
  }
  SetBlendMode(0, 0);
  *slideOutCounter += 1;
  if (i < *slideOutCounter / 20) {
    row.x -= i == kTotalRow ? 9 : 8;
    row.width += 20;
    row.alpha = std::max(row.alpha - 8, 0);
    row.x = std::min(row.x, 0);
  }
}

// States of the screen.
constexpr int kCountingUp = 1, kCountingTotal = 2, kRevealingRank = 3, kRankShown = 4,
              kSlidingOut = 5;

// Everything is settled and saved before the first frame; the nine rows then
// slide in and count up over the darkened last frame of the stage.
class StageResultScreen : public Scene {
 public:
  StageResultScreen();
  ~StageResultScreen();
  FrameEnd frame();

 private:
  // Where a value is set when it passes or is cut short: row 0 shows whole points.
  double settledValue(int i) const { return i == 0 ? hpLostShown : targets[i]; }
  void drawBackground();
  void startNextRow();
  void moveAndDrawRows();
  void countUp();
  void takeFireKey();
  void drawValues();
  void countTotal();
  void drawRank();
  void leaveOnceOut();

  int state = kCountingUp;
  ResultRow rows[9];
  double values[9] = {};  // rows 0..7, then the total
  int32_t rowDelay = 0;
  int32_t slideOutCounter = 0;
  int8_t rankAnim = 90;
  int32_t glowPulse = 0;
  bool glowRising = true;
  uint8_t backgroundBrightness = 255;
  int32_t musicLevel = libraryMusicVolume(bgmVolume);
  // The options screen never sets a volume whose step rounds to 0; should one
  // appear, the fade still ends.
  const int32_t musicFadeStep = std::max(musicLevel / 31, 1);
  MenuInput input;
  ResultImages im;

  StageResultFigures figures;
  double hpLost = 0.0;
  double hpLostShown = 0.0;
  double targets[8] = {};
  int32_t rowBonus[8] = {};
};

StageResultScreen::StageResultScreen() : Scene(SceneRelease::kSounds) {
  loadImages(&im);
  figures = settleStageResult();
  saveRecords();

  hpLost = playerMaxHp - playerHp;
  hpLostShown = std::trunc(hpLost);
  const double rowTargets[8] = {hpLost,
                                static_cast<double>(clearTimeSeconds),
                                static_cast<double>(resultMaxCombo),
                                static_cast<double>(comboBonusCount),
                                static_cast<double>(resultBestBonus),
                                static_cast<double>(stageHitRate),
                                static_cast<double>(guardUses),
                                static_cast<double>(score)};
  const int32_t bonuses[8] = {figures.lifeBonus,  figures.timeBonus,    figures.comboBonus,
                              figures.bonusCountBonus, 0,             figures.hitRateBonus,
                              figures.guardBonus, 0};
  for (int i = 0; i < 8; ++i) {
    targets[i] = rowTargets[i];
    rowBonus[i] = bonuses[i];
  }
  playMusicEntry(2);
}

// The course result plays on with this music; every other way out stops it.
StageResultScreen::~StageResultScreen() {
  if (!(done && currentScene == SceneNumber::CourseResult)) StopMusicPlayback();
}

FrameEnd StageResultScreen::frame() {
  ClearScreen();
  input.update();
  drawBackground();
  startNextRow();
  moveAndDrawRows();
  rowDelay -= 1;
  if (state == kCountingUp) countUp();
  takeFireKey();
  drawValues();
  if (state != kCountingUp) {
    countTotal();
    drawRank();
  }
  leaveOnceOut();
  return FrameEnd::kNext;
}

// The last frame of the stage, darkening to 99, and the heading.
void StageResultScreen::drawBackground() {
  if (backgroundBrightness > 100) backgroundBrightness -= 4;
  SetDrawBrightness(backgroundBrightness, backgroundBrightness, backgroundBrightness);
  DrawGraphAt(0, 0, resultBackgroundImage, 0);
  SetDrawBrightness(255, 255, 255);

  SetBlendMode(1, rows[0].alpha - 50);
  DrawGraphAt(236, 5, im.heading, 0);
  SetBlendMode(1, rows[0].alpha);
  DrawGraphAt(264, 25, im.names[8], 1);
  SetBlendMode(0, 0);
}

// At most one row starts per frame, ten frames apart.
void StageResultScreen::startNextRow() {
  for (int i = 0; i < 9; ++i) {
    if (rows[i].started) continue;
    if (rowDelay <= 0) {
      rows[i].started = true;
      rows[i].x = i == kTotalRow ? kTotalRowStartX : -254;
      rows[i].y = i == kTotalRow ? 400 : 78 + 40 * i;
      rows[i].width = 0;
      rowDelay = 10;
    }
    break;
  }
}

void StageResultScreen::moveAndDrawRows() {
  for (int i = 0; i < 9; ++i) {
    if (!rows[i].started) continue;
    if (state == kSlidingOut) {
      drawAndSlideOut(i, rows[i], &slideOutCounter, im);
    } else {
      slideInAndDraw(i, rows[i], state, im);
    }
  }
}

void StageResultScreen::countUp() {
  const double hpStep = hpLost > 1000.0 ? hpLost * 0.001 : 1.0;
  const double timeStep = targets[1] > 1000.0 ? targets[1] * 0.001 : 1.0;
  const double comboStep = targets[2] > 1000.0 ? targets[2] * 0.001 : 1.0;
  const double bestBonusStep = resultBestBonus > 1000 ? resultBestBonus / 1000 : 1.0;
  const double scoreStep = score > 1000 ? score / 1000 : 1.0;
  const double steps[8] = {hpStep, timeStep, comboStep, 1.0, bestBonusStep, 1.0, 1.0, scoreStep};
  for (int i = 0; i < 8; ++i) {
    const bool stepsOnlyWhileBelow = i == 3 || i == 5 || i == 6;
    if (stepsOnlyWhileBelow) {
      if (values[i] < targets[i]) values[i] += 1.0;
    } else {
      if (values[i] < targets[i]) values[i] += steps[i];
      if (values[i] > targets[i]) values[i] = settledValue(i);
    }
  }
  if (values[7] == targets[7]) {
    state = kCountingTotal;
    for (int i = 0; i < 7; ++i) {
      if (values[i] < settledValue(i)) values[i] = settledValue(i);
    }
  }
}

// Fire key: a press that comes too early is spent on nothing.
void StageResultScreen::takeFireKey() {
  if (!input.cPressed()) return;
  if (state == kCountingUp && rows[7].started && rows[7].x == 0) {
    for (int i = 0; i < 8; ++i) values[i] = settledValue(i);
  } else if (state == kCountingTotal && rows[kTotalRow].started && rows[kTotalRow].x == 0) {
    values[8] = figures.total;
  } else if (state == kRankShown) {
    for (ResultRow& row : rows) row.width = 0;
    state = kSlidingOut;
  }
}

// Values and bonus marks of rows 0..7.
void StageResultScreen::drawValues() {
  glowPulse += glowRising ? 2 : -2;
  if (glowRising && glowPulse >= 120) glowRising = false;
  if (!glowRising && glowPulse <= -80) glowRising = true;
  for (int i = 0; i < 8; ++i) {
    const int y = 78 + 40 * i;
    const int alpha = rows[i].alpha;
    SetBlendMode(1, alpha);
    DrawGraphAt(300, y + 15, im.plate, 1);
    DrawGraphAt(330, y - 1, im.names[kSmallLabel[i]], 1);
    drawNumber(static_cast<int64_t>(values[i]), 1, 310, y + 3, 12);
    if (rowBonus[i] > 0) {
      SetBlendMode(1, alpha);
      DrawGraphAt(520, y - 1, im.bonus, 0);
      drawNumber(rowBonus[i], 1, 500, y + 3, 12);
      if (alpha == 255) {
        SetBlendMode(2, glowPulse / 2);
        DrawGraphAt(520, y - 1, im.bonus, 0);
      }
    }
    SetBlendMode(0, 0);
  }
}

void StageResultScreen::countTotal() {
  values[8] += figures.total > 1000 ? static_cast<double>(figures.total / 1000) : 1.0;
  if (values[8] >= figures.total) {
    values[8] = figures.total;
    if (state == kCountingTotal) state = kRevealingRank;
  }
  SetBlendMode(1, rows[kTotalRow].alpha);
  drawNumber(static_cast<int64_t>(values[8]), 1, 420, 425, 12);
}

// The rank shrinks into place, then a ring swells from it every 90 frames.
void StageResultScreen::drawRank() {
  const GraphHandle rankImage = im.ranks[figures.rank];
  if (state == kRevealingRank) {
    rankAnim -= 3;
    if (rankAnim > 30) {
      SetBlendMode(1, 90 - rankAnim);
      DrawGraphRotated(480, 430, 0.1 + 0.03 * rankAnim, 0.0, rankImage, 1, 0);
    } else {
      SetBlendMode(1, 125);
      DrawGraphRotated(480, 430, 1.0, 0.0, rankImage, 1, 0);
    }
    if (rankAnim < 60) {
      SetBlendMode(1, 60 - rankAnim);
      DrawGraphRotated(480, 430, 1.0 + 0.03 * rankAnim, 0.0, rankImage, 1, 0);
    }
    if (rankAnim <= 0) {
      rankAnim = 0;
      state = kRankShown;
    }
  }
  if (state == kRankShown) {
    rankAnim += 1;
    if (rankAnim >= 90) rankAnim = 0;
    SetBlendMode(1, 90 - rankAnim);
    DrawGraphRotated(480, 430, 1.0 + 0.01 * rankAnim, 0.0, rankImage, 1, 0);
  }
  if (state == kRankShown || state == kSlidingOut) {
    SetBlendMode(1, rows[kTotalRow].alpha);
    DrawGraphAt(460, 410, rankImage, 1);
  }
  SetBlendMode(0, 0);
}

// Leaving once the total row is out of sight.
void StageResultScreen::leaveOnceOut() {
  if (!(state == kSlidingOut && rows[kTotalRow].started &&
        rows[kTotalRow].x <= kTotalRowStartX)) {
    return;
  }
  if (currentStage == 5) {
    currentScene = SceneNumber::CourseResult;  // the course result plays on with this music
    done = true;
    return;
  }
  musicLevel -= musicFadeStep;
  SetMusicVolume(std::max(musicLevel, 0));
  if (musicLevel < 10) {
    if (currentStage >= 1 && currentStage <= 4) {
      currentStage += 1;
      currentScene = SceneNumber::Stage;
    } else {
      currentScene = SceneNumber::Title;  // the extra stage returns to the title
    }
    done = true;
  }
}

}  // namespace

void stageResultScene() {
  StageResultScreen screen;
  runSceneFrames(screen);
}
