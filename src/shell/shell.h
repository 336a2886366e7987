// Game-wide state and the shell's services: scene dispatch, configuration
// files, input mapping, frame pacing, trigonometry tables.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/platform.h"

// ---- run state -------------------------------------------------------------
// Scene numbers: what currentScene holds and runScene dispatches. The numbers
// 1 and 7 have no scene, nor has any number outside 0..16.
namespace SceneNumber {
constexpr int32_t Title = 0, Stage = 2, StageResult = 3, GameOver = 4, Logo = 5,
                  VersusMenu = 6, Options = 8, Records = 13, CourseResult = 14,
                  ShipSettings = 15, Keyword = 16;
// The versus battles, in the order of the versus menu's rows: player 1 human
// and player 2 computer, the reverse, two humans, two computers.
constexpr int32_t VersusHumanComputer = 9, VersusComputerHuman = 10, VersusTwoHumans = 11,
                  VersusTwoComputers = 12;
}  // namespace SceneNumber

inline int32_t currentScene = SceneNumber::Logo;
inline int32_t quitRequested = 0;
inline int32_t padCount = 0;
inline int32_t padButtonMasks[16] = {};
inline char musicFileNames[10][264] = {};
inline float sinTable[360] = {};
inline float cosTable[360] = {};

// Angle constants: the game's one pi, shortened as it uses it everywhere.
constexpr double kPi = 3.141592653589;
constexpr double kDegToRad = 0.01745329251993889;
constexpr double kHalfPi = 1.5707963267945;
constexpr double kTwoPi = 6.283185307178;
constexpr double kRadToDeg = 57.29577951309679;

// An angle in degrees as radians.
constexpr double degrees(double d) { return d * kDegToRad; }

// ---- ship choices and stage selection ----------------------------------------
inline int8_t shipStyle = 0;
inline int8_t shipFrame = 0;
inline uint8_t shipPlugin = 0;
inline uint8_t shipType = 1;
inline int32_t currentStage = 1;
inline int32_t currentDifficulty = 2;

// ---- saved state (save.dat words 10..43) --------------------------------------
inline uint32_t bestMaxCombo = 0;
inline uint32_t bestBonus = 0;
inline uint32_t bestHitRate = 0;
inline uint32_t bestScore = 0;
inline uint32_t bestStageTotal = 0;
inline uint32_t bestCourseTotal = 0;
inline uint32_t unlockFlags = 0;
inline uint32_t bestGradesLow = 0;
inline uint32_t bestGradesHigh = 0;
inline int32_t difficultySetting = 0;
inline uint32_t bgmVolume = 0;
inline uint32_t seVolume = 0;
inline int32_t pluginLevels[11] = {};
inline int32_t pluginUseCounts[11] = {};

// ---- course records ---------------------------------------------------------------
inline uint32_t stageTotals[5] = {};
inline uint8_t stageRanks[5] = {};
inline uint32_t courseMaxCombo = 0;
inline uint8_t noDamageAchieved = 0;
inline uint8_t noGuardAchieved = 0;
inline uint8_t sharpshooterAchieved = 0;
inline uint8_t redZoneAchieved = 0;
// Set by the ship-settings screen from the saved stage-5 grades of difficulties
// 3 and 4 before a course; the course result reads them so the announcements of
// a first clear are earned only once.
inline uint8_t difficulty3ClearedBefore = 0;
inline uint8_t difficulty4ClearedBefore = 0;

// ---- entry, loop and dispatch ---------------------------------------------------
int WinMain(void* instance, void* previous, char* commandLine, int showCommand);
void runScene();
void onGraphicsRestored();
// Reads one line (at most size - 1 bytes, up to and including the line feed)
// and cuts it at the line feed; the rest of a longer line is skipped. At end
// of file the buffer keeps its contents.
char* readLine(char* buffer, int size, FILE* file);
// Reads the first ten lines of the music list into musicFileNames; entries
// the list does not reach keep what they held. A list that is missing, empty
// or cannot be read says so in one line on stderr.
void readMusicList();
// Parses the sixteen masks of key.conf from text: decimal integers separated by
// white space, saturated to the int32 range; the first thing that is not a
// number ends the list and leaves the masks after it at 0. Returns how many
// numbers were read.
int parseKeyConf(const char* text, int32_t masks[16]);
// Loads lines first..last (counted from 1) of the sound list into
// handles[0..last - first] and sets each loaded handle to seVolume. Every
// handle starts at 0; a line the list does not have (or a missing list, which
// says so in one line on stderr) leaves its handle 0.
void loadSoundList(int first, int last, SoundHandle* handles);

// Scene functions (the scene table of runScene).
void titleScene();
void stageScene();
void stageResultScene();
void gameOverScene();
void logoScene();
void versusMenuScene();
void optionsScene();
void versusBattleScene(bool player1IsComputer, bool player2IsComputer);
void recordsScene();
void courseResultScene();
void shipSettingsScene();
void keywordScene();

// One row of the scene table: a plain scene, a versus battle with its two
// flags, or nothing (scene numbers 1, 7 and those outside 0..16).
struct SceneTableEntry {
  void (*scene)() = nullptr;
  void (*versus)(bool player1IsComputer, bool player2IsComputer) = nullptr;
  bool player1IsComputer = false;
  bool player2IsComputer = false;
};
SceneTableEntry sceneTableEntry(int32_t scene);

// Fills sinTable and cosTable with the game's shortened pi.
void fillTrigTables();

// Starts music entry i of the list, looping, at the saved volume.
void playMusicEntry(int entry);

// A music volume on the saved 0..10000 scale (bgmVolume, or a level faded down
// from it) on the library's 0..255 scale: level x 255 / 10000, rounded down.
// A level off the scale (a damaged save) gives the nearer end, 0 or 255.
constexpr int libraryMusicVolume(int64_t level) {
  const int64_t v = level * 255 / 10000;
  return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v);
}

// ---- input --------------------------------------------------------------------------
int isInputDown(int key);
int isVersusP1InputDown(int key);
// The written-out test: pad bits first (only with pads), then the key.
int isControlDown(int pad, int mask, int key);

// ---- frame pacing ---------------------------------------------------------------------
class FrameLimiter {
 public:
  FrameLimiter() = default;
  void waitFrame();
  int32_t measuredRate = 0;
  double lastFrameTime = 0.0;
};
