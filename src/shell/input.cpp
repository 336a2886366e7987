// Key-or-pad input and frame pacing.
#include "platform/platform.h"
#include "shell/shell.h"

namespace {

// Index into padButtonMasks of the pad-1 button that stands in for a key, or -1.
int maskIndexForKey(int key, int c, int x, int z, int v) {
  if (key == z) return 2;
  if (key == x) return 1;
  if (key == c) return 0;
  if (key == v) return 3;
  switch (key) {
    case Key::Up: return 4;
    case Key::Down: return 5;
    case Key::Right: return 6;
    case Key::Left: return 7;
    default: return -1;
  }
}

int testKey(int key, int maskIndex) {
  if (padCount > 0) {
    int state = GetPadState(1);
    int mask = maskIndex >= 0 ? padButtonMasks[maskIndex] : 0;
    if (state & mask) return 1;
  }
  return IsKeyDown(key);
}

}  // namespace

int isInputDown(int key) {
  return testKey(key, maskIndexForKey(key, Key::C, Key::X, Key::Z, Key::V));
}

int isVersusP1InputDown(int key) {
  return testKey(key, maskIndexForKey(key, Key::Comma, Key::M, Key::N, Key::Period));
}

int isControlDown(int pad, int mask, int key) {
  if (padCount > 0 && (GetPadState(pad) & mask) != 0) return 1;
  return IsKeyDown(key) == 1 ? 1 : 0;
}

void FrameLimiter::waitFrame() {
  // Frames go through once 1000 / interval falls below 63, that is once 16 ms
  // or more have passed on the whole-millisecond clock.
  constexpr int kRateLimit = 63;
  constexpr double kFrameMs = 16.0;
  constexpr double kBusyMs = 2.0;
  if (ProcessWindowMessages() == 0) {
    for (;;) {
      if (IsKeyDown(Key::Esc)) break;
      double now = GetMilliseconds(0);
      double interval = now - lastFrameTime;
      if (interval != 0.0) {
        double exact = 1000.0 / interval;
        int rate = exact >= 2147483647.0 ? 2147483647 : int(exact);
        measuredRate = rate;
        if (rate < kRateLimit) break;  // a clock that went backwards also lets it through
      }
      // Sleep away all but the last 2 ms so the game does not keep a core busy;
      // the tail polls with naps far shorter than the clock's millisecond, so
      // the frame still goes through at the same clock reading.
      double remaining = lastFrameTime + kFrameMs - now;
      if (remaining > kBusyMs) {
        SleepMilliseconds(int(remaining - kBusyMs));
      } else {
        SleepMicroseconds(200);
      }
      if (ProcessWindowMessages() != 0) break;
    }
  }
  lastFrameTime = GetMilliseconds(0);
}
