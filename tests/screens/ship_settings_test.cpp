/*
 * Tests of the ship-settings scene, driven two ways. Whole-scene runs call shipSettingsScene with
 * a frame hook that drains the call log and sets the scripted keys by the number of presents so
 * far. Screen-object runs build a ShipSettingsScreen and step frame() directly, setting keys
 * between frames. SetUp clears the unlock flags, plug-in levels, grades and cleared-before flags,
 * so each test starts with nothing unlocked. The free helpers read draws back out of the logged
 * calls: a right-aligned number, the image at a point, and the coloured segments of a bar.
 */
#include "screens/ship_settings.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"
#include "stage/stage_state.h"
#include "stage/stage_test_support.h"

namespace {

// The hook releases all of these before holding the keys scripted for a frame, so a key stays down
// only on the frames that list it.
constexpr int kScriptKeys[] = {Key::Up, Key::Down, Key::C, Key::X, Key::Z, Key::V, Key::Esc};

class ShipSettingsScreenTest : public StageDataTest {
 protected:
  // currentScene is set to ShipSettings first, so a way out that names no successor, such as Esc,
  // shows up as the scene number staying unchanged.
  void SetUp() override {
    StageDataTest::SetUp();
    currentScene = SceneNumber::ShipSettings;
    unlockFlags = 0;
    for (int32_t& level : pluginLevels) level = 0;
    bestGradesLow = bestGradesHigh = 0;
    difficulty3ClearedBefore = difficulty4ClearedBefore = 0;
  }

  // Scene runs: the keys held down on each frame (counted by presents so far).
  std::map<int, std::vector<int>> held;
  // held is keyed by presents so far, so frame 0 is the setup before the first present; a range
  // from 0 holds a key that is already down when the scene starts.
  void holdOn(int first, int last, int key) {
    for (int f = first; f <= last; ++f) held[f].push_back(key);
  }
  // Sound handles loaded by path, plays by handle, music stops, over a run.
  std::map<std::string, int> soundByPath;
  std::map<int, int> plays;
  int musicStops = 0;
  // Must run before the log is cleared each frame, or that frame's calls are lost; LoadSoundFile
  // gives the handle for each path, which lets playsOf count plays by file.
  void drainLog() {
    for (const auto& call : headless::Log()) {
      if (call.op == "LoadSoundFile") soundByPath[call.text] = static_cast<int>(call.args[0]);
      if (call.op == "PlaySoundHandle") plays[static_cast<int>(call.args[0])] += 1;
      if (call.op == "StopMusicPlayback") musicStops += 1;
    }
    headless::ClearLog();
  }
  // A path that was never loaded reads as handle 0, because the map's operator[] default-inserts
  // it.
  int playsOf(const char* path) { return plays[soundByPath[path]]; }
  static void sceneHook(int presents, void* user) {
    auto* self = static_cast<ShipSettingsScreenTest*>(user);
    self->drainLog();
    for (int key : kScriptKeys) headless::SetKey(key, false);
    for (int key : self->held[presents]) headless::SetKey(key, true);
    // Holding Esc after 600 presents ends a screen that never leaves, so the test fails on its
    // checks instead of hanging.
    if (presents > 600) headless::SetKey(Key::Esc, true);  // a stuck screen fails, not hangs
  }
  void runScene() {
    headless::EnableLog(true);
    headless::ClearLog();
    headless::SetFrameHook(sceneHook, this);
    shipSettingsScene();
    // The hook runs only between frames, so this last drain catches the calls of the final frame.
    drainLog();
    headless::EnableLog(false);
  }

  // Screen-object runs: frames are driven directly, keys set between them.
  std::unique_ptr<ShipSettingsScreen> open() {
    auto screen = std::make_unique<ShipSettingsScreen>();
    // Steps the screen until it leaves kSettingsFadingIn, so the returned screen takes input; the
    // 100-frame cap stops a stuck fade-in from looping forever.
    for (int i = 0; i < 100 && screen->settingsPhase == kSettingsFadingIn; ++i) screen->frame();
    return screen;
  }
  // Holds the keys for one frame and releases them for the next, so each tap costs two frames and
  // the screen sees a fresh press every time.
  static void tap(ShipSettingsScreen& s, std::initializer_list<int> keys) {
    for (int key : keys) headless::SetKey(key, true);
    s.frame();
    for (int key : keys) headless::SetKey(key, false);
    s.frame();
  }
  static void tapTimes(ShipSettingsScreen& s, int key, int times) {
    for (int i = 0; i < times; ++i) tap(s, {key});
  }
  // Runs one frame with the call log on and returns its calls.
  static std::vector<headless::Call> loggedFrame(ShipSettingsScreen& s) {
    headless::EnableLog(true);
    headless::ClearLog();
    s.frame();
    std::vector<headless::Call> calls = headless::Log();
    headless::EnableLog(false);
    return calls;
  }
};

bool isDraw(const headless::Call& c, int x, int y) {
  return c.op == "DrawGraphAt" && c.args[0] == x && c.args[1] == y;
}

// The number drawNumber wrote with the small digits, right-aligned at x;
// -1 when no digit is there.
int numberAt(const std::vector<headless::Call>& calls, int x, int y) {
  // Walks left 10 pixels per digit from x, adding the digit times a growing power of ten. For 100
  // at 570 that is 0 at 570, 0 at 560, 1 at 550, then nothing at 540, giving 100. If several digit
  // images sit at one spot, the last one in the log wins.
  int value = 0, scale = 1;
  for (int j = 0;; ++j, scale *= 10) {
    int digit = -1;
    for (const auto& c : calls) {
      if (!isDraw(c, x - 10 * j, y)) continue;
      for (int d = 0; d < 10; ++d) {
        if (c.args[2] == smallDigitImages[d]) digit = d;
      }
    }
    // -1 is returned only when the rightmost position holds no digit; a gap further left just ends
    // the number.
    if (digit < 0) return j == 0 ? -1 : value;
    value += digit * scale;
  }
}

// Returns the handle of the first DrawGraphAt at exactly (x, y); 0 when nothing is drawn there.
int handleDrawnAt(const std::vector<headless::Call>& calls, int x, int y) {
  for (const auto& c : calls) {
    if (isDraw(c, x, y)) return static_cast<int>(c.args[2]);
  }
  return 0;
}

struct BarLines {
  int shimmer = 0, yellow = 0, red = 0;
};
// Counts the one-pixel line segments on row y by colour, so each count is a length in pixels.
// Colours other than yellow and red count as shimmer.
BarLines barAt(const std::vector<headless::Call>& calls, int y) {
  BarLines bar;
  const unsigned int yellow = ScreenColorFromRgb(250, 250, 0);
  const unsigned int red = ScreenColorFromRgb(250, 0, 0);
  for (const auto& c : calls) {
    if (c.op != "DrawLineSegment" || c.args[1] != y) continue;
    // The segments must run left to right from x 90, each one pixel past the last, whatever their
    // colour.
    EXPECT_EQ(c.args[0], 90 + bar.shimmer + bar.yellow + bar.red) << "lines in order";
    if (c.args[4] == yellow) bar.yellow += 1;
    else if (c.args[4] == red) bar.red += 1;
    else bar.shimmer += 1;
  }
  return bar;
}

TEST_F(ShipSettingsScreenTest, OpeningResetsTheShipAndTheCourseRecords) {
  struct Case {
    uint32_t gradesLow, gradesHigh;
    uint8_t d3Before, d4Before;
    uint8_t d3After, d4After;
  };
  // A nonzero 3-bit grade at bit 27 of the low word, or at bit 12 of the high word, sets the
  // matching cleared-before flag. The last two cases set every other bit and show that other
  // grades neither set the flags nor clear flags already set.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0},
      {1u << 27, 0, 0, 0, 1, 0},                    // difficulty 3 stage 5 cleared
      {0, 5u << 12, 0, 0, 0, 1},                    // difficulty 4 stage 5 cleared
      {~(7u << 27), ~(7u << 12), 1, 1, 1, 1},       // other grades only: flags kept
      {~(7u << 27), ~(7u << 12), 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.gradesLow << " " << c.gradesHigh);
    bestGradesLow = c.gradesLow;
    bestGradesHigh = c.gradesHigh;
    difficulty3ClearedBefore = c.d3Before;
    difficulty4ClearedBefore = c.d4Before;
    // Each course field gets a value other than its reset value, so every reset below is actually
    // observed.
    courseMaxCombo = 77;
    noDamageAchieved = noGuardAchieved = redZoneAchieved = sharpshooterAchieved = 1;
    shipStyle = 2;
    shipFrame = 5;
    shipPlugin = 3;
    shipType = 0;
    playerMaxHp = 500.0;
    playerMaxEnergy = 50.0;
    attackFactor = damageTakenFactor = 3.0f;

    headless::EnableLog(true);
    headless::ClearLog();
    ShipSettingsScreen screen;
    // The log covers only the constructor, so the checks below concern what opening the screen
    // does.
    const std::vector<headless::Call> calls = headless::Log();
    headless::EnableLog(false);

    EXPECT_EQ(difficulty3ClearedBefore, c.d3After);
    EXPECT_EQ(difficulty4ClearedBefore, c.d4After);
    EXPECT_EQ(courseMaxCombo, 0u);
    EXPECT_EQ(noDamageAchieved + noGuardAchieved + redZoneAchieved + sharpshooterAchieved, 0);
    EXPECT_EQ(shipStyle, 0);
    EXPECT_EQ(shipFrame, 0);
    EXPECT_EQ(shipPlugin, 0);
    EXPECT_EQ(shipType, 1);
    EXPECT_EQ(playerMaxHp, 1000.0);
    EXPECT_EQ(playerMaxEnergy, 100.0);
    EXPECT_EQ(attackFactor, 1.0f);
    EXPECT_EQ(damageTakenFactor, 1.0f);
    // The menu sounds come on top of what is loaded; the ship-settings music
    // starts whatever plays.
    int loaded = 0;
    for (const auto& call : calls) {
      EXPECT_NE(call.op, "DeleteAllSounds");
      if (call.op == "LoadSoundFile") loaded += 1;
    }
    // Three sounds are loaded without deleting what was loaded before, and sounds[0] holds a valid
    // handle.
    EXPECT_EQ(loaded, 3);
    EXPECT_GT(screen.sounds[0], 0);
    int musicStarts = 0;
    for (const auto& call : calls) {
      if (call.op != "PlayMusicFile") continue;
      musicStarts += 1;
      EXPECT_EQ(call.text, musicFileNames[1]);
      EXPECT_EQ(call.args[0], 3);
    }
    EXPECT_EQ(musicStarts, 1);
    // The constructor also sets the fade level to 255 and the fade step to 8.
    EXPECT_EQ(screen.musicLevel, 255);
    EXPECT_EQ(screen.musicFadeStep, 8);
  }
}

TEST_F(ShipSettingsScreenTest, WaysOutOfTheScene) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> presses;  // (frame, key), each held one frame
    std::pair<int, int> holdFrom0;             // key held from the first frame to this frame
    int scene;
    int presents;
    int decides, cancels;
  };
  // In every case the total presents equal the present count of the press that leaves plus 35. For
  // example, C at 38 gives 73, X at 32 gives 67 and X at 36 gives 71. In the held case, X is down
  // through 40 and counts only when pressed again at 42, giving 77.
  const Case cases[] = {
      // 31 frames of fade-in, input from the 32nd, then 34 leaving frames.
      // The buttons' latches are first cleared on the 32nd frame.
      {"start", {{32, Key::Down}, {34, Key::Down}, {36, Key::Down}, {38, Key::C}}, {0, -1},
       SceneNumber::Stage, 73, 1, 0},
      {"cancel at once", {{32, Key::X}}, {0, -1}, SceneNumber::Title, 67, 0, 1},
      {"presses during the fade-in count for nothing", {{10, Key::C}, {40, Key::X}}, {0, -1},
       SceneNumber::Title, 75, 0, 1},
      {"cancel held from the title counts after release", {{42, Key::X}}, {Key::X, 40},
       SceneNumber::Title, 77, 0, 1},
      {"cancel on a list returns to the column", {{32, Key::C}, {34, Key::X}, {36, Key::X}},
       {0, -1}, SceneNumber::Title, 71, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [frame, key] : c.presses) holdOn(frame, frame, key);
    // A second value of -1 means no key is held from the start.
    if (c.holdFrom0.second >= 0) holdOn(0, c.holdFrom0.second, c.holdFrom0.first);
    runScene();
    EXPECT_EQ(currentScene, c.scene);
    EXPECT_EQ(headless::PresentCount(), c.presents);
    EXPECT_EQ(playsOf("sound/decide.wav"), c.decides);
    EXPECT_EQ(playsOf("sound/cancel.wav"), c.cancels);
    EXPECT_EQ(musicStops, 1);
    // A fresh library for the next case.
    TearDown();
    SetUp();
    held.clear();
    plays.clear();
    musicStops = 0;
  }
}

TEST_F(ShipSettingsScreenTest, LeavingFadesTheMusicAndStopsIt) {
  bgmVolume = 5000;  // level 127, lowered by 4 per leaving frame
  std::vector<int> volumes;
  {
    auto screen = open();
    // The tap's release frame is already a leaving frame, so the first logged volume is the second
    // step down: 127 - 8 = 119.
    tap(*screen, {Key::X});
    headless::EnableLog(true);
    headless::ClearLog();
    // Runs until frame() returns something other than FrameEnd::kNext; the frame that ends the
    // screen is logged too.
    for (int i = 0; i < 100 && screen->frame() == FrameEnd::kNext; ++i) {
    }
    for (const auto& call : headless::Log()) {
      if (call.op == "SetMusicVolume") volumes.push_back(static_cast<int>(call.args[0]));
    }
    headless::ClearLog();
  }
  // 34 leaving frames, one of them taken by the release frame of the tap.
  ASSERT_EQ(volumes.size(), 33u);
  EXPECT_EQ(volumes.front(), 127 - 2 * 4);
  EXPECT_EQ(volumes.back(), 0);  // below 0 is given as 0
  bool stopped = false;
  // The log was cleared after the last frame and is still enabled, so this stop comes from
  // destroying the screen at the end of the block.
  for (const auto& call : headless::Log()) stopped |= call.op == "StopMusicPlayback";
  headless::EnableLog(false);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(currentScene, SceneNumber::Title);
}

TEST_F(ShipSettingsScreenTest, EscEndsTheSceneWithoutASuccessor) {
  // Esc is down from present 50, and the scene ends after exactly 50 presents, stopping the music
  // once.
  holdOn(50, 60, Key::Esc);
  runScene();
  EXPECT_EQ(currentScene, SceneNumber::ShipSettings);
  EXPECT_EQ(musicStops, 1);
  EXPECT_EQ(headless::PresentCount(), 50);
}

TEST_F(ShipSettingsScreenTest, ACourseSetUpThroughTheScene) {
  // The presses sit two frames apart so that each has a release frame between them. On each row, C
  // opens the list, Down moves to the entry and C decides it; Down then moves on to the next row.
  unlockFlags = 0x0F000000;  // style 2
  pluginLevels[1] = 1;       // plug-in 2
  // Style 2, frame 1, plug-in 2, then start; three V presses on the start row.
  int f = 32;
  auto press = [&](int key) {
    holdOn(f, f, key);
    f += 2;
  };
  press(Key::C);
  press(Key::Down);
  press(Key::Down);
  press(Key::C);  // style 2
  press(Key::Down);
  press(Key::C);
  press(Key::Down);
  press(Key::C);  // frame 1
  press(Key::Down);
  press(Key::C);
  press(Key::Down);
  press(Key::C);  // plug-in 2
  press(Key::Down);
  press(Key::V);
  press(Key::V);
  press(Key::V);
  press(Key::C);
  runScene();
  EXPECT_EQ(currentScene, SceneNumber::Stage);
  EXPECT_EQ(shipStyle, 2);
  EXPECT_EQ(shipFrame, 1);
  EXPECT_EQ(shipPlugin, 2);
  // Three V presses on the start row turn shipType from its reset value 1 to 0.
  EXPECT_EQ(shipType, 0);
}

TEST_F(ShipSettingsScreenTest, LockedEntriesAreShownLockedAndRefused) {
  struct Case {
    const char* name;
    uint32_t flags;
    int pluginOwned;  // -1 none
    int row, entry;   // the entry tried
    bool chosen;
  };
  // Flag bits work in groups of four: bits 0-3 open frame 7, bits 4-7 frame 6, bits 20-23 frame 2
  // and bits 24-27 style 2. A single bit of a group is enough, as bit 4 and bit 23 show. A plug-in
  // opens only when its own level in pluginLevels is nonzero.
  const Case cases[] = {
      {"style 2 locked", 0, -1, 0, 2, false},
      {"frame 2 locked", 0, -1, 1, 2, false},
      {"frame 7 locked", 0, -1, 1, 7, false},
      {"plug-in 1 locked", 0, -1, 2, 0, false},
      {"style 1 always open", 0, -1, 0, 1, true},
      {"frame 1 always open", 0, -1, 1, 1, true},
      {"bits 0-3 open frame 7", 0x0000000F, -1, 1, 7, true},
      {"bits 0-3 leave frame 6 locked", 0x0000000F, -1, 1, 6, false},
      {"bits 4-7 open frame 6", 0x00000010, -1, 1, 6, true},
      {"bits 20-23 open frame 2", 0x00800000, -1, 1, 2, true},
      {"bits 28-31 open nothing", 0xF0000000u, -1, 0, 2, false},
      {"an owned plug-in", 0, 3, 2, 3, true},
      {"owning plug-in 4 leaves plug-in 3 locked", 0, 3, 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unlockFlags = c.flags;
    for (int32_t& level : pluginLevels) level = 0;
    if (c.pluginOwned >= 0) pluginLevels[c.pluginOwned] = 2;
    auto screen = open();
    tapTimes(*screen, Key::Down, c.row);
    tap(*screen, {Key::C});
    // settingsMode row + 1 means that row's list is open.
    ASSERT_EQ(screen->settingsMode, c.row + 1);
    tapTimes(*screen, Key::Down, c.entry);
    headless::EnableLog(true);
    headless::ClearLog();
    tap(*screen, {Key::C});
    int decides = 0;
    for (const auto& call : headless::Log()) {
      decides += call.op == "PlaySoundHandle" && call.args[0] == screen->sounds[1];
    }
    headless::EnableLog(false);
    EXPECT_EQ(decides, 1) << "the decide sound plays, locked or not";
    EXPECT_EQ(screen->settingsMode, c.chosen ? kSettingsMainColumn : c.row + 1);
    // shipPlugin is one above the list entry, so a refused plug-in reads as -1 here, while a
    // refused style or frame stays 0.
    const int got = c.row == 0 ? shipStyle : c.row == 1 ? shipFrame : shipPlugin - 1;
    EXPECT_EQ(got, c.chosen ? c.entry : (c.row == 2 ? -1 : 0));
  }
}

TEST_F(ShipSettingsScreenTest, NothingUnlockedShowsLockedCells) {
  auto screen = open();
  // frameImages[8] is the image drawn for every locked cell.
  const int locked = screen->frameImages[8];
  std::vector<headless::Call> calls = loggedFrame(*screen);
  // Styles at x 350: two open entries, style 2 locked.
  EXPECT_EQ(handleDrawnAt(calls, 350, 123), screen->styleImages[0]);
  EXPECT_EQ(handleDrawnAt(calls, 350, 158), screen->styleImages[1]);
  EXPECT_EQ(handleDrawnAt(calls, 350, 193), locked);
  EXPECT_EQ(handleDrawnAt(calls, 30, 277), locked) << "no plug-in";
  // On the plug-in row, once the ring has turned: all four locked.
  tapTimes(*screen, Key::Down, 2);
  // The lists slide on a turning ring, so 20 frames pass before the entries are read at their rest
  // positions, 35 pixels apart from y 123.
  for (int i = 0; i < 20; ++i) screen->frame();
  calls = loggedFrame(*screen);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(handleDrawnAt(calls, 350, 123 + 35 * i), locked) << i;
  tap(*screen, {Key::Down});  // the frame list is gone from the ring
  for (int i = 0; i < 20; ++i) screen->frame();
  calls = loggedFrame(*screen);
  // The eighth slot holds only frames, so nothing is drawn there once the plug-in list has
  // replaced them.
  EXPECT_EQ(handleDrawnAt(calls, 350, 123 + 35 * 7), 0);
}

TEST_F(ShipSettingsScreenTest, FramePreviewAndTheCountAfterTheDecide) {
  unlockFlags = 0x00000F00;  // frame 5
  auto screen = open();
  tap(*screen, {Key::Down});
  tap(*screen, {Key::C});
  tapTimes(*screen, Key::Down, 5);
  std::vector<headless::Call> calls = loggedFrame(*screen);
  EXPECT_EQ(numberAt(calls, 570, 415), 100);
  EXPECT_EQ(handleDrawnAt(calls, 590, 415), smallDigitImages[11]);
  EXPECT_EQ(numberAt(calls, 615, 415), 200);
  EXPECT_EQ(numberAt(calls, 570, 430), 100);
  EXPECT_EQ(handleDrawnAt(calls, 590, 430), smallDigitImages[12]);
  EXPECT_EQ(numberAt(calls, 615, 430), 50);
  // Each bar is 150 pixels for 1000 hit points or 100 energy. Here 75 pixels of shimmer is what
  // remains after the preview, and 75 of red is what the previewed frame would take away.
  BarLines hp = barAt(calls, 420);
  EXPECT_EQ(hp.shimmer, 75);
  EXPECT_EQ(hp.red, 75);
  BarLines energy = barAt(calls, 435);
  EXPECT_EQ(energy.shimmer, 75);  // 50 energy of 100
  EXPECT_EQ(energy.red, 75);

  // C is held only during the first logged frame, which decides frame 5; the list then closes and
  // the shown values count toward the chosen ones.
  headless::SetKey(Key::C, true);
  std::vector<int> attack, defence, red;
  for (int i = 0; i < 30; ++i) {
    calls = loggedFrame(*screen);
    headless::SetKey(Key::C, false);
    attack.push_back(numberAt(calls, 570, 415));
    defence.push_back(numberAt(calls, 570, 430));
    red.push_back(barAt(calls, 420).red);
    EXPECT_EQ(handleDrawnAt(calls, 590, 415), 0) << "no difference shown with the list shut";
  }
  EXPECT_EQ(shipFrame, 5);
  // After the decide, attack climbs by 10 a frame until it stops at 300.
  EXPECT_EQ(attack[0], 110);
  EXPECT_EQ(attack[1], 120);
  EXPECT_EQ(attack[19], 300);
  EXPECT_EQ(attack[29], 300);
  EXPECT_EQ((std::vector<int>(defence.begin(), defence.begin() + 6)),
            (std::vector<int>{90, 80, 70, 60, 50, 50}));
  // Hit points fall by 20 a frame, and each 20 is 3 pixels of red: 980 gives 72 and 960 gives 69,
  // down to none once 500 is reached.
  EXPECT_EQ(red[0], 72);  // 980 hit points shown
  EXPECT_EQ(red[1], 69);
  EXPECT_EQ(red[24], 0);  // 500 reached after 25 frames
  EXPECT_EQ(barAt(calls, 420).shimmer, 75);
}

TEST_F(ShipSettingsScreenTest, StylePreviewGainsInYellowAndCancelKeepsTheChoice) {
  auto screen = open();
  tap(*screen, {Key::C});
  tap(*screen, {Key::Down});  // style 1: 1500 hit points, 150 energy
  std::vector<headless::Call> calls = loggedFrame(*screen);
  // Style 1's 1500 hit points make 225 pixels, 150 in shimmer and the 75 gained in yellow; its 150
  // energy likewise adds 75 of yellow.
  EXPECT_EQ(barAt(calls, 420).shimmer, 150);
  EXPECT_EQ(barAt(calls, 420).yellow, 75);
  EXPECT_EQ(barAt(calls, 435).yellow, 75);
  tap(*screen, {Key::C});
  EXPECT_EQ(shipStyle, 1);
  for (int i = 0; i < 30; ++i) screen->frame();
  EXPECT_EQ(screen->shownHp, 1500);
  EXPECT_EQ(screen->shownEnergy, 150);

  // Open the list again (its cursor starts on style 0), then cancel: the
  // choice and the preview stay.
  tap(*screen, {Key::C});
  calls = loggedFrame(*screen);
  // With the list reopened on style 0, the preview shows the 500 hit points it would take from
  // 1500 as 75 red pixels.
  EXPECT_EQ(barAt(calls, 420).red, 75);
  tap(*screen, {Key::X});
  EXPECT_EQ(screen->settingsMode, kSettingsMainColumn);
  EXPECT_EQ(screen->settingsPhase, kSettingsTakingInput);
  EXPECT_EQ(shipStyle, 1);
  calls = loggedFrame(*screen);
  // After the cancel, the bar shows the kept choice alone: 225 shimmer pixels for 1500 hit points,
  // with no gain or loss drawn.
  EXPECT_EQ(barAt(calls, 420).shimmer, 225);
  EXPECT_EQ(barAt(calls, 420).red + barAt(calls, 420).yellow, 0);
}

TEST_F(ShipSettingsScreenTest, MoveAndDecideInOneFrameShowTheDecidedFrame) {
  // The preview adds come from the entry decided, even when the cursor
  // reached it in the same frame.
  auto screen = open();
  tap(*screen, {Key::Down});
  tap(*screen, {Key::C});
  // Down and C in one frame decide the entry the cursor lands on, so the chosen values come from
  // entry 1, not entry 0.
  tap(*screen, {Key::Down, Key::C});  // frame 1 at once
  EXPECT_EQ(shipFrame, 1);
  EXPECT_EQ(screen->chosenAttack, 13);
  EXPECT_EQ(screen->chosenDefence, 7);
  tap(*screen, {Key::Up});
  tap(*screen, {Key::C});
  tap(*screen, {Key::Down, Key::C});  // style 1 at once
  EXPECT_EQ(shipStyle, 1);
  EXPECT_EQ(screen->chosenHp, 1500);
  EXPECT_EQ(screen->chosenEnergy, 150);
}

TEST_F(ShipSettingsScreenTest, ListCursorStopsAtTheEnds) {
  unlockFlags = 0x0FFFFFFF;
  for (int32_t& level : pluginLevels) level = 1;
  // The index of the last entry of the style, frame and plug-in lists; the cursor goes no further
  // at either end.
  const int last[3] = {2, 7, 3};
  auto screen = open();
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    tap(*screen, {Key::C});
    tap(*screen, {Key::Up});
    EXPECT_EQ(screen->listCursor, 0);
    tapTimes(*screen, Key::Down, 10);
    EXPECT_EQ(screen->listCursor, last[row]);
    tap(*screen, {Key::C});
    tap(*screen, {Key::Down});
  }
  EXPECT_EQ(shipStyle, 2);
  EXPECT_EQ(shipFrame, 7);
  EXPECT_EQ(shipPlugin, 4);
  // The main cursor stops on the start row (3), and a further Down leaves it there.
  EXPECT_EQ(screen->mainCursor, 3);
  tap(*screen, {Key::Down});
  EXPECT_EQ(screen->mainCursor, 3);
}

// Z clears the plug-in whether the cursor is on the plug-in row of the main column or inside the
// open plug-in list, which stays open. On the frame row and the start row, Z does nothing.
TEST_F(ShipSettingsScreenTest, ZClearsThePluginOnItsRowOnly) {
  pluginLevels[0] = 1;
  auto screen = open();
  tapTimes(*screen, Key::Down, 2);
  tap(*screen, {Key::C});
  tap(*screen, {Key::C});
  ASSERT_EQ(shipPlugin, 1);
  tap(*screen, {Key::Z});
  EXPECT_EQ(shipPlugin, 0);

  tap(*screen, {Key::C});
  tap(*screen, {Key::C});
  ASSERT_EQ(shipPlugin, 1);
  tap(*screen, {Key::C});  // list open
  tap(*screen, {Key::Z});
  EXPECT_EQ(shipPlugin, 0);
  EXPECT_EQ(screen->settingsMode, kSettingsPluginList);
  tap(*screen, {Key::C});
  ASSERT_EQ(shipPlugin, 1);

  tap(*screen, {Key::Up});
  tap(*screen, {Key::Z});
  EXPECT_EQ(shipPlugin, 1) << "frame row";
  tapTimes(*screen, Key::Down, 2);
  tap(*screen, {Key::Z});
  EXPECT_EQ(shipPlugin, 1) << "start row";
}

TEST_F(ShipSettingsScreenTest, HighlightFadesInAndRingTurns) {
  auto screen = open();
  for (int i = 0; i < 30; ++i) screen->frame();
  ASSERT_EQ(screen->barAlpha, 250);
  // Down is held for the first logged frame only, which moves the cursor and restarts the
  // highlight.
  headless::SetKey(Key::Down, true);
  std::vector<int> alphas, xs;
  std::vector<std::vector<headless::Call>> frames;
  for (int i = 0; i < 22; ++i) {
    frames.push_back(loggedFrame(*screen));
    headless::SetKey(Key::Down, false);
    alphas.push_back(screen->barAlpha);
    for (const auto& c : frames.back()) {
      if (c.op == "DrawGraphAt" && c.args[2] == screen->barImage) {
        xs.push_back(static_cast<int>(c.args[0]));
        EXPECT_EQ(c.args[1], 181);
        EXPECT_EQ(c.blendWeight, alphas.back());
      }
    }
  }
  // Once the cursor moves, the highlight's alpha drops to 51 and climbs by ever smaller steps back
  // to 250, while its x slides from 35 down to -5. Every draw of the bar uses the current alpha as
  // its blend weight.
  EXPECT_EQ(alphas, (std::vector<int>{51,  91,  123, 149, 170, 187, 200, 211, 219, 226, 231,
                                      235, 239, 242, 244, 246, 247, 248, 249, 250, 250, 250}));
  EXPECT_EQ((std::vector<int>(xs.begin(), xs.begin() + 10)),
            (std::vector<int>{35, 27, 21, 16, 11, 8, 5, 3, 2, 0}));
  EXPECT_EQ(xs.back(), -5);

  // Frame 5 of the turn: ringAngle 45, both lists once at weight 30, the old
  // one to the left, the new one coming in from the right.
  int styleDraws = 0, frameDraws = 0;
  // frames[4] is the fifth frame of the turn, in which both lists are drawn at weight 30: three
  // style entries at x 173 and eight frame entries at x 526.
  for (const auto& c : frames[4]) {
    if (c.op != "DrawGraphAt" || c.blendWeight != 30) continue;
    if (c.args[0] == 173) styleDraws += 1;
    else if (c.args[0] == 526) frameDraws += 1;
    else ADD_FAILURE() << "a list entry at x " << c.args[0];
  }
  EXPECT_EQ(styleDraws, 3);
  EXPECT_EQ(frameDraws, 8);
  // After the 22 frames the ring has finished its turn at 90.
  EXPECT_EQ(screen->ringAngle, 90);
}

TEST_F(ShipSettingsScreenTest, SecondShipTakesThreePressesOnTheStartRow) {
  auto screen = open();
  // V counts only on the start row; the third press there switches to the second ship, and moving
  // away and back keeps the count.
  tap(*screen, {Key::V});  // not on the start row: not counted
  tapTimes(*screen, Key::Down, 3);
  tapTimes(*screen, Key::V, 2);
  EXPECT_EQ(shipType, 1);
  // Moves away and back, and other input, keep the count.
  tap(*screen, {Key::Up});
  tap(*screen, {Key::V});
  tap(*screen, {Key::Down});
  EXPECT_EQ(shipType, 1);
  // A held V counts as one press; after the third press the count stays at 3, and further presses
  // leave shipType at 0.
  headless::SetKey(Key::V, true);  // held: one press only
  for (int i = 0; i < 5; ++i) screen->frame();
  headless::SetKey(Key::V, false);
  screen->frame();
  EXPECT_EQ(shipType, 0);
  tapTimes(*screen, Key::V, 3);
  EXPECT_EQ(shipType, 0);
  EXPECT_EQ(screen->secondShipCount, 3);
  screen.reset();

  // The next visit starts over with the standard ship.
  screen = open();
  EXPECT_EQ(shipType, 1);
  tapTimes(*screen, Key::Down, 3);
  tapTimes(*screen, Key::V, 2);
  EXPECT_EQ(shipType, 1);
}

}  // namespace
