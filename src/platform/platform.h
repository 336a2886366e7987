// The game library layer: window, display, software compositor, images,
// sound and music, keyboard and joypad input, clock and random numbers.
// Every game module talks to the machine only through these functions.
// Handles are plain ints; 0, -1 and released handles are harmless everywhere.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

using GraphHandle = int;
using SoundHandle = int;

// ---- start and end -------------------------------------------------------
void SetWindowTitle(const char* title);
int InitLibrary();  // 0, or -1 on failure
void SetGraphRestoreHandler(void (*handler)());
void SetDrawFilter(int mode);  // 1 = bilinear for scaled/rotated/quad draws
int SetScreenMode(int width, int height, int bits, int refresh);
void SetDrawTarget(int target);  // -2 back buffer
void EndLibrary();
void* GetMainWindow();

// ---- frame ----------------------------------------------------------------
// Pumps window events; 0 while the window lives, -1 once it is closed
// (and from then on). Without a window, SIGINT and SIGTERM close it.
int ProcessWindowMessages();
void ClearScreen();  // black; brightness and blending do not apply
// Shows the back buffer, scaled to the display with its 4:3 kept. Where the
// display gives no 60 Hz vsync it waits so presents come at most 60 a second.
// Never waits in the headless backend.
void PresentBackBuffer();
// Whole milliseconds of a monotonic clock. In the headless backend this is
// the virtual clock: it moves only by 1 ms per ProcessWindowMessages call
// (and by headless::AdvanceClock / SetClock).
int GetMilliseconds(int reserved);
// Yields the processor for about ms milliseconds (nothing in the headless backend,
// whose clock only moves with ProcessWindowMessages).
void SleepMilliseconds(int ms);
// A short yield for the last millisecond of a wait, so a waiter that must not
// miss a clock reading can poll without keeping a core busy (nothing headless).
void SleepMicroseconds(int us);

// ---- images -----------------------------------------------------------------
GraphHandle LoadGraphFromMemory(const void* data, int size, const void* alpha,
                                int alphaSize, int textureFlag, int mirror);
// Cuts the sheet into count cells row by row; cells outside the sheet give -1.
// Returns 0 on success, -1 on failure (then every handle is -1).
int LoadDividedGraphsFromMemory(const void* data, int size, int count, int xCount,
                                int yCount, int cellW, int cellH, int* handles,
                                int textureFlag, int mirror, const void* alpha,
                                int alphaSize);
GraphHandle LoadGraphFile(const char* path);
GraphHandle CreateBlankGraph(int width, int height);
int CopyScreenToGraph(int x1, int y1, int x2, int y2, GraphHandle target, int trans);
// An invalid handle answers -1 and leaves the outputs alone.
int GetGraphDimensions(GraphHandle h, int* width, int* height);
int ReleaseGraph(GraphHandle h);
void ReleaseAllGraphs();

// The pixel budget of a picture: 4 Mi pixels (16 MiB as 0xAARRGGBB), at most
// 16384 on a side; the game's largest picture is 640 x 640.
constexpr int64_t kMaxPicturePixels = int64_t(1) << 22;
// The most bytes a picture within the budget can take as a file: 8 a pixel
// (16-bit RGBA stored without compression, the costliest form the decoders
// read) and 1 MiB for headers, palettes, tables and chunk framing. 33 MiB.
constexpr uint32_t kMaxPictureFileBytes = uint32_t(8 * kMaxPicturePixels + (1 << 20));
// How much of a picture file of fileSize bytes the loaders can use, judged
// from its first `have` bytes, so that a reader can take a file in steps and
// stop as soon as it is known: 0 when those bytes already show it is no
// picture the loaders make (not a BMP, PNG or JPEG, a size beyond the budget,
// a structure that cannot end within the file, a file larger than
// kMaxPictureFileBytes); a count up to `have` when the picture ends there
// (its decoder reads nothing after it); a count above `have` when more must
// be read to tell, at least that many bytes. With the whole file at hand
// (have == fileSize) the answer is 0 or the picture's end.
uint64_t PictureBytesWanted(const void* data, size_t have, uint64_t fileSize);

int DrawGraphAt(int x, int y, GraphHandle h, int trans);
int DrawGraphMirrored(int x, int y, GraphHandle h, int trans);
// Centred on (cx, cy); angle in radians, clockwise on screen; mirror flips
// horizontally before rotating. Scale 0 or below draws nothing.
int DrawGraphRotated(int cx, int cy, double scale, double angle, GraphHandle h,
                     int trans, int mirror);
// Corners: top-left, top-right, bottom-right, bottom-left.
int DrawGraphQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                  GraphHandle h, int trans);
int DrawGraphPart(int x, int y, int srcX, int srcY, int width, int height,
                  GraphHandle h, int trans, int mirror);
int DrawLineSegment(int x1, int y1, int x2, int y2, unsigned int colour);
int DrawRectangle(int x1, int y1, int x2, int y2, unsigned int colour, int filled);
unsigned int ScreenColorFromRgb(int r, int g, int b);
void SetBlendMode(int mode, int weight);  // 0 none, 1 alpha, 2 additive
void SetDrawBrightness(int r, int g, int b);

// ---- sound and music ----------------------------------------------------------
void DeleteAllSounds();
SoundHandle LoadSoundFile(const char* path);  // > 0, or -1
void SetSoundHandleVolume(int volume, SoundHandle h);  // 0..10000
void PlaySoundHandle(SoundHandle h, int playType, int fromStart);
void PlayMusicFile(const char* path, int playType);  // 3 = loop
void StopMusicPlayback();
int IsMusicPlaying();
void SetMusicVolume(int volume);  // 0..255

// ---- input and chance -----------------------------------------------------------
int IsKeyDown(int keyCode);  // DirectInput key numbers (Esc = 1)
int CheckAnyInput();
int GetPadCount();
int GetPadState(int pad);  // 1 down, 2 left, 4 right, 8 up, button i at 1 << (4 + i)
// 0..n for n >= 0; n + 1..0 for n < 0.
int GetRandom(int n);

// ---- messages and files ----------------------------------------------------------
constexpr unsigned int kMessageIconNone = 0;
constexpr unsigned int kMessageIconError = 0x10;
// Shows a modal message (UTF-8) when a display exists; always writes it to stderr.
int MessageBoxA(void* owner, const char* text, const char* caption, unsigned int icon);
// Turns a game path (Windows separators) into a host path.
std::string HostPath(const char* gamePath);
// A whole file read into memory, the way every data file of the game is read:
// only a regular file is opened (a FIFO or a device is refused before anything
// could wait on it), and only one of at most maxBytes is read (a larger one is
// refused unread). When it is not read, `bytes` is empty and `error` says why
// in a few words ("missing", "not a regular file", "larger than N bytes",
// "cannot be read: ..."), for the file's one line on stderr. An empty file is
// read: no error and no bytes; the caller says whether that is of use.
struct FileBytes {
  std::vector<uint8_t> bytes;
  std::string error;
};
FileBytes ReadWholeFile(const std::string& path, size_t maxBytes);

// Key numbers the game names.
namespace Key {
constexpr int Esc = 1, T = 20, F = 33, G = 34, H = 35, Z = 44, X = 45, C = 46, V = 47,
              N = 49, M = 50, Comma = 51, Period = 52, Up = 200, Left = 203,
              Right = 205, Down = 208;
}

// ---- headless backend (tests, and SDL_VIDEODRIVER=dummy) ----------------------------
namespace headless {
// Selects the headless backend; must be called before InitLibrary.
// The virtual clock starts at startMs and advances 1 ms on every
// ProcessWindowMessages call (so loops that spin on the clock end).
// Also resets everything a test may have changed: images, sounds and music
// are released, keys, pads, frame hook, log and present count cleared, the
// blend state, brightness and filter back to their start values, the back
// buffer black. (InitLibrary without Enable picks the headless backend too
// when SDL_VIDEODRIVER is "dummy".)
void Enable(uint64_t seed = 1, int startMs = 0);
bool IsEnabled();
void SetRandomSeed(uint64_t seed);
void AdvanceClock(int ms);
void SetClock(int ms);
// Scripted input: the state holds until changed.
void SetKey(int keyCode, bool down);
void ReleaseAllKeys();
void SetPadCount(int count);
void SetPadState(int pad, int bits);
// Called at the start of every ProcessWindowMessages with the number of
// presents so far, so a test can script input per frame.
void SetFrameHook(void (*hook)(int presentCount, void* user), void* user);
int PresentCount();
void RequestClose();  // the next ProcessWindowMessages answers -1
// The back buffer: 640 x 480 pixels, 0x00RRGGBB.
const uint32_t* BackBuffer();
uint32_t Pixel(int x, int y);
// Call log of library operations (draws with arguments and blend state,
// sounds, music, random numbers). Off by default. Logged: ClearScreen,
// PresentBackBuffer, every Draw* call, GetRandom (args n, result),
// LoadSoundFile (text path, args result), SetSoundHandleVolume,
// PlaySoundHandle, DeleteAllSounds, PlayMusicFile (text path, args playType),
// StopMusicPlayback, SetMusicVolume.
struct Call {
  std::string op;               // operation name, e.g. "DrawGraphRotated"
  std::vector<double> args;     // numeric arguments in call order
  std::string text;             // path or text argument, if any
  int blendMode = 0, blendWeight = 255;
  int bright[3] = {255, 255, 255};
};
void EnableLog(bool on);
void ClearLog();
const std::vector<Call>& Log();
}  // namespace headless
