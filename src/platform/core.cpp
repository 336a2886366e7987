// Start and end, the window and the display, the message pump, the clock,
// random numbers, input, messages and paths; and the headless backend's controls.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/internal.h"

namespace plat {

State& S() {
  static State state;
  return state;
}

void Log(const char* op, std::initializer_list<double> args, const char* text) {
  State& s = S();
  headless::Call c;
  c.op = op;
  c.args.assign(args.begin(), args.end());
  if (text) c.text = text;
  c.blendMode = s.draw.blendMode;
  c.blendWeight = s.draw.blendWeight;
  for (int i = 0; i < 3; ++i) c.bright[i] = s.draw.bright[i];
  s.log.push_back(std::move(c));
}

namespace {

// The real display: a full-screen window, a renderer and the streaming
// texture the back buffer is uploaded to.
struct Display {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool vsync60 = false;      // vsync on a display that refreshes at 60 Hz
  uint64_t lastPresent = 0;  // performance counter at the last present
  std::vector<SDL_Joystick*> pads;
  bool videoUp = false;
  // When each key last went down, so a tap shorter than a frame still counts.
  uint64_t pressedAt[SDL_NUM_SCANCODES] = {};
};

Display& D() {
  static Display d;
  return d;
}

bool createTexture() {
  Display& d = D();
  if (d.texture) SDL_DestroyTexture(d.texture);
  d.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888,
                                SDL_TEXTUREACCESS_STREAMING, kScreenW, kScreenH);
  return d.texture != nullptr;
}

bool createRenderer() {
  Display& d = D();
  if (d.texture) SDL_DestroyTexture(d.texture);
  d.texture = nullptr;
  if (d.renderer) SDL_DestroyRenderer(d.renderer);
  d.renderer = SDL_CreateRenderer(d.window, -1,
                                  SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
  if (!d.renderer) return false;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Scales the 640 x 480 picture to fit, keeping 4:3, with black bars.
  SDL_RenderSetLogicalSize(d.renderer, kScreenW, kScreenH);
  SDL_RendererInfo info;
  bool vsync = SDL_GetRendererInfo(d.renderer, &info) == 0 &&
               (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(d.window);
  bool at60 = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 &&
              mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
  d.vsync60 = vsync && at60;
  return createTexture();
}

void openPads() {
  Display& d = D();
  for (SDL_Joystick* j : d.pads) SDL_JoystickClose(j);
  d.pads.clear();
  int n = SDL_NumJoysticks();
  for (int i = 0; i < n; ++i) {
    if (SDL_Joystick* j = SDL_JoystickOpen(i)) d.pads.push_back(j);
  }
}

void callRestore() {
  if (S().restoreHandler) S().restoreHandler();
}

uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr uint64_t kTapMs = 20;

// SDL's video drivers that show nothing on any screen.
bool hasRealDisplay(const char* driver) {
  if (!driver) return false;
  for (const char* none : {"offscreen", "dummy", "evdev"})
    if (SDL_strcasecmp(driver, none) == 0) return false;
  return true;
}

// Holds presents to a 60 Hz timeline: each one waits for its slot, 1/60 s
// after the previous slot, or goes at once when it is late (then the
// timeline restarts from now).
void waitForSixtyHz() {
  Display& d = D();
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const uint64_t period = freq / 60;
  uint64_t now = SDL_GetPerformanceCounter();
  if (d.lastPresent != 0 && now - d.lastPresent < period) {
    const uint64_t slot = d.lastPresent + period;
    for (;;) {
      now = SDL_GetPerformanceCounter();
      if (now >= slot) break;
      const uint64_t leftMs = (slot - now) * 1000 / freq;
      if (leftMs >= 2) {
        SDL_Delay(static_cast<uint32_t>(leftMs - 1));
      } else {
        // Short naps for the last stretch: the slot is kept to well under a
        // millisecond without spinning a core.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
    d.lastPresent = slot;
  } else {
    d.lastPresent = now;
  }
}

}  // namespace

// DirectInput key numbers to SDL scancodes.
int ScancodeOfKey(int key) {
  static SDL_Scancode table[256];
  static bool built = false;
  if (!built) {
    for (auto& t : table) t = SDL_SCANCODE_UNKNOWN;
    const SDL_Scancode row1[] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4,
                                 SDL_SCANCODE_5, SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8,
                                 SDL_SCANCODE_9, SDL_SCANCODE_0};
    for (int i = 0; i < 10; ++i) table[2 + i] = row1[i];
    const char* q = "QWERTYUIOP";
    for (int i = 0; i < 10; ++i) table[16 + i] = SDL_GetScancodeFromName(std::string(1, q[i]).c_str());
    const char* a = "ASDFGHJKL";
    for (int i = 0; i < 9; ++i) table[30 + i] = SDL_GetScancodeFromName(std::string(1, a[i]).c_str());
    const char* z = "ZXCVBNM";
    for (int i = 0; i < 7; ++i) table[44 + i] = SDL_GetScancodeFromName(std::string(1, z[i]).c_str());
    const struct { int key; SDL_Scancode sc; } more[] = {
        {1, SDL_SCANCODE_ESCAPE},     {12, SDL_SCANCODE_MINUS},       {13, SDL_SCANCODE_EQUALS},
        {14, SDL_SCANCODE_BACKSPACE}, {15, SDL_SCANCODE_TAB},         {26, SDL_SCANCODE_LEFTBRACKET},
        {27, SDL_SCANCODE_RIGHTBRACKET}, {28, SDL_SCANCODE_RETURN},   {29, SDL_SCANCODE_LCTRL},
        {39, SDL_SCANCODE_SEMICOLON}, {40, SDL_SCANCODE_APOSTROPHE},  {41, SDL_SCANCODE_GRAVE},
        {42, SDL_SCANCODE_LSHIFT},    {43, SDL_SCANCODE_BACKSLASH},   {51, SDL_SCANCODE_COMMA},
        {52, SDL_SCANCODE_PERIOD},    {53, SDL_SCANCODE_SLASH},       {54, SDL_SCANCODE_RSHIFT},
        {55, SDL_SCANCODE_KP_MULTIPLY}, {56, SDL_SCANCODE_LALT},      {57, SDL_SCANCODE_SPACE},
        {58, SDL_SCANCODE_CAPSLOCK},  {59, SDL_SCANCODE_F1},          {60, SDL_SCANCODE_F2},
        {61, SDL_SCANCODE_F3},        {62, SDL_SCANCODE_F4},          {63, SDL_SCANCODE_F5},
        {64, SDL_SCANCODE_F6},        {65, SDL_SCANCODE_F7},          {66, SDL_SCANCODE_F8},
        {67, SDL_SCANCODE_F9},        {68, SDL_SCANCODE_F10},         {69, SDL_SCANCODE_NUMLOCKCLEAR},
        {70, SDL_SCANCODE_SCROLLLOCK}, {71, SDL_SCANCODE_KP_7},       {72, SDL_SCANCODE_KP_8},
        {73, SDL_SCANCODE_KP_9},      {74, SDL_SCANCODE_KP_MINUS},    {75, SDL_SCANCODE_KP_4},
        {76, SDL_SCANCODE_KP_5},      {77, SDL_SCANCODE_KP_6},        {78, SDL_SCANCODE_KP_PLUS},
        {79, SDL_SCANCODE_KP_1},      {80, SDL_SCANCODE_KP_2},        {81, SDL_SCANCODE_KP_3},
        {82, SDL_SCANCODE_KP_0},      {83, SDL_SCANCODE_KP_PERIOD},   {87, SDL_SCANCODE_F11},
        {88, SDL_SCANCODE_F12},       {156, SDL_SCANCODE_KP_ENTER},   {157, SDL_SCANCODE_RCTRL},
        {181, SDL_SCANCODE_KP_DIVIDE}, {183, SDL_SCANCODE_PRINTSCREEN}, {184, SDL_SCANCODE_RALT},
        {197, SDL_SCANCODE_PAUSE},    {199, SDL_SCANCODE_HOME},       {200, SDL_SCANCODE_UP},
        {201, SDL_SCANCODE_PAGEUP},   {203, SDL_SCANCODE_LEFT},       {205, SDL_SCANCODE_RIGHT},
        {207, SDL_SCANCODE_END},      {208, SDL_SCANCODE_DOWN},       {209, SDL_SCANCODE_PAGEDOWN},
        {210, SDL_SCANCODE_INSERT},   {211, SDL_SCANCODE_DELETE},     {219, SDL_SCANCODE_LGUI},
        {220, SDL_SCANCODE_RGUI},     {221, SDL_SCANCODE_APPLICATION},
    };
    for (const auto& m : more) table[m.key] = m.sc;
    built = true;
  }
  if (key < 0 || key > 255) return SDL_SCANCODE_UNKNOWN;
  return table[key];
}

int PadBits(void* joystick) {
  SDL_Joystick* j = static_cast<SDL_Joystick*>(joystick);
  if (!j) return 0;
  unsigned bits = 0;
  if (SDL_JoystickNumHats(j) > 0) {
    Uint8 hat = SDL_JoystickGetHat(j, 0);
    if (hat & SDL_HAT_DOWN) bits |= 1;
    if (hat & SDL_HAT_LEFT) bits |= 2;
    if (hat & SDL_HAT_RIGHT) bits |= 4;
    if (hat & SDL_HAT_UP) bits |= 8;
  }
  // A stick counts once it is past half of its travel, so drift does not.
  if (SDL_JoystickNumAxes(j) >= 2) {
    int ax = SDL_JoystickGetAxis(j, 0), ay = SDL_JoystickGetAxis(j, 1);
    if (ay > 16384) bits |= 1;
    if (ax < -16384) bits |= 2;
    if (ax > 16384) bits |= 4;
    if (ay < -16384) bits |= 8;
  }
  // Buttons from bit 4 on, as many as an int holds.
  int buttons = SDL_JoystickNumButtons(j);
  if (buttons > 27) buttons = 27;
  for (int i = 0; i < buttons; ++i)
    if (SDL_JoystickGetButton(j, i)) bits |= 1u << (4 + i);
  return static_cast<int>(bits);
}

bool PadHeld(void* joystick) {
  SDL_Joystick* j = static_cast<SDL_Joystick*>(joystick);
  if (!j) return false;
  // Directions as the game reads them, then every button (also those past the
  // bits of the pad state).
  if (PadBits(j) != 0) return true;
  const int buttons = SDL_JoystickNumButtons(j);
  for (int i = 0; i < buttons; ++i)
    if (SDL_JoystickGetButton(j, i)) return true;
  return false;
}

}  // namespace plat

using namespace plat;

// ---- start and end -------------------------------------------------------

void SetWindowTitle(const char* title) {
  S().title = title ? title : "";
  if (D().window) SDL_SetWindowTitle(D().window, S().title.c_str());
}

int InitLibrary() {
  State& s = S();
  if (s.initialised) return 0;
  // A run that ends by exit() (a fatal message, or Xlib's own exit when the
  // connection to the display is lost) still closes the audio device. The
  // display is left to the end of the process: it may be gone already, and
  // taking the window down would then wait on it forever. The sound tables
  // are made first, so that they are destroyed only after this has run.
  TouchSoundState();
  static const bool endAtExit = std::atexit([] {
    if (!S().initialised) return;
    SoundShutdown();
    S().initialised = false;
  }) == 0;
  (void)endAtExit;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  s.headless = s.headlessRequested || (driver && std::strcmp(driver, "dummy") == 0);
  s.closed = false;
  s.presents = 0;
  if (!s.headless) {
    uint64_t seed = SDL_GetPerformanceCounter() ^ (static_cast<uint64_t>(SDL_GetTicks64()) << 32);
    s.rng = seed;
  }
  Display& d = D();
  if (s.headless) {
    s.initialised = true;
    SoundStartup(true);
    return 0;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return -1;
  }
  // Without a display SDL falls back to a driver that draws nowhere, and the
  // game would play unseen for ever. Only SDL_VIDEODRIVER=dummy (above) asks
  // for a run without a display.
  if (!hasRealDisplay(SDL_GetCurrentVideoDriver())) {
    const char* name = SDL_GetCurrentVideoDriver();
    std::fprintf(stderr, "SDL: no display (video driver \"%s\")\n", name ? name : "");
    SDL_Quit();
    return -1;
  }
  d.videoUp = true;
  // Made at the desktop's size as well as full screen, so that the window
  // covers the screen even where no window manager acts on the request.
  int winW = kScreenW, winH = kScreenH;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
    winW = desktop.w;
    winH = desktop.h;
  }
  d.window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              winW, winH, SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (!d.window) {
    std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
    SDL_Quit();
    d.videoUp = false;
    return -1;
  }
  if (!createRenderer()) {
    std::fprintf(stderr, "SDL_CreateRenderer: %s\n", SDL_GetError());
    SDL_DestroyWindow(d.window);
    d.window = nullptr;
    SDL_Quit();
    d.videoUp = false;
    return -1;
  }
  SDL_ShowCursor(SDL_DISABLE);
  openPads();
  s.startTicks = SDL_GetTicks64();
  d.lastPresent = 0;
  s.initialised = true;
  SoundStartup(false);
  return 0;
}

void SetGraphRestoreHandler(void (*handler)()) { S().restoreHandler = handler; }

void SetDrawFilter(int mode) { S().draw.filter = mode == 1 ? 1 : 0; }

int SetScreenMode(int width, int height, int, int) {
  return (width == kScreenW && height == kScreenH) ? 0 : -1;
}

void SetDrawTarget(int) {}

void EndLibrary() {
  State& s = S();
  if (!s.initialised) return;
  ReleaseAllGraphs();
  SoundShutdown();
  Display& d = D();
  for (SDL_Joystick* j : d.pads) SDL_JoystickClose(j);
  d.pads.clear();
  if (d.texture) SDL_DestroyTexture(d.texture);
  if (d.renderer) SDL_DestroyRenderer(d.renderer);
  if (d.window) SDL_DestroyWindow(d.window);
  d.texture = nullptr;
  d.renderer = nullptr;
  d.window = nullptr;
  if (d.videoUp) SDL_Quit();
  d.videoUp = false;
  s.initialised = false;
}

void* GetMainWindow() { return D().window; }

// ---- frame ----------------------------------------------------------------

int ProcessWindowMessages() {
  State& s = S();
  if (s.headless || !D().videoUp) {
    if (s.frameHook) s.frameHook(s.presents, s.frameHookUser);
    ++s.virtualMs;
    // SDL turns SIGINT and SIGTERM into a quit event; without a window that
    // is the only way to ask a run to end from outside.
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
      SDL_PumpEvents();
      if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) s.closed = true;
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    return s.closed ? -1 : 0;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        s.closed = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
        createTexture();
        callRestore();
        break;
      case SDL_RENDER_DEVICE_RESET:
        createRenderer();
        callRestore();
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.scancode < SDL_NUM_SCANCODES)
          D().pressedAt[e.key.keysym.scancode] = SDL_GetTicks64();
        break;
      case SDL_JOYDEVICEADDED:
      case SDL_JOYDEVICEREMOVED:
        openPads();
        break;
      default:
        break;
    }
  }
  return s.closed ? -1 : 0;
}

void PresentBackBuffer() {
  State& s = S();
  if (Logging()) Log("PresentBackBuffer", {});
  ++s.presents;
  Display& d = D();
  if (s.headless || !d.renderer) return;
  if (d.texture) SDL_UpdateTexture(d.texture, nullptr, s.back, kScreenW * 4);
  SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
  SDL_RenderClear(d.renderer);
  if (d.texture) SDL_RenderCopy(d.renderer, d.texture, nullptr, nullptr);
  // Without a 60 Hz vsync, presents are held to at most 60 per second. With
  // one, a present that comes back within half a frame (a hidden or
  // minimised window does not wait for the display) is held the same way.
  if (!d.vsync60) {
    waitForSixtyHz();
  } else if (d.lastPresent != 0 &&
             SDL_GetPerformanceCounter() - d.lastPresent < SDL_GetPerformanceFrequency() / 120) {
    waitForSixtyHz();
  }
  SDL_RenderPresent(d.renderer);
  if (d.vsync60) d.lastPresent = SDL_GetPerformanceCounter();
}

int GetMilliseconds(int) {
  State& s = S();
  if (s.headless || !s.initialised) return s.virtualMs;
  return static_cast<int>(SDL_GetTicks64() - s.startTicks);
}

void SleepMilliseconds(int ms) {
  if (S().headless || ms <= 0) return;
  SDL_Delay(static_cast<uint32_t>(ms));
}

void SleepMicroseconds(int us) {
  if (S().headless || us <= 0) return;
  std::this_thread::sleep_for(std::chrono::microseconds(us));
}

// ---- input and chance -----------------------------------------------------------

int IsKeyDown(int keyCode) {
  if (keyCode < 0 || keyCode > 255) return 0;
  State& s = S();
  if (s.headless || !D().videoUp) return s.keys[keyCode] ? 1 : 0;
  const SDL_Scancode sc = static_cast<SDL_Scancode>(ScancodeOfKey(keyCode));
  if (sc == SDL_SCANCODE_UNKNOWN) return 0;
  int n = 0;
  const Uint8* ks = SDL_GetKeyboardState(&n);
  if (sc < n && ks[sc]) return 1;
  const uint64_t at = D().pressedAt[sc];
  return (at != 0 && SDL_GetTicks64() - at < kTapMs) ? 1 : 0;
}

int GetPadCount() {
  State& s = S();
  if (s.headless || !D().videoUp) return s.padCount;
  return static_cast<int>(D().pads.size());
}

int GetPadState(int pad) {
  State& s = S();
  if (pad < 1 || pad > 2) return 0;
  if (s.headless || !D().videoUp) return pad <= s.padCount ? s.padBits[pad - 1] : 0;
  Display& d = D();
  if (pad > static_cast<int>(d.pads.size())) return 0;
  return PadBits(d.pads[pad - 1]);
}

int CheckAnyInput() {
  State& s = S();
  if (s.headless || !D().videoUp) {
    for (bool k : s.keys)
      if (k) return 1;
    for (int p = 0; p < s.padCount && p < 2; ++p)
      if (s.padBits[p] != 0) return 1;
    return 0;
  }
  int n = 0;
  const Uint8* ks = SDL_GetKeyboardState(&n);
  for (int i = 0; i < n; ++i)
    if (ks[i]) return 1;
  for (SDL_Joystick* j : D().pads)
    if (PadHeld(j)) return 1;
  return SDL_GetMouseState(nullptr, nullptr) != 0 ? 1 : 0;
}

int GetRandom(int n) {
  uint64_t r = splitmix(S().rng);
  int result;
  if (n >= 0) {
    result = static_cast<int>(r % (static_cast<uint64_t>(n) + 1));
  } else {
    // n + 1 .. 0: -n values.
    uint64_t span = static_cast<uint64_t>(-static_cast<int64_t>(n));
    result = -static_cast<int>(static_cast<int64_t>(r % span));
  }
  if (Logging()) Log("GetRandom", {static_cast<double>(n), static_cast<double>(result)});
  return result;
}

// ---- messages and files ----------------------------------------------------------

int MessageBoxA(void* owner, const char* text, const char* caption, unsigned int icon) {
  const char* t = text ? text : "";
  std::fprintf(stderr, "%s\n", t);
  std::fflush(stderr);
  State& s = S();
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  bool dummy = s.headlessRequested || s.headless || (driver && std::strcmp(driver, "dummy") == 0);
  if (!dummy) {
    Uint32 flags = (icon & kMessageIconError) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    const char* title = (caption && *caption) ? caption : s.title.c_str();
    SDL_ShowSimpleMessageBox(flags, title, t, static_cast<SDL_Window*>(owner));
  }
  return 1;
}

std::string HostPath(const char* gamePath) {
  std::string p = gamePath ? gamePath : "";
  while (!p.empty() && (p.back() == '\r' || p.back() == '\n')) p.pop_back();
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

// ---- headless backend -------------------------------------------------------------

namespace headless {

void Enable(uint64_t seed, int startMs) {
  State& s = S();
  s.headlessRequested = true;
  s.headless = true;
  s.rng = seed;
  s.virtualMs = startMs;
  for (bool& k : s.keys) k = false;
  s.padCount = 0;
  s.padBits[0] = s.padBits[1] = 0;
  s.frameHook = nullptr;
  s.frameHookUser = nullptr;
  s.presents = 0;
  s.closed = false;
  s.logOn = false;
  s.log.clear();
  s.restoreHandler = nullptr;
  ReleaseAllGraphs();
  ReleaseAllSoundsAndMusic();
  ResetDrawState();
  for (uint32_t& p : s.back) p = 0;
}

bool IsEnabled() { return S().headless || S().headlessRequested; }
void SetRandomSeed(uint64_t seed) { S().rng = seed; }
void AdvanceClock(int ms) { S().virtualMs += ms; }
void SetClock(int ms) { S().virtualMs = ms; }

void SetKey(int keyCode, bool down) {
  if (keyCode >= 0 && keyCode < 256) S().keys[keyCode] = down;
}
void ReleaseAllKeys() {
  for (bool& k : S().keys) k = false;
}
void SetPadCount(int count) { S().padCount = count < 0 ? 0 : (count > 2 ? 2 : count); }
void SetPadState(int pad, int bits) {
  if (pad >= 1 && pad <= 2) S().padBits[pad - 1] = bits;
}
void SetFrameHook(void (*hook)(int, void*), void* user) {
  S().frameHook = hook;
  S().frameHookUser = user;
}
int PresentCount() { return S().presents; }
void RequestClose() { S().closed = true; }
const uint32_t* BackBuffer() { return S().back; }
uint32_t Pixel(int x, int y) {
  if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) return 0;
  return S().back[y * kScreenW + x];
}
void EnableLog(bool on) { S().logOn = on; }
void ClearLog() { S().log.clear(); }
const std::vector<Call>& Log() { return S().log; }

}  // namespace headless
