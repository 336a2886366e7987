// Scenes that are not built yet: each shows one black frame and returns, so the
// main loop keeps the window alive until Esc or a close ends it.
#include "platform/platform.h"
#include "shell/shell.h"

namespace {
void blankFrame() {
  ClearScreen();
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
