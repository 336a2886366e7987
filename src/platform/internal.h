// State shared by the parts of the library layer. Not for the game's code.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace plat {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;

// An image in memory: 0xAARRGGBB pixels, row by row.
struct Image {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  // Copies with a one-pixel frame for the bilinear filter, built on the first
  // filtered draw: one as stored, one with the colour key made transparent.
  std::vector<uint32_t> padPlain, padKeyed;
  bool padValid = false;
  // Where the texels that are not fully transparent lie, as ranges of their
  // centres' u, v, u + v and u - v (an octagon around them); one for the
  // image as stored and one with the colour key. Built with the framed copies.
  struct Extent {
    bool empty = true;
    double uLo = 0, uHi = 0, vLo = 0, vHi = 0, sLo = 0, sHi = 0, tLo = 0, tHi = 0;
    void add(double u, double v);
  };
  Extent extentPlain, extentKeyed;
  int opaque = -1;  // every alpha 255: 1, not: 0, not yet known: -1
  void invalidate() {
    padValid = false;
    opaque = -1;
    padPlain.clear();
    padKeyed.clear();
  }
  void buildPadded();
};

// Handles: index + 1 in the low 16 bits, a generation above them, so a
// released handle never reaches the object that later takes its slot.
template <class T>
class HandleTable {
 public:
  int add(std::unique_ptr<T> obj) {
    int index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() >= 65535) return -1;
      index = static_cast<int>(slots_.size());
      slots_.push_back({});
    }
    slots_[index].obj = std::move(obj);
    return slots_[index].gen * 65536 + index + 1;
  }
  T* get(int handle) const {
    if (handle <= 0) return nullptr;
    int index = (handle & 0xFFFF) - 1;
    int gen = handle >> 16;
    if (index < 0 || index >= static_cast<int>(slots_.size())) return nullptr;
    const Slot& s = slots_[index];
    if (s.gen != gen || !s.obj) return nullptr;
    return s.obj.get();
  }
  // Returns the released object (for clean-up) or null for an invalid handle.
  std::unique_ptr<T> release(int handle) {
    if (!get(handle)) return nullptr;
    int index = (handle & 0xFFFF) - 1;
    Slot& s = slots_[index];
    std::unique_ptr<T> out = std::move(s.obj);
    s.gen = (s.gen + 1) & 0x7FFF;
    free_.push_back(index);
    return out;
  }
  template <class F>
  void forEach(F f) {
    for (Slot& s : slots_)
      if (s.obj) f(*s.obj);
  }
  void clear() {
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].obj) {
        slots_[i].obj.reset();
        slots_[i].gen = (slots_[i].gen + 1) & 0x7FFF;
        free_.push_back(static_cast<int>(i));
      }
    }
  }

 private:
  struct Slot {
    std::unique_ptr<T> obj;
    int gen = 0;
  };
  std::vector<Slot> slots_;
  std::vector<int> free_;
};

struct DrawState {
  int blendMode = 0;
  int blendWeight = 255;
  int bright[3] = {255, 255, 255};
  int filter = 0;
};

struct State {
  bool headless = false;
  bool headlessRequested = false;  // by headless::Enable
  bool initialised = false;
  bool closed = false;
  std::string title = "QAV2";
  void (*restoreHandler)() = nullptr;
  DrawState draw;
  uint32_t back[kScreenW * kScreenH] = {};

  // clock
  int virtualMs = 0;
  uint64_t startTicks = 0;

  // random
  uint64_t rng = 1;

  // headless input and frames
  bool keys[256] = {};
  int padCount = 0;
  int padBits[2] = {0, 0};
  void (*frameHook)(int, void*) = nullptr;
  void* frameHookUser = nullptr;
  int presents = 0;

  // log
  bool logOn = false;
  std::vector<headless::Call> log;
};

State& S();
HandleTable<Image>& Images();
Image* GetImage(int handle);

void Log(const char* op, std::initializer_list<double> args, const char* text = nullptr);
inline bool Logging() { return S().logOn; }

// The SDL scancode of a DirectInput key number (SDL_SCANCODE_UNKNOWN, 0,
// for numbers no key has).
int ScancodeOfKey(int key);

// The pad bit set of an open SDL joystick (an SDL_Joystick*): hat and stick
// directions (1 down, 2 left, 4 right, 8 up), button i at 1 << (4 + i).
int PadBits(void* joystick);
// True while anything of the pad is held: a direction of the pad state (hat,
// or a stick past its dead zone) or any button. What CheckAnyInput counts.
bool PadHeld(void* joystick);

// Subsystem hooks called by the core.
void ResetDrawState();
void SoundStartup(bool headless);
void SoundShutdown();
void ReleaseAllSoundsAndMusic();
void TouchSoundState();  // makes the sound tables (see InitLibrary)

// Numbers stored in file headers: pictures and sound files keep little-endian
// fields, PNG big-endian ones.
inline uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
inline uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }
inline uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
inline uint32_t be32(const uint8_t* p) { return be16(p) << 16 | be16(p + 2); }

}  // namespace plat
