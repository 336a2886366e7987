/*
 * Draws one cleared, paced frame; the static limiter keeps its timing across calls.
 */
#include "shell/pending/blank_frame.h"

#include "platform/platform.h"
#include "shell/shell.h"

void pendingSceneFrame() {
  static FrameLimiter limiter;
  ClearScreen();
  limiter.waitFrame();
  PresentBackBuffer();
}
