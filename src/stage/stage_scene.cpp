// The stage scene: one boss fight from its introduction to the destruction of
// the ship or the boss.
#include "platform/platform.h"
#include "shell/shell.h"

void stageScene() {
  ClearScreen();
  PresentBackBuffer();
}
