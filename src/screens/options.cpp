#include "screens/options.h"

#include "platform/platform.h"
#include "screens/menu_widgets.h"
#include "shell/pack_images.h"
#include "shell/save_file.h"
#include "shell/scene.h"
#include "shell/shell.h"

namespace {

enum OptionsPhase : int8_t { kFadingIn = 0, kTakingInput = 1, kLeaving = 2 };
enum OptionsRow : int32_t { kMusicRow = 0, kSoundRow = 1, kDifficultyRow = 2 };

// Menu sounds: lines 1 to 3 of the sound list.
enum MenuSound { kMoveSound = 0, kDecideSound = 1, kCancelSound = 2 };

constexpr int kFadeStep = 8;
constexpr int kBlinkStep = 8;
constexpr int kBlinkRiseEnd = 400;  // below this the arrows' weight is the counter
constexpr int kBlinkWrap = 655;     // above this the counter starts again

struct OptionsImages {
  GraphHandle volumeBar = 0;
  GraphHandle rowBar = 0;
  GraphHandle ornament = 0;
  GraphHandle namePlate[2] = {};
  GraphHandle help[3] = {};
  GraphHandle volumeName[3] = {};  // label, left arrow, right arrow
  GraphHandle rowName[3] = {};
  GraphHandle difficultyName[5] = {};
};

void loadOptionsImages(OptionsImages& img) {
  loadPackImages({
      {"VOLUME.bmp", &img.volumeBar},
      {"TITLEMENU_BAR.bmp", &img.rowBar},
      {"TWINGb.bmp", &img.ornament},
      {"ENAME.bmp", img.namePlate, 2, 1, 2, 201, 33},
      {"OPTION_HELP.bmp", img.help, 3, 1, 3, 339, 20},
      {"VOLUMENAME.bmp", img.volumeName, 3, 1, 3, 73, 13},
      {"OPTIONNAME.bmp", img.rowName, 3, 1, 3, 142, 20},
      {"OBATTLE.bmp", img.difficultyName, 5, 1, 5, 83, 20},
  });
}

// Left/Right held moves a volume by one step a frame (both held: no change);
// the result stays on the screen's scale.
uint32_t steppedVolume(uint32_t volume) {
  if (isInputDown(Key::Right)) volume += kOptionVolumeStep;
  if (isInputDown(Key::Left)) volume -= kOptionVolumeStep;
  return clampOptionVolume(volume);
}

// Advances the arrows' blink and sets their blend; true when the counter
// wrapped (one period of 82 frames is over).
bool blinkStep(int32_t& blinkCounter) {
  blinkCounter += kBlinkStep;
  SetBlendMode(1, blinkCounter < kBlinkRiseEnd ? blinkCounter : kBlinkWrap - blinkCounter);
  if (blinkCounter > kBlinkWrap) {
    blinkCounter = 0;
    return true;
  }
  return false;
}

void drawVolumeBar(const OptionsImages& img, int y, uint32_t volume, int labelY) {
  SetBlendMode(1, 50);
  DrawGraphAt(330, y, img.volumeBar, 1);
  SetBlendMode(1, 255);
  DrawGraphPart(330, y, 0, 0, optionVolumeBarWidth(volume), 25, img.volumeBar, 1, 0);
  DrawGraphAt(415, labelY, img.volumeName[0], 1);
}

void drawArrows(const OptionsImages& img, bool left, int leftY, bool right, int rightY) {
  if (left) DrawGraphAt(390, leftY, img.volumeName[1], 1);
  if (right) DrawGraphAt(505, rightY, img.volumeName[2], 1);
}

// Writes the three settings. A save.dat that cannot be opened has shown its
// message; the settings are then kept for the next save that opens it.
void saveOptions() {
  SaveFile file;
  file.open();
  file.writeWord(static_cast<int>(bgmVolume), 4 * SaveWord::BgmVolume);
  file.writeWord(static_cast<int>(seVolume), 4 * SaveWord::SeVolume);
  file.writeWord(difficultySetting, 4 * SaveWord::DifficultySetting);
  file.close();
}

}  // namespace

int32_t optionsMaxDifficulty(uint32_t gradesLow, uint32_t gradesHigh) {
  int32_t max = 3;
  if ((gradesLow >> 27) & 7u) max += 1;   // stage 5, difficulty 3
  if ((gradesHigh >> 12) & 7u) max += 1;  // stage 5, difficulty 4
  return max;
}

uint32_t clampOptionVolume(uint32_t volume) {
  if (volume < kOptionVolumeMin) return kOptionVolumeMin;
  if (volume > kOptionVolumeMax) return kOptionVolumeMax;
  return volume;
}

int32_t optionVolumeBarWidth(uint32_t volume) {
  return (static_cast<int32_t>(volume) - static_cast<int32_t>(kOptionVolumeMin)) / 28;
}

namespace {

// The three rows, each changed with Left and Right while the cursor is on it;
// leaving for the title saves them.
class OptionsScreen : public Scene {
 public:
  OptionsScreen();
  ~OptionsScreen();
  FrameEnd frame();

 private:
  void fade();
  void drawRows();
  void changeRow();
  void takeInput();
  void moveTo(int32_t to);

  MenuCursor cursor{30, 110};
  MenuBackdrop backdrop;
  HelpBar help;
  MenuInput input;
  OptionsImages img;
  SoundHandle sounds[3] = {};

  int32_t maxDifficulty = 3;
  int8_t phase = kFadingIn;
  int32_t row = kMusicRow;
  int32_t fadeLevel = 0;
  uint8_t barAlpha = 0;
  int32_t blinkCounter = 0;
};

OptionsScreen::OptionsScreen() : Scene(SceneRelease::kImagesAndSounds) {
  loadOptionsImages(img);
  backdrop.load();

  // The sounds take seVolume as they load, so it is on the screen's scale
  // first: the menu sounds then play at the volume the bar shows.
  seVolume = clampOptionVolume(seVolume);
  loadSoundList(1, 3, sounds);

  maxDifficulty = optionsMaxDifficulty(bestGradesLow, bestGradesHigh);
  currentDifficulty = difficultySetting;
  if (currentDifficulty < 2) currentDifficulty = 2;
  if (currentDifficulty > maxDifficulty) currentDifficulty = maxDifficulty;
  // bgmVolume is brought onto the scale in the first frame: the cursor starts
  // on the music row.
}

OptionsScreen::~OptionsScreen() { cursor.release(); }

FrameEnd OptionsScreen::frame() {
  ClearScreen();
  input.update();
  fade();
  drawRows();
  // The row under the cursor can be changed in every phase, fades included.
  changeRow();
  SetBlendMode(1, 255);
  help.setMessage(img.help[row]);
  if (phase == kTakingInput) takeInput();
  help.draw(150);
  SetBlendMode(0, 0);
  SetDrawBrightness(255, 255, 255);
  return FrameEnd::kNext;
}

void OptionsScreen::fade() {
  if (phase == kFadingIn) {
    fadeLevel += kFadeStep;
    if (fadeLevel > 255) phase = kTakingInput;
  } else if (phase == kLeaving) {
    fadeLevel -= kFadeStep;
    if (fadeLevel < 0) {
      done = true;
      currentScene = SceneNumber::Title;
      difficultySetting = currentDifficulty;
      saveOptions();
    }
  }
}

void OptionsScreen::drawRows() {
  SetDrawBrightness(fadeLevel, fadeLevel, fadeLevel);
  drawMenuTop(backdrop, img.ornament);
  SetBlendMode(0, 255);
  DrawGraphAt(260, 23, img.namePlate[1], 0);

  if (barAlpha < 250) barAlpha = static_cast<uint8_t>(barAlpha + (255 - barAlpha) / 5);
  SetBlendMode(1, barAlpha);
  DrawGraphAt(82 - barAlpha / 5, 120 + 90 * row, img.rowBar, 0);
  SetBlendMode(0, 0);

  static constexpr int kCursorX[3] = {27, 38, 44};
  cursor.setTarget(kCursorX[row], 122 + 90 * row);
  for (int i = 0; i < 3; ++i) DrawGraphAt(50, 115 + 90 * i, img.rowName[i], 1);
  cursor.update();

  drawVolumeBar(img, 105, bgmVolume, 135);
  drawVolumeBar(img, 195, seVolume, 225);
  DrawGraphAt(410, 292, img.difficultyName[currentDifficulty - 2], 0);
}

void OptionsScreen::changeRow() {
  switch (row) {
    case kMusicRow:
      bgmVolume = steppedVolume(bgmVolume);
      SetMusicVolume(libraryMusicVolume(bgmVolume));
      blinkStep(blinkCounter);
      drawArrows(img, bgmVolume > kOptionVolumeMin, 137, bgmVolume < kOptionVolumeMax, 138);
      break;
    case kSoundRow:
      seVolume = steppedVolume(seVolume);
      for (SoundHandle s : sounds) SetSoundHandleVolume(static_cast<int>(seVolume), s);
      // The decide sound is the sample of the new volume, once a blink period.
      if (blinkStep(blinkCounter)) PlaySoundHandle(sounds[kDecideSound], 1, 1);
      drawArrows(img, seVolume > kOptionVolumeMin, 226, seVolume < kOptionVolumeMax, 227);
      break;
    default:
      if (input.rightPressed() && currentDifficulty < maxDifficulty) ++currentDifficulty;
      if (input.leftPressed() && currentDifficulty > 2) --currentDifficulty;
      blinkStep(blinkCounter);
      drawArrows(img, currentDifficulty > 2, 295, currentDifficulty < maxDifficulty, 296);
      break;
  }
}

void OptionsScreen::moveTo(int32_t to) {
  blinkCounter = 0;
  row = to;
  barAlpha = 0;
  PlaySoundHandle(sounds[kMoveSound], 1, 1);
}

void OptionsScreen::takeInput() {
  if (input.upPressed() && row > kMusicRow) moveTo(row - 1);
  if (input.downPressed() && row < kDifficultyRow) moveTo(row + 1);
  if (input.xPressed()) {
    blinkCounter = 0;
    phase = kLeaving;
    PlaySoundHandle(sounds[kCancelSound], 1, 1);
  }
}

}  // namespace

void optionsScene() {
  OptionsScreen screen;
  runSceneFrames(screen);
}
