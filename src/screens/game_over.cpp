// Game over screen. Paced by PresentBackBuffer alone (no frame limiter).
#include "screens/game_over.h"

#include "platform/platform.h"
#include "shell/archive.h"
#include "shell/shell.h"

void gameOverScene() {
  DeleteAllSounds();

  int32_t brightness = 0;
  int32_t flash = 255;
  double pictureAlpha = 255.0;
  bool pictureAlphaRising = false;
  // Input held from the stage (the fire key above all) must be let go first.
  bool waitRelease = true;
  bool leaving = false;
  bool done = false;
  int32_t musicLevel = static_cast<int32_t>(bgmVolume * 255u / 10000u);
  const int32_t musicFadeStep = musicLevel / 155;

  int picture = 0;
  packArchive.reopen();
  packArchive.loadGraph("GAMEOVER.bmp", &picture);
  packArchive.closeFile();
  PlayMusicFile(musicFileNames[3], 3);
  SetMusicVolume(musicLevel);

  while (ProcessWindowMessages() == 0) {
    // Esc ends the game, not just this screen, however briefly it is held.
    if (IsKeyDown(Key::Esc)) quitRequested = 1;
    if (IsKeyDown(Key::Esc) || done || quitRequested != 0) break;
    ClearScreen();
    if (CheckAnyInput() == 0) waitRelease = false;

    // The choice is made in one frame; afterwards brightness is below 255.
    if (isInputDown(Key::C) && !waitRelease && brightness >= 255) {
      leaving = true;
      currentScene = 0;
      if (isInputDown(Key::Right)) {
        // A continue: the course's totals start again; the ranks stay.
        for (uint32_t& total : stageTotals) total = 0;
        currentScene = 2;
      }
    }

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

    PresentBackBuffer();
  }
  StopMusicPlayback();
}
