// Scenes that are not built yet: each shows one black frame, paced like every
// scene's frames, and returns, so the main loop keeps the window alive until
// Esc or a close ends it without keeping a core busy.
#include "platform/platform.h"
#include "shell/shell.h"

namespace {
void blankFrame() {
  static FrameLimiter limiter;
  ClearScreen();
  limiter.waitFrame();
  PresentBackBuffer();
}
}  // namespace

void titleScene() { blankFrame(); }
void stageResultScene() { blankFrame(); }
void gameOverScene() { blankFrame(); }
void logoScene() { blankFrame(); }
void versusMenuScene() { blankFrame(); }
void optionsScene() { blankFrame(); }
void versusBattleScene(bool, bool) { blankFrame(); }
void recordsScene() { blankFrame(); }
void courseResultScene() { blankFrame(); }
void shipSettingsScene() { blankFrame(); }
void keywordScene() { blankFrame(); }
