// Game over screen. Paced by PresentBackBuffer alone (no frame limiter).
#include "screens/game_over.h"

#include "platform/platform.h"
#include "shell/pack_images.h"
#include "shell/scene.h"
#include "shell/shell.h"

namespace {

class GameOverScreen : public Scene {
 public:
  static constexpr bool kPaced = false;

  GameOverScreen();
  ~GameOverScreen();
  FrameEnd frame();
  // Esc ends the game, not just this screen, however briefly it is held.
  bool goesOn() {
    if (IsKeyDown(Key::Esc)) quitRequested = 1;
    return Scene::goesOn();
  }

 private:
  void takeChoice();
  void fade();
  void draw();

  int32_t brightness = 0;
  int32_t flash = 255;
  double pictureAlpha = 255.0;
  bool pictureAlphaRising = false;
  // Input held from the stage (the fire key above all) must be let go first.
  bool waitRelease = true;
  bool leaving = false;
  int32_t musicLevel = libraryMusicVolume(bgmVolume);
  const int32_t musicFadeStep = musicLevel / 155;
  GraphHandle picture = 0;
};

GameOverScreen::GameOverScreen() : Scene(SceneRelease::kSounds) {
  loadPackImages({{"GAMEOVER.bmp", &picture}});
  playMusicEntry(3);
}

GameOverScreen::~GameOverScreen() { StopMusicPlayback(); }

FrameEnd GameOverScreen::frame() {
  ClearScreen();
  if (CheckAnyInput() == 0) waitRelease = false;
  takeChoice();
  fade();
  draw();
  return FrameEnd::kNext;
}

// The choice is made in one frame; afterwards brightness is below 255.
void GameOverScreen::takeChoice() {
  if (!(isInputDown(Key::C) && !waitRelease && brightness >= 255)) return;
  leaving = true;
  currentScene = SceneNumber::Title;
  if (isInputDown(Key::Right)) {
    // A continue: the course's totals start again; the ranks stay.
    for (uint32_t& total : stageTotals) total = 0;
    currentScene = SceneNumber::Stage;
  }
}

void GameOverScreen::fade() {
  if (leaving) {
    if (brightness >= 0) {
      musicLevel -= musicFadeStep;
      SetMusicVolume(musicLevel);
      brightness -= 3;
    }
  } else if (brightness < 255 && flash <= 0) {
    brightness += 2;
  }
  if (brightness < 0) done = true;
}

void GameOverScreen::draw() {
  SetDrawBrightness(brightness, brightness, brightness);
  pictureAlpha += pictureAlphaRising ? 0.2 : -0.2;
  if (pictureAlpha < 200.0) pictureAlphaRising = true;
  if (pictureAlpha > 255.0) pictureAlphaRising = false;
  SetBlendMode(1, static_cast<int>(pictureAlpha));
  DrawGraphAt(53, 148, picture, 0);
  SetBlendMode(0, 0);
  SetDrawBrightness(255, 255, 255);

  if (flash > 0) {
    flash -= 5;
    SetBlendMode(2, flash);
    DrawRectangle(0, 0, 640, 480, ScreenColorFromRgb(255, 255, 255), 1);
    SetBlendMode(0, 0);
  }
}

}  // namespace

void gameOverScene() {
  GameOverScreen screen;
  runSceneFrames(screen);
}
