// The title screen: title picture over the menu backdrop and the particle
// tunnel, and the main menu (start, records, versus, options, exit). Two hidden
// chords open the extra stage and pick a later start stage.
#include <cstdint>

#include "platform/platform.h"
#include "screens/menu_widgets.h"
#include "shell/pack_images.h"
#include "shell/scene.h"
#include "shell/shell.h"

namespace {

// The versus item opens once stage 5 has been cleared at the top difficulty or
// the extra stage with a high grade (bits 27 to 31 of the low grade word).
bool versusUnlocked() { return bestGradesLow >= 134217728u; }

class TitleScreen : public Scene {
 public:
  TitleScreen();
  ~TitleScreen();
  FrameEnd frame();

 private:
  void fade();
  void drawPicture();
  void drawItems();
  void takeInput();
  void move(int8_t to);
  void choose(int8_t action);

  int8_t titleCursor = 0;
  int8_t titleAction = 0;  // 0 none yet; 1..5 = item 0..4 chosen
  bool menuReady = false;
  bool titleDone = false;  // the frame that sets it is still presented
  uint8_t startStageCounter = 0;
  int32_t fadeLevel = 0;
  int64_t titleMusicLevel = bgmVolume;
  const int64_t titleMusicStep = bgmVolume / 1000u;
  double glowWeight = 200.0;
  bool glowFalling = false;
  bool versusOpen = false;

  MenuInput input;
  MenuBackdrop menuBackdrop;
  TunnelBackdrop tunnelBackdrop;

  GraphHandle titleImage = 0, glowImage = 0, highlightImage = 0, copyrightImage = 0,
              wingImage = 0, subtitleImage = 0;
  GraphHandle labelImages[5] = {};
  SoundHandle sounds[3] = {};  // cursor move, decide, cancel
};

TitleScreen::TitleScreen() : Scene(SceneRelease::kImagesAndSounds) {
  loadPackImages({
      {"TITLE.bmp", &titleImage},
      {"TITLE_RIGHT.bmp", &glowImage},
      {"TITLEMENU_BAR.bmp", &highlightImage},
      {"COPYRIGHT.bmp", &copyrightImage},
      {"TWING.bmp", &wingImage},
      {"SUBTITLE.bmp", &subtitleImage},
      {"TITLE_BAR.bmp", labelImages, 5, 1, 5, 120, 40},
  });
  menuBackdrop.load();
  tunnelBackdrop.load();
  loadSoundList(1, 3, sounds);

  // Music still playing (back from records, versus or options) goes on.
  playMusicEntryUnlessPlaying(0);
  versusOpen = versusUnlocked();
}

// Start and exit (and Esc, a closed window or a quit) end the title music;
// records, versus and options keep it playing.
TitleScreen::~TitleScreen() {
  if (currentScene == SceneNumber::ShipSettings || currentScene == SceneNumber::Title)
    StopMusicPlayback();
}

FrameEnd TitleScreen::frame() {
  ClearScreen();
  input.update();
  fade();
  drawPicture();
  // Every test of the frame acts on the item under the cursor at this point.
  if (menuReady && fadeLevel == 255) takeInput();
  SetDrawBrightness(255, 255, 255);
  return titleDone ? FrameEnd::kLast : FrameEnd::kNext;
}

// Fade in, or fade out after a choice (start and exit take the music down too).
void TitleScreen::fade() {
  if (titleAction == 0 && fadeLevel < 255) fadeLevel += 8;
  if (titleAction == 1 || titleAction == 5) {
    titleMusicLevel -= 8 * titleMusicStep;
    SetMusicVolume(libraryMusicVolume(titleMusicLevel));
    fadeLevel -= 8;
  }
  if (titleAction >= 2 && titleAction <= 4) fadeLevel -= 8;
  if (fadeLevel >= 255) {
    fadeLevel = 255;
    menuReady = true;
  } else if (fadeLevel <= -4 && titleAction != 0) {
    switch (titleAction) {
      case 1: currentScene = SceneNumber::ShipSettings; break;
      case 2: currentScene = SceneNumber::Records; break;
      case 3: currentScene = SceneNumber::VersusMenu; break;
      case 4: currentScene = SceneNumber::Options; break;
      default:
        quitRequested = 1;
        currentScene = SceneNumber::Title;
        break;
    }
    fadeLevel = 0;
    titleDone = true;
  }
}

void TitleScreen::drawPicture() {
  SetDrawBrightness(fadeLevel, fadeLevel, fadeLevel);
  menuBackdrop.drawFrame(0);

  if (fadeLevel < 0) fadeLevel = 0;
  if (fadeLevel > 255) fadeLevel = 255;
  tunnelBackdrop.drawFrame(fadeLevel);

  glowWeight += glowFalling ? -0.2 : 0.2;
  if (glowWeight >= 255.0) glowFalling = true;
  if (glowWeight < 160.0) glowFalling = false;
  SetBlendMode(1, static_cast<int>(glowWeight));
  DrawGraphAt(0, 0, glowImage, 1);
  SetBlendMode(0, 0);

  DrawGraphAt(340, 80, wingImage, 1);
  DrawGraphAt(161, 50, titleImage, 1);
  DrawGraphAt(180, 180, subtitleImage, 1);
  DrawGraphAt(495, 460, copyrightImage, 1);
  DrawGraphAt(235, 258 + 38 * titleCursor, highlightImage, 1);
  drawItems();
}

void TitleScreen::drawItems() {
  for (int i = 0; i < 5; ++i) {
    if (i == 2 && !versusOpen) continue;
    const bool current = i == titleCursor;
    const int level = current ? fadeLevel : fadeLevel / 2;
    SetDrawBrightness(level, level, level);
    DrawGraphRotated(325, 260 + 38 * i, current ? 1.05 : 1.0, 0.0, labelImages[i], 0, 0);
  }
  SetDrawBrightness(fadeLevel, fadeLevel, fadeLevel);
}

void TitleScreen::move(int8_t to) {
  titleCursor = to;
  PlaySoundHandle(sounds[0], 1, 1);
}

void TitleScreen::choose(int8_t action) {
  titleAction = action;
  menuReady = false;
  PlaySoundHandle(sounds[1], 1, 1);
}

void TitleScreen::takeInput() {
  switch (titleCursor) {
    case 0:
      if (input.downPressed()) move(1);
      if (input.cPressed()) {
        currentStage = startStageCounter % 5 + 1;
        currentDifficulty = difficultySetting;
        // Hidden chord: decide while Z (pressed anew) is held opens the extra stage.
        if (input.zPressed()) {
          currentStage = 6;
          currentDifficulty = 6;
        }
        choose(1);
      }
      break;
    case 1:
      if (input.upPressed()) move(0);
      if (input.downPressed()) move(versusOpen ? 2 : 3);
      if (input.cPressed()) choose(2);
      break;
    case 2:
      if (input.upPressed()) move(1);
      if (input.downPressed()) move(3);
      if (input.cPressed()) choose(3);
      break;
    case 3:
      if (input.upPressed()) move(versusOpen ? 2 : 1);
      if (input.downPressed()) move(4);
      if (input.cPressed()) choose(4);
      // Hidden chord: X pressed anew while Z (pressed anew) is held moves
      // the start stage on by one.
      if (input.xPressed() && input.zPressed()) ++startStageCounter;
      break;
    case 4:
      if (input.upPressed()) move(3);
      if (input.cPressed()) choose(5);
      break;
    default:
      break;
  }
}

}  // namespace

void titleScene() {
  TitleScreen screen;
  runSceneFrames(screen);
}
