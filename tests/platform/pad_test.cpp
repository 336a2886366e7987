// The joystick mapping, on an SDL virtual joystick (no device needed), and
// the key numbers of the game against SDL scancodes.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/internal.h"
#include "platform/platform.h"

namespace {

TEST(Pads, HatStickAndButtonsMapToThePadBits) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  // Attaches a virtual game controller with 2 axes, 30 buttons and 1 hat, so the test needs no
  // real device; a negative index means SDL refused it.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 30, 1);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* j = SDL_JoystickOpen(index);
  ASSERT_NE(j, nullptr);
  struct Case {
    Sint16 x, y;
    Uint8 hat;
    int button;  // -1: none
    // Expected PadBits result: left and down together give 2|1, right and up give 4|8, and button
    // b gives 1 << (b + 4), so button 3 gives 1 << 7.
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
    // Every button is rewritten on each case, because the previous case's press would otherwise
    // stay held.
    for (int b = 0; b < 30; ++b) SDL_JoystickSetVirtualButton(j, b, b == c.button);
    // The virtual axis, hat and button values reach the joystick's readable state only after this
    // update.
    SDL_JoystickUpdate();
    EXPECT_EQ(plat::PadBits(j), c.bits) << c.x << "," << c.y << " hat " << int(c.hat) << " button "
                                         << c.button;
  }
  // A null joystick reads as no input rather than failing.
  EXPECT_EQ(plat::PadBits(nullptr), 0);

  // What CheckAnyInput counts: a held direction, or any button at all.
  struct Held {
    Sint16 x;
    Uint8 hat;
    int button;
    bool held;
  } held[] = {
      {0, SDL_HAT_CENTERED, -1, false},      {16384, SDL_HAT_CENTERED, -1, false},
      {-16385, SDL_HAT_CENTERED, -1, true},  {0, SDL_HAT_UP, -1, true},
      {0, SDL_HAT_CENTERED, 0, true},        {0, SDL_HAT_CENTERED, 29, true},
  };
  // Button 29 counts as held even though buttons from 27 on set no PadBits bit, and an axis
  // magnitude of 16384 is still drift here.
  for (const auto& c : held) {
    SDL_JoystickSetVirtualAxis(j, 0, c.x);
    // The y axis is held at centre, so only x, the hat and the buttons decide each case.
    SDL_JoystickSetVirtualAxis(j, 1, 0);
    SDL_JoystickSetVirtualHat(j, 0, c.hat);
    for (int b = 0; b < 30; ++b) SDL_JoystickSetVirtualButton(j, b, b == c.button);
    SDL_JoystickUpdate();
    EXPECT_EQ(plat::PadHeld(j), c.held) << c.x << " hat " << int(c.hat) << " button " << c.button;
  }
  EXPECT_FALSE(plat::PadHeld(nullptr));
  // Teardown runs in the reverse order of setup: close, then detach, then quit the subsystem.
  SDL_JoystickClose(j);
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace

namespace {

// Named keys and raw numbers are checked together; 0, -1 and 256 fall outside the map and give
// SDL_SCANCODE_UNKNOWN.
TEST(Keys, GameKeyNumbersMapToTheirScancodes) {
  const struct { int key; SDL_Scancode sc; } table[] = {
      {Key::Esc, SDL_SCANCODE_ESCAPE},  {Key::T, SDL_SCANCODE_T},     {Key::F, SDL_SCANCODE_F},
      {Key::G, SDL_SCANCODE_G},         {Key::H, SDL_SCANCODE_H},     {Key::Z, SDL_SCANCODE_Z},
      {Key::X, SDL_SCANCODE_X},         {Key::C, SDL_SCANCODE_C},     {Key::V, SDL_SCANCODE_V},
      {Key::N, SDL_SCANCODE_N},         {Key::M, SDL_SCANCODE_M},     {Key::Comma, SDL_SCANCODE_COMMA},
      {Key::Period, SDL_SCANCODE_PERIOD}, {Key::Up, SDL_SCANCODE_UP}, {Key::Left, SDL_SCANCODE_LEFT},
      {Key::Right, SDL_SCANCODE_RIGHT}, {Key::Down, SDL_SCANCODE_DOWN},
      {16, SDL_SCANCODE_Q},             {30, SDL_SCANCODE_A},         {57, SDL_SCANCODE_SPACE},
      {28, SDL_SCANCODE_RETURN},        {2, SDL_SCANCODE_1},          {11, SDL_SCANCODE_0},
      {0, SDL_SCANCODE_UNKNOWN},        {-1, SDL_SCANCODE_UNKNOWN},   {256, SDL_SCANCODE_UNKNOWN},
  };
  for (const auto& t : table) EXPECT_EQ(plat::ScancodeOfKey(t.key), t.sc) << t.key;
}

}  // namespace
