// The ship settings screen: three choice lists on a turning ring beside a main
// column, and preview bars of what the chosen ship will carry.
#include "screens/ship_settings.h"

#include <cmath>
#include <cstdlib>

#include "shell/pack_images.h"
#include "shell/trunc_int.h"
#include "stage/hud.h"
#include "stage/stage_state.h"

// The same adds the stage applies with the chosen style and frame.
const ShipChoiceAdds kStyleAdds[3] = {{0, 0, 0, 0}, {50, 5, 0, 0}, {-20, -2, 0, 0}};
// Indexed by frame list entry; e.g. frame 5 with style 0 gives chosenHp (100 + 0 - 50) * 10 = 500
// and chosenAttack 10 + 20 = 30.
const ShipChoiceAdds kFrameAdds[8] = {
    {0, 0, 0, 0},    {0, 0, 3, -3},  {0, 0, -3, 3},   {30, -3, 0, 0},
    {-30, 3, 0, 0},  {-50, -5, 20, -5}, {100, 0, 0, 0}, {50, 5, 5, 5},
};

namespace {

constexpr int kMoveSound = 0, kDecideSound = 1, kCancelSound = 2;
// Cell of "FRAME.bmp" that stands for a locked entry and for no plug-in.
constexpr int kLockedCell = 8;
// Entries in the style, frame and plug-in lists, indexed by settingsMode - 1.
constexpr int kListLength[3] = {3, 8, 4};

// Moves value by step toward target: lowered when above, then raised when below.
int32_t approach(int32_t value, int32_t target, int32_t step) {
  if (value > target) value -= step;
  if (value < target) value += step;
  return value;
}

bool nibbleSet(uint32_t flags, int lowBit) { return ((flags >> lowBit) & 0xFu) != 0; }

}  // namespace

ShipSettingsScreen::ShipSettingsScreen() : Scene(SceneRelease::kNothing) {
  backdrop.load();
  loadPackImages({
      {"TWINGb.bmp", &ornamentImage},
      {"TITLEMENU_BAR.bmp", &barImage},
      {"ENAME.bmp", namePlateImages, 6, 1, 6, 201, 33},
      {"C_NUMBER.bmp", smallDigitImages, 13, 13, 1, 12, 15},
      {"SE_CONTENTS.bmp", contentImages, 5, 1, 5, 95, 25},
      {"STYLE.bmp", styleImages, 3, 1, 3, 172, 25},
      {"FRAME.bmp", frameImages, 9, 1, 9, 237, 25},
      {"PLUGIN.bmp", pluginImages, 4, 1, 4, 194, 25},
      {"SETTING_HELP1.bmp", helpImages, 4, 1, 4, 320, 20},
      {"SETTING_STATE.bmp", stateImages, 4, 1, 4, 87, 15},
  });
  loadSoundList(1, 3, sounds);

  // A new course starts with fresh records and the standard ship.
  courseMaxCombo = 0;
  // Bits 27..29 of the low word and 12..14 of the high word are the stage 5 grades at difficulties
  // 3 and 4, in the layout GradeGrid::fromSaved reads; these flags are only raised here.
  if (((bestGradesLow >> 27) & 7u) != 0) difficulty3ClearedBefore = 1;
  if (((bestGradesHigh >> 12) & 7u) != 0) difficulty4ClearedBefore = 1;
  playerMaxHp = 1000.0;
  playerMaxEnergy = 100.0;
  attackFactor = 1.0f;
  damageTakenFactor = 1.0f;
  shipStyle = 0;
  shipFrame = 0;
  shipPlugin = 0;
  noDamageAchieved = 0;
  noGuardAchieved = 0;
  redZoneAchieved = 0;
  sharpshooterAchieved = 0;
  shipType = 1;

  help.setMessage(helpImages[0]);

  styleAvailable[0] = styleAvailable[1] = true;
  // Style 2 is unlocked by bits 24..27; frame f by the nibble at (7 - f) * 4, so frame 2 by bits
  // 20..23 and frame 7 by bits 0..3.
  styleAvailable[2] = nibbleSet(unlockFlags, 24);
  frameAvailable[0] = frameAvailable[1] = true;
  for (int f = 2; f < 8; ++f) frameAvailable[f] = nibbleSet(unlockFlags, (7 - f) * 4);
  for (int i = 0; i < 4; ++i) pluginAvailable[i] = pluginLevels[i] != 0;

  musicLevel = libraryMusicVolume(bgmVolume);
  // A 31st of the starting level comes off per frame of the leaving fade, so the music reaches
  // zero within 31 frames and is held at 0 after.
  musicFadeStep = static_cast<int32_t>(static_cast<uint32_t>(musicLevel) / 31u);
  playMusicEntry(1);
}

ShipSettingsScreen::~ShipSettingsScreen() {
  StopMusicPlayback();
  cursor.release();
}

// The frame that ends the fade-in already takes input; both leaving phases fade picture and music
// alike, and the phase picks the next scene.
FrameEnd ShipSettingsScreen::frame() {
  bool ended = false;
  if (settingsPhase == kSettingsFadingIn) {
    if (fadeInStep(&fadeLevel)) {
      settingsPhase = kSettingsTakingInput;
      takeInput();
    }
  } else if (settingsPhase == kSettingsTakingInput) {
    takeInput();
  } else {
    musicLevel -= musicFadeStep;
    fadeLevel -= 8;
    SetMusicVolume(musicLevel < 0 ? 0 : musicLevel);
    if (fadeLevel < -10) {
      currentScene = (settingsPhase == kSettingsLeavingForStage) ? SceneNumber::Stage
                                                                  : SceneNumber::Title;
      ended = true;
    }
  }
  draw();
  return ended ? FrameEnd::kLast : FrameEnd::kNext;
}

void ShipSettingsScreen::playSound(int which) { PlaySoundHandle(sounds[which], 1, 1); }

void ShipSettingsScreen::takeInput() {
  input.update();

  if (input.upPressed()) {
    if (settingsMode == kSettingsMainColumn) {
      if (mainCursor > 0) {
        mainCursor -= 1;
        barAlpha = 0;
        playSound(kMoveSound);
        help.setMessage(helpImages[mainCursor]);
      }
    } else if (listCursor > 0) {
      listCursor -= 1;
      playSound(kMoveSound);
    }
  }
  if (input.downPressed()) {
    if (settingsMode == kSettingsMainColumn) {
      if (mainCursor < 3) {
        mainCursor += 1;
        barAlpha = 0;
        playSound(kMoveSound);
        help.setMessage(helpImages[mainCursor]);
      }
    } else if (listCursor < kListLength[settingsMode - 1] - 1) {
      listCursor += 1;
      playSound(kMoveSound);
    }
  }
  // Decide runs before cancel, so with both pressed cancel wins: the start row leaves for the
  // title, and an open list first takes the decided entry, then the screen leaves.
  if (input.cPressed()) decide();
  if (input.xPressed()) cancel();
  // Z clears the plug-in on its row, with its list open or not; no sound.
  if (input.zPressed() && mainCursor == 2) shipPlugin = 0;
  countSecondShipPress();
}

void ShipSettingsScreen::decide() {
  // Plays even when a locked entry is refused.
  playSound(kDecideSound);
  switch (settingsMode) {
    case kSettingsMainColumn:
      // Row 3 is the start row; rows 0..2 open the list numbered one higher, its cursor on the
      // first entry.
      if (mainCursor == 3) {
        settingsPhase = kSettingsLeavingForStage;
      } else {
        settingsMode = static_cast<int8_t>(mainCursor + 1);
        listCursor = 0;
      }
      break;
    case kSettingsStyleList:
      if (!styleAvailable[listCursor]) break;  // locked: refused, the list stays open
      // The adds of the entry decided, even when the cursor reached it this very
      // frame, so the preview always matches the ship.
      styleHpAdd = kStyleAdds[listCursor].hp;
      styleEnergyAdd = kStyleAdds[listCursor].energy;
      shipStyle = listCursor;
      // Example: style 1 with frame 0 gives (100 + 50 + 0) * 10 = 1500 hit points and (10 + 5 + 0)
      // * 10 = 150 energy.
      chosenHp = (100 + styleHpAdd + frameHpAdd) * 10;
      chosenEnergy = (10 + styleEnergyAdd + frameEnergyAdd) * 10;
      settingsMode = kSettingsMainColumn;
      break;
    case kSettingsFrameList:
      if (!frameAvailable[listCursor]) break;
      frameHpAdd = kFrameAdds[listCursor].hp;
      frameEnergyAdd = kFrameAdds[listCursor].energy;
      frameAttackAdd = kFrameAdds[listCursor].attack;
      frameDefenceAdd = kFrameAdds[listCursor].defence;
      chosenHp = (100 + styleHpAdd + frameHpAdd) * 10;
      chosenEnergy = (10 + styleEnergyAdd + frameEnergyAdd) * 10;
      chosenAttack = static_cast<uint8_t>(10 + frameAttackAdd);
      chosenDefence = static_cast<uint8_t>(10 + frameDefenceAdd);
      shipFrame = listCursor;
      // Attack and defence adds are only a preview while the frame list is open; the chosen values
      // now hold them.
      frameAttackAdd = frameDefenceAdd = 0;
      settingsMode = kSettingsMainColumn;
      break;
    case kSettingsPluginList:
      if (!pluginAvailable[listCursor]) break;
      // One above the list entry, so 0 means no plug-in.
      shipPlugin = static_cast<uint8_t>(listCursor + 1);
      settingsMode = kSettingsMainColumn;
      break;
    default:
      break;
  }
}

void ShipSettingsScreen::cancel() {
  playSound(kCancelSound);
  if (settingsMode == kSettingsMainColumn) {
    settingsPhase = kSettingsLeavingForTitle;
    return;
  }
  // The preview goes back to the ship as chosen; the choice is unchanged.
  styleHpAdd = kStyleAdds[shipStyle].hp;
  styleEnergyAdd = kStyleAdds[shipStyle].energy;
  frameHpAdd = kFrameAdds[shipFrame].hp;
  frameEnergyAdd = kFrameAdds[shipFrame].energy;
  // chosenAttack and chosenDefence were not touched while browsing, so only the adds need
  // clearing.
  frameAttackAdd = frameDefenceAdd = 0;
  settingsMode = kSettingsMainColumn;
}

void ShipSettingsScreen::countSecondShipPress() {
  // Counted by press edge; the count survives other input and moves away from
  // and back to the start row, and presses past the third change nothing.
  const bool down = isInputDown(kSecondShipKey) != 0;
  const bool pressed = down && !secondShipLatch;
  secondShipLatch = down;
  // The latch updates on every call, so a button held while moving onto the start row counts only
  // after release and a new press.
  if (!pressed || mainCursor != 3 || settingsPhase != kSettingsTakingInput) return;
  if (secondShipCount < 3) {
    secondShipCount += 1;
    if (secondShipCount == 3) shipType = 0;
  }
}

// Runs each draw: an open list previews the entry under its cursor, or the chosen entry when that
// one is locked; the plug-in list adds nothing.
void ShipSettingsScreen::updatePreviewAdds() {
  if (settingsMode == kSettingsStyleList) {
    const int s = styleAvailable[listCursor] ? listCursor : shipStyle;
    styleHpAdd = kStyleAdds[s].hp;
    styleEnergyAdd = kStyleAdds[s].energy;
  } else if (settingsMode == kSettingsFrameList) {
    const int f = frameAvailable[listCursor] ? listCursor : shipFrame;
    frameHpAdd = kFrameAdds[f].hp;
    frameEnergyAdd = kFrameAdds[f].energy;
    frameAttackAdd = kFrameAdds[f].attack;
    frameDefenceAdd = kFrameAdds[f].defence;
  }
}

void ShipSettingsScreen::draw() {
  if (settingsMode != kSettingsMainColumn) {
    cursor.setTarget(323, 130 + 35 * listCursor);
  } else if (mainCursor < 3) {
    cursor.setTarget(18, 106 + 75 * mainCursor);
  } else {
    cursor.setTarget(27, 378);
  }
  updatePreviewAdds();

  SetDrawBrightness(fadeLevel, fadeLevel, fadeLevel);
  drawMenuTop(backdrop, ornamentImage);
  DrawGraphAt(260, 25, namePlateImages[5], 1);

  // Row highlight: fades in and slides left after every move of the main cursor.
  if (barAlpha < 250) barAlpha = static_cast<uint8_t>(barAlpha + (255 - barAlpha) / 5);
  SetBlendMode(1, barAlpha);
  DrawGraphAt(45 - barAlpha / 5, mainCursor == 3 ? 375 : 106 + 75 * mainCursor, barImage, 0);
  SetBlendMode(0, 0);

  // The ring turns 9 degrees a frame toward 90 per row, so one row step takes 10 frames; at 270,
  // the start row, no list is near enough to show.
  const int32_t ringTarget = 90 * mainCursor;
  if (ringAngle < ringTarget) ringAngle += 9;
  else if (ringAngle > ringTarget) ringAngle -= 9;
  drawLists();
  drawMainColumn();
  drawPreviewBars();

  drawFactor(&shownAttack, chosenAttack, frameAttackAdd, 415);
  drawFactor(&shownDefence, chosenDefence, frameDefenceAdd, 430);

  DrawGraphAt(25, 416, stateImages[0], 1);
  DrawGraphAt(25, 431, stateImages[1], 1);
  DrawGraphAt(482, 416, stateImages[2], 1);
  DrawGraphAt(482, 431, stateImages[3], 1);
  help.draw(150);
  cursor.update();
  SetDrawBrightness(255, 255, 255);
}

void ShipSettingsScreen::drawLists() {
  const GraphHandle* cells[3] = {styleImages, frameImages, pluginImages};
  const bool* available[3] = {styleAvailable, frameAvailable, pluginAvailable};
  for (int k = 0; k < 3; ++k) {
    // Alpha runs from 255 when aligned down to 10 at 49 degrees off; x is 350 at d = 0, about 173
    // at d = 45 and 526 at d = -45, so moving down slides the old list left and brings the new one
    // in from the right.
    const int32_t d = ringAngle - 90 * k;
    if (std::abs(d) > 49) continue;
    SetBlendMode(1, 5 * (51 - std::abs(d)));
    const int32_t x = truncInt(350.0 + 250.0 * std::cos((d + 90) * kPi / 180.0));
    for (int i = 0; i < kListLength[k]; ++i) {
      // In an open list every entry but the cursor's is dimmed to a quarter.
      const int32_t level =
          (settingsMode != kSettingsMainColumn && i != listCursor) ? fadeLevel / 4 : fadeLevel;
      SetDrawBrightness(level, level, level);
      DrawGraphAt(x, 123 + 35 * i, available[k][i] ? cells[k][i] : frameImages[kLockedCell], 1);
    }
    SetDrawBrightness(fadeLevel, fadeLevel, fadeLevel);
    SetBlendMode(0, 0);
  }
}

void ShipSettingsScreen::drawMainColumn() {
  for (int i = 0; i < 3; ++i) {
    // The row under the cursor is at full level, the others at a quarter; each shows its current
    // choice below its title.
    const int32_t level = (i == mainCursor) ? fadeLevel : fadeLevel / 4;
    SetDrawBrightness(level, level, level);
    DrawGraphAt(35, 117 + 75 * i, contentImages[4], 0);
    DrawGraphAt(43, 100 + 75 * i, contentImages[i], 0);
    GraphHandle choice = 0;
    if (i == 0) choice = styleImages[shipStyle];
    else if (i == 1) choice = frameImages[shipFrame];
    else choice = shipPlugin == 0 ? frameImages[kLockedCell] : pluginImages[shipPlugin - 1];
    DrawGraphAt(30, 127 + 75 * i, choice, 1);
    SetDrawBrightness(fadeLevel, fadeLevel, fadeLevel);
  }
  const int32_t level = (mainCursor == 3) ? fadeLevel : fadeLevel / 4;
  SetDrawBrightness(level, level, level);
  DrawGraphAt(43, 370, contentImages[3], 0);
  SetDrawBrightness(fadeLevel, fadeLevel, fadeLevel);
}

void ShipSettingsScreen::drawPreviewBars() {
  const int32_t previewHp = (100 + styleHpAdd + frameHpAdd) * 10;
  const int32_t previewEnergy = (10 + styleEnergyAdd + frameEnergyAdd) * 10;
  advanceShimmer(&shimmerPos);
  shownHp = approach(shownHp, chosenHp, 20);
  shownEnergy = approach(shownEnergy, chosenEnergy, 2);

  // One bar of slanted lines: the part both values share shimmers, the part
  // the preview adds is yellow, the part it takes away red.
  auto drawBar = [this](int32_t shown, int32_t preview, int32_t full, int y, bool hp) {
    // Scaled so the full value is 150 lines. Example: shown 1000 and preview 1500 give a = 150, b
    // = 225, shimmer to 150 and yellow to 225; preview 800 gives b = 120, shimmer to 120 and red
    // from 120 to 150.
    const int32_t a = shown * 150 / full;
    const int32_t b = preview * 150 / full;
    const bool gain = preview > shown;
    const int32_t shimmerEnd = gain ? a : b;
    const int32_t end = gain ? b : a;
    const unsigned int edge = gain ? ScreenColorFromRgb(250, 250, 0) : ScreenColorFromRgb(250, 0, 0);
    drawSlantedLines(0, end, 90, y, 82, y + 8, [&](int32_t i) {
      if (i >= shimmerEnd) return edge;  // end is never below shimmerEnd
      const int32_t g = shimmerLevel(shimmerPos, i);
      return hp ? ScreenColorFromRgb(50, g, 220) : ScreenColorFromRgb(g, 240, 0);
    });
  };
  SetBlendMode(1, 100);
  drawBar(shownHp, previewHp, 1000, 420, true);
  SetBlendMode(0, 0);
  SetBlendMode(1, 100);
  drawBar(shownEnergy, previewEnergy, 100, 435, false);
  SetBlendMode(0, 0);
}

void ShipSettingsScreen::drawFactor(uint8_t* shown, uint8_t chosen, int8_t frameAdd, int y) {
  // Steps 1 a frame toward the chosen factor and is drawn times 10, so 10 reads as 100.
  if (*shown > chosen) *shown -= 1;
  else if (*shown < chosen) *shown += 1;
  drawNumber(*shown * 10, 2, 570, y, 10);
  if (settingsMode != kSettingsFrameList) return;
  // Example: frame 5's attack add 20 against shown 10 gives (10 + 20 - 10) * 10 = 200, drawn after
  // cell 11; a drop uses cell 12.
  const int32_t diff = (10 + frameAdd - *shown) * 10;
  if (diff > 0) {
    DrawGraphAt(590, y, smallDigitImages[11], 0);
    drawNumber(diff, 2, 615, y, 10);
  } else if (diff < 0) {
    DrawGraphAt(590, y, smallDigitImages[12], 0);
    drawNumber(-diff, 2, 615, y, 10);
  }
}

void shipSettingsScene() {
  ShipSettingsScreen screen;
  runSceneFrames(screen);
}
