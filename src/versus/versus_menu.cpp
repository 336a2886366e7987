// The versus menu (who steers each side, which music) and the battle's
// particle tunnel.
#include "versus/versus_menu.h"

#include <cmath>

#include "shell/archive.h"
#include "shell/shell.h"

// ---- particle tunnel ------------------------------------------------------------

void VersusTunnelBackdrop::load() {
  packArchive.reopen();
  packArchive.loadDividedGraphs("VSBACK3.bmp", 4, 4, 1, 7, 171, cellImages);
  packArchive.closeFile();
  for (TunnelParticle& p : particles) p = TunnelParticle{};
}

void VersusTunnelBackdrop::drawFrame(int32_t level) {
  const int light = level & 0xff;

  stepTunnel(particles, [&](const TunnelParticle& p, double scale, int32_t dim) {
    // Near the centre the cells fade out; the library clamps a negative weight to 0.
    SetBlendMode(1, light - dim);
    DrawGraphRotated(static_cast<int>(p.x), static_cast<int>(p.y), scale, p.angle,
                     cellImages[(p.cell - 1) & 3], 0, 0);
    SetBlendMode(0, 0);
  });
}

// ---- the menu -------------------------------------------------------------------

namespace {

enum MenuState : int8_t { kFadingIn = 0, kChoosing = 1, kDecided = 2, kCancelled = 3 };

constexpr int kRowCursorX[4] = {182, 215, 182, 215};
constexpr int kRowCount = 4;

void playBattleMusicPreview() {
  int entry = (versusMusicChoice >= 1 && versusMusicChoice <= 6) ? 3 + versusMusicChoice : 4;
  PlayMusicFile(musicFileNames[entry], 3);
}

}  // namespace

void versusMenuScene() {
  ReleaseAllGraphs();
  DeleteAllSounds();

  int musicVolume = static_cast<int>(static_cast<uint64_t>(bgmVolume) * 255u / 10000u);
  const int fadeStep = musicVolume / 31;
  int8_t row = 0;
  int8_t state = kFadingIn;
  uint8_t previewStarted = 0;
  uint8_t endFlag = 0;
  int level = 0;

  MenuCursor cursor(182, 105);
  MenuBackdrop backdrop;
  FrameLimiter limiter;
  MenuInput input;

  backdrop.load();
  GraphHandle ornamentImage = 0;
  GraphHandle rowImages[5] = {};
  GraphHandle namePlateImages[4] = {};
  packArchive.reopen();
  packArchive.loadGraph("TWINGb.bmp", &ornamentImage);
  packArchive.loadDividedGraphs("VSMODENAME.bmp", 5, 1, 5, 231, 25, rowImages);
  packArchive.loadDividedGraphs("ENAME.bmp", 4, 1, 4, 201, 33, namePlateImages);
  packArchive.closeFile();

  int sounds[3] = {};  // cursor, decide, cancel: lines 1..3 of the sound list
  loadSoundList(1, 3, sounds);
  const SoundHandle cursorSound = sounds[0], decideSound = sounds[1],
                    cancelSound = sounds[2];

  // The title's music goes on when it is still playing.
  if (!IsMusicPlaying()) PlayMusicFile(musicFileNames[0], 3);
  SetMusicVolume(musicVolume);
  versusMusicChoice = 1;

  int alive = ProcessWindowMessages();
  while (alive == 0) {
    if (IsKeyDown(Key::Esc) || endFlag || quitRequested) break;
    input.update();
    SetDrawBrightness(level, level, level);

    bool readInput = false;
    switch (state) {
      case kFadingIn:
        level += 8;
        if (level > 255) {
          level = 255;
          state = kChoosing;
          readInput = true;
        }
        break;
      case kChoosing:
        level = 255;
        readInput = true;
        break;
      case kDecided:
        level -= 8;
        if (level < -20) {
          currentScene = 9 + row;
          endFlag = 1;
        }
        musicVolume -= fadeStep;
        SetMusicVolume(musicVolume);
        break;
      case kCancelled:
        level -= 8;
        if (level < -20) {
          currentScene = 0;
          endFlag = 1;
        }
        if (previewStarted) {
          musicVolume -= fadeStep;
          SetMusicVolume(musicVolume);
        }
        break;
      default:
        break;
    }

    if (readInput) {
      if (input.cPressed()) {
        PlaySoundHandle(decideSound, 1, 1);
        state = kDecided;
      }
      if (input.xPressed()) {
        PlaySoundHandle(cancelSound, 1, 1);
        state = kCancelled;
      }
      if (input.upPressed() && row > 0) {
        row -= 1;
        PlaySoundHandle(cursorSound, 1, 1);
      }
      if (input.downPressed() && row < kRowCount - 1) {
        row += 1;
        PlaySoundHandle(cursorSound, 1, 1);
      }
      if (input.rightPressed() && versusMusicChoice < 5) versusMusicChoice += 1;
      if (input.leftPressed() && versusMusicChoice > 1) versusMusicChoice -= 1;
      cursor.setTarget(kRowCursorX[row], 105 + 70 * row);
      if (input.zPressed()) {
        previewStarted = 1;
        playBattleMusicPreview();
        SetMusicVolume(musicVolume);
      }
    }

    backdrop.drawFrame(0);
    SetBlendMode(1, 200);
    DrawGraphAt(236, 5, ornamentImage, 0);
    SetBlendMode(0, 0);
    DrawGraphAt(240, 25, namePlateImages[3], 1);
    for (int i = 0; i < kRowCount; ++i) {
      if (i != row) SetDrawBrightness(level / 3, level / 3, level / 3);
      DrawGraphAt(205, 100 + 70 * i, rowImages[i], 0);
      SetDrawBrightness(level, level, level);
    }
    cursor.update();

    limiter.waitFrame();
    PresentBackBuffer();
    alive = ProcessWindowMessages();
  }

  if (previewStarted) StopMusicPlayback();
  cursor.release();
}
