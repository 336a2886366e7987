// The joystick mapping, on an SDL virtual joystick (no device needed).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/internal.h"

namespace {

TEST(Pads, HatStickAndButtonsMapToThePadBits) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 30, 1);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* j = SDL_JoystickOpen(index);
  ASSERT_NE(j, nullptr);
  struct Case {
    Sint16 x, y;
    Uint8 hat;
    int button;  // -1: none
    int bits;
  } cases[] = {
      {0, 0, SDL_HAT_CENTERED, -1, 0},
      {-16384, 16384, SDL_HAT_CENTERED, -1, 0},  // half way is drift, not a press
      {-16385, 16385, SDL_HAT_CENTERED, -1, 2 | 1},
      {32767, -32768, SDL_HAT_CENTERED, -1, 4 | 8},
      {0, 0, SDL_HAT_LEFTDOWN, -1, 2 | 1},
      {0, 0, SDL_HAT_RIGHTUP, 0, 4 | 8 | 16},
      {0, 0, SDL_HAT_CENTERED, 3, 1 << 7},
      {0, 0, SDL_HAT_CENTERED, 26, 1 << 30},
      {0, 0, SDL_HAT_CENTERED, 27, 0},  // past the bits of an int
  };
  for (const auto& c : cases) {
    SDL_JoystickSetVirtualAxis(j, 0, c.x);
    SDL_JoystickSetVirtualAxis(j, 1, c.y);
    SDL_JoystickSetVirtualHat(j, 0, c.hat);
    for (int b = 0; b < 30; ++b) SDL_JoystickSetVirtualButton(j, b, b == c.button);
    SDL_JoystickUpdate();
    EXPECT_EQ(plat::PadBits(j), c.bits) << c.x << "," << c.y << " hat " << int(c.hat) << " button "
                                         << c.button;
  }
  EXPECT_EQ(plat::PadBits(nullptr), 0);
  SDL_JoystickClose(j);
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
