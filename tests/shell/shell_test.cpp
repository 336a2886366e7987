// Scene table, configuration files, key-or-pad input, frame pacing, trig tables.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "audio.h"
#include "pack_writer.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "shell/temp_dir.h"
#include "shell/trunc_int.h"

namespace {

TEST(SceneTable, EveryNumberCallsItsScene) {
  struct Row {
    int scene;
    void (*fn)();
  } rows[] = {{SceneNumber::Title, titleScene},
              {SceneNumber::Stage, stageScene},
              {SceneNumber::StageResult, stageResultScene},
              {SceneNumber::GameOver, gameOverScene},
              {SceneNumber::Logo, logoScene},
              {SceneNumber::VersusMenu, versusMenuScene},
              {SceneNumber::Options, optionsScene},
              {SceneNumber::Records, recordsScene},
              {SceneNumber::CourseResult, courseResultScene},
              {SceneNumber::ShipSettings, shipSettingsScene},
              {SceneNumber::Keyword, keywordScene}};
  for (const Row& r : rows) {
    SceneTableEntry e = sceneTableEntry(r.scene);
    EXPECT_EQ(e.scene, r.fn) << r.scene;
    EXPECT_EQ(e.versus, nullptr) << r.scene;
  }
  struct Versus {
    int scene;
    bool p1Computer, p2Computer;
  } battles[] = {{SceneNumber::VersusHumanComputer, false, true},
                 {SceneNumber::VersusComputerHuman, true, false},
                 {SceneNumber::VersusTwoHumans, false, false},
                 {SceneNumber::VersusTwoComputers, true, true}};
  for (const Versus& v : battles) {
    SceneTableEntry e = sceneTableEntry(v.scene);
    EXPECT_EQ(e.scene, nullptr);
    EXPECT_EQ(e.versus, versusBattleScene) << v.scene;
    EXPECT_EQ(e.player1IsComputer, v.p1Computer) << v.scene;
    EXPECT_EQ(e.player2IsComputer, v.p2Computer) << v.scene;
  }
  for (int none : {1, 7, 17, -1, 1000}) {
    SceneTableEntry e = sceneTableEntry(none);
    EXPECT_EQ(e.scene, nullptr) << none;
    EXPECT_EQ(e.versus, nullptr) << none;
  }
}

TEST(SceneTable, NumberWithoutSceneReturnsAtOnce) {
  headless::Enable(1);
  ASSERT_EQ(InitLibrary(), 0);
  int before = headless::PresentCount();
  currentScene = 7;
  runScene();
  EXPECT_EQ(headless::PresentCount(), before);
  EXPECT_EQ(currentScene, 7);
  EndLibrary();
}

// Every saved volume 0..10000 gives bgmVolume x 255 / 10000 in unsigned
// arithmetic; levels off the scale, even where a 32-bit product would wrap,
// give the nearer end.
TEST(MusicVolume, EverySavedValueAndLevelsOffTheScale) {
  for (uint32_t saved = 0; saved <= 10000; ++saved)
    ASSERT_EQ(libraryMusicVolume(saved), int(saved * 255u / 10000u)) << saved;
  for (int64_t level : {int64_t{10001}, int64_t{16843010}, int64_t{UINT32_MAX}})
    EXPECT_EQ(libraryMusicVolume(level), 255) << level;
  for (int64_t level : {int64_t{-1}, int64_t{-40}, int64_t{INT32_MIN}})
    EXPECT_EQ(libraryMusicVolume(level), 0) << level;
}

TEST(KeyConf, ParsesLikeTheSixteenNumberFormat) {
  struct Case {
    const char* text;
    int32_t want[4];
  } cases[] = {
      {"16 32\n64\t128", {16, 32, 64, 128}},
      {"  +5 -3 0 7 extra", {5, -3, 0, 7}},
      {"1 2 x 4", {1, 2, 0, 0}},            // not a number: it and the rest stay 0
      {"12abc 4", {12, 0, 0, 0}},
      {"99999999999999999999999 -99999999999999999999 3", {INT32_MAX, INT32_MIN, 3, 0}},
      {"", {0, 0, 0, 0}},
      {"- 5", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    int32_t masks[16] = {};
    parseKeyConf(c.text, masks);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(masks[i], c.want[i]) << c.text << " #" << i;
    for (int i = 4; i < 16; ++i) EXPECT_EQ(masks[i], 0);
  }
  int32_t all[16] = {};
  parseKeyConf("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", all);
  EXPECT_EQ(all[0], 1);
  EXPECT_EQ(all[15], 16);
}

TEST(ReadLine, CutsLongLinesAndKeepsTheBufferAtEnd) {
  TempDir dir;
  std::string longLine(300, 'a');
  // A CR LF reads as one line feed, so a 258-character line ending in CR LF
  // still fits the buffer whole. The rest of a longer line is skipped: it
  // does not become the next entry and shift the ones after it.
  writeWholeFile(dir.file("list.txt"), longLine + "\nshort\r\n" + std::string(258, 'b') +
                                           "\r\n" + std::string(259, 'c') + "\r\nnext\rx\n");
  FILE* f = std::fopen(dir.file("list.txt").c_str(), "r");
  ASSERT_NE(f, nullptr);
  char buffer[260];
  readLine(buffer, 260, f);
  EXPECT_EQ(std::string(buffer), std::string(259, 'a'));
  readLine(buffer, 260, f);
  EXPECT_STREQ(buffer, "short");
  readLine(buffer, 260, f);
  EXPECT_EQ(std::string(buffer), std::string(258, 'b'));
  readLine(buffer, 260, f);  // exactly what fits, then its CR LF
  EXPECT_EQ(std::string(buffer), std::string(259, 'c'));
  readLine(buffer, 260, f);  // a CR alone stays
  EXPECT_STREQ(buffer, "next\rx");
  readLine(buffer, 260, f);  // end of file: the buffer keeps its text
  EXPECT_STREQ(buffer, "next\rx");
  std::fclose(f);
}

TEST(SoundList, MissingLinesLoadNothing) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("sound"));
  writeWholeFile(dir.file("sound/sound.txt"), std::string("a.wav\nb.wav\n"));
  ScopedChdir cd(dir.path);
  headless::Enable(1);
  ASSERT_EQ(InitLibrary(), 0);
  headless::EnableLog(true);
  headless::ClearLog();
  int handles[3] = {9, 9, 9};
  loadSoundList(2, 4, handles);  // line 2 exists, lines 3 and 4 do not
  EXPECT_EQ(handles[1], 0);
  EXPECT_EQ(handles[2], 0);
  std::vector<std::string> loaded;
  for (const auto& call : headless::Log())
    if (call.op == "LoadSoundFile") loaded.push_back(call.text);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0], "b.wav");

  std::filesystem::remove(dir.file("sound/sound.txt"));
  int none[3] = {9, 9, 9};
  loadSoundList(1, 3, none);
  EXPECT_EQ(none[0], 0);
  EXPECT_EQ(none[2], 0);
  headless::EnableLog(false);
  EndLibrary();
}

// A line may name anything: a device, a FIFO, a path out of the folder.
// Each such file is refused at once with its line on stderr, and a line too
// long for the buffer is cut without its rest becoming the next line.
TEST(SoundList, LinesNamingDevicesFifosOrTooLongAreRefusedAndShiftNothing) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("sound"));
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/urandom", dir.file("random.wav"));
  writeWholeFile(dir.file("good.wav"), encodeWav(std::vector<int16_t>(2000, 100)));
  writeWholeFile(dir.file("sound/sound.txt"),
                 "/dev/zero\n../../../../../../dev/zero\r\nfifo\n" + std::string(300, 'x') +
                     "\ngood.wav\nrandom.wav\n");
  ScopedChdir cd(dir.path);
  headless::Enable(1);
  ASSERT_EQ(InitLibrary(), 0);
  int handles[6] = {};
  ::testing::internal::CaptureStderr();
  loadSoundList(1, 6, handles);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EndLibrary();
  const std::string lines[] = {
      "sound file \"/dev/zero\": not a regular file\n",
      "sound file \"../../../../../../dev/zero\": not a regular file\n",
      "sound file \"fifo\": not a regular file\n",
      "sound file \"" + std::string(259, 'x') + "\": cannot be read: File name too long\n",
      "sound file \"random.wav\": not a regular file\n",
  };
  std::string expected;
  for (const std::string& line : lines) expected += line;
  EXPECT_EQ(err, expected);
  for (int i : {0, 1, 2, 3, 5}) EXPECT_EQ(handles[i], -1) << "line " << i + 1;
  EXPECT_GT(handles[4], 0) << "line 5 is still good.wav";
}

// A list that cannot be used says so in one line, each time it is read, and
// the game goes on without it.
TEST(ConfigLists, MissingEmptyOrUnusableListsSaySoInOneLine) {
  const struct {
    const char* what;
    void (*make)(const std::string& path);
    const char* why;
  } cases[] = {
      {"missing", [](const std::string&) {}, "missing"},
      {"empty", [](const std::string& p) { writeWholeFile(p, std::string()); }, "empty"},
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
       "not a regular file"},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "not a regular file"},
      {"a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "not a regular file"},
      {"past its bound",
       [](const std::string& p) {
         writeWholeFile(p, std::string("a.ogg\n"));
         std::filesystem::resize_file(p, (1u << 20) + 1);
       },
       "larger than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::create_directories(dir.file("music"));
    std::filesystem::create_directories(dir.file("sound"));
    c.make(dir.file("music/music.txt"));
    c.make(dir.file("sound/sound.txt"));
    ScopedChdir cd(dir.path);
    std::memset(musicFileNames, 0, sizeof musicFileNames);
    int handles[3] = {9, 9, 9};
    ::testing::internal::CaptureStderr();
    readMusicList();
    loadSoundList(1, 3, handles);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("music/music.txt: ") + c.why + "; no music is played\n" +
                  "sound/sound.txt: " + c.why + "; no sound effects are loaded\n");
    EXPECT_STREQ(musicFileNames[0], "");
    EXPECT_EQ(handles[0], 0);
    EXPECT_EQ(handles[2], 0);
  }
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable(1);
    ASSERT_EQ(InitLibrary(), 0);
    for (int i = 0; i < 16; ++i) padButtonMasks[i] = 0;
  }
  void TearDown() override {
    headless::ReleaseAllKeys();
    headless::SetPadState(1, 0);
    padCount = 0;
    EndLibrary();
  }
};

TEST_F(InputTest, PadButtonsStandInForTheirKeys) {
  padButtonMasks[0] = 16;        // C: button 0
  padButtonMasks[1] = 32 | 64;   // X: button 1 or 2
  padButtonMasks[2] = 0;         // Z: no button
  padButtonMasks[4] = 8;         // Up
  headless::SetPadCount(1);
  struct Case {
    int pads;       // padCount
    int padState;
    int keyDown;    // key held, or 0
    int key;
    int want;
  } cases[] = {
      {1, 16, 0, Key::C, 1},
      {1, 64, 0, Key::X, 1},        // either bit of a two-bit mask
      {1, 32, 0, Key::X, 1},
      {1, 0xFFFF, 0, Key::Z, 0},    // mask 0 never counts
      {1, 0, Key::Z, Key::Z, 1},    // the key still works
      {1, 8, 0, Key::Up, 1},
      {1, 0xFFFF, 0, Key::Esc, 0},  // keys without a mask read the keyboard only
      {0, 16, 0, Key::C, 0},        // no pads counted: keyboard only
      {0, 0, Key::C, Key::C, 1},
  };
  for (const Case& c : cases) {
    padCount = c.pads;
    headless::SetPadState(1, c.padState);
    headless::ReleaseAllKeys();
    if (c.keyDown) headless::SetKey(c.keyDown, true);
    EXPECT_EQ(isInputDown(c.key), c.want) << "key " << c.key << " state " << c.padState;
  }
}

TEST_F(InputTest, VersusPlayerOneUsesNMCommaPeriod) {
  padButtonMasks[0] = 16;
  padButtonMasks[1] = 32;
  padButtonMasks[2] = 64;
  padButtonMasks[3] = 128;
  padCount = 1;
  headless::SetPadCount(1);
  struct Case {
    int key, state;
  } cases[] = {{Key::Comma, 16}, {Key::M, 32}, {Key::N, 64}, {Key::Period, 128}};
  for (const Case& c : cases) {
    headless::SetPadState(1, c.state);
    EXPECT_EQ(isVersusP1InputDown(c.key), 1) << c.key;
    EXPECT_EQ(isInputDown(c.key), 0) << c.key;  // these keys have no mask there
  }
  headless::SetPadState(1, 16);
  EXPECT_EQ(isVersusP1InputDown(Key::C), 0);
}

TEST_F(InputTest, WrittenOutTestReadsTheGivenPad) {
  headless::SetPadCount(2);
  padCount = 2;
  headless::SetPadState(2, 4);
  EXPECT_EQ(isControlDown(2, 4, Key::H), 1);
  EXPECT_EQ(isControlDown(1, 4, Key::H), 0);
  padCount = 0;
  EXPECT_EQ(isControlDown(2, 4, Key::H), 0);
  headless::SetKey(Key::H, true);
  EXPECT_EQ(isControlDown(2, 0, Key::H), 1);
}

class FrameLimiterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable(1);
    ASSERT_EQ(InitLibrary(), 0);
  }
  void TearDown() override {
    headless::ReleaseAllKeys();
    EndLibrary();
  }
  // Waits one frame that started at `last` with the clock at `now`; returns the
  // clock reading at which the frame was let through.
  int waitFrom(double last, int now) {
    limiter.lastFrameTime = last;
    headless::SetClock(now);
    limiter.waitFrame();
    EXPECT_EQ(limiter.lastFrameTime, GetMilliseconds(0));
    return int(limiter.lastFrameTime);
  }
  FrameLimiter limiter;
};

TEST_F(FrameLimiterTest, HoldsFramesToSixteenMilliseconds) {
  // The clock moves 1 ms with every message pump of the headless backend.
  EXPECT_EQ(waitFrom(1000, 1010), 1016);  // a 10 ms frame waits until 16 ms
  EXPECT_EQ(limiter.measuredRate, 62);
  EXPECT_EQ(waitFrom(1000, 1040), 1041);  // a 40 ms frame goes at once
  EXPECT_EQ(limiter.measuredRate, 24);
  EXPECT_EQ(waitFrom(1000, 999), 1016);   // a clock reading equal to the last frame waits
  EXPECT_EQ(waitFrom(1000, 500), 501);    // a clock that went back lets it through
}

TEST_F(FrameLimiterTest, FirstFrameGoesAtOnceAndEscOrCloseEndTheWait) {
  FrameLimiter fresh;
  EXPECT_EQ(fresh.lastFrameTime, 0.0);
  headless::SetClock(5000);
  fresh.waitFrame();
  EXPECT_EQ(fresh.lastFrameTime, 5001.0);

  headless::SetKey(Key::Esc, true);
  EXPECT_EQ(waitFrom(1000, 1002), 1003);
  headless::ReleaseAllKeys();

  limiter.lastFrameTime = 1000;
  headless::SetClock(1002);
  headless::RequestClose();
  limiter.waitFrame();
  EXPECT_GE(limiter.lastFrameTime, 1002.0);
  EXPECT_LT(limiter.lastFrameTime, 1016.0);
}

TEST(TrigTables, UseTheShortenedPi) {
  fillTrigTables();
  EXPECT_EQ(sinTable[0], 0.0f);
  EXPECT_EQ(cosTable[0], 1.0f);
  EXPECT_EQ(sinTable[90], 1.0f);
  EXPECT_NE(cosTable[90], 0.0f);
  EXPECT_NEAR(cosTable[90], 0.0f, 1e-12);
  EXPECT_EQ(cosTable[90], float(std::cos(90 * 3.141592653589 / 180)));
  EXPECT_EQ(cosTable[180], -1.0f);
  EXPECT_EQ(sinTable[180], float(std::sin(3.141592653589)));
  EXPECT_GT(sinTable[180], 0.0f);
  EXPECT_EQ(sinTable[270], -1.0f);
  EXPECT_EQ(cosTable[270], float(std::cos(270 * 3.141592653589 / 180)));
}

// Truncation toward zero that saturates at the int32 ends and gives 0 for NaN.
TEST(TruncInt, TruncatesTowardZeroAndSaturates) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double in;
    int32_t out;
  } cases[] = {
      {1.9, 1},          {-1.9, -1},   {-0.5, 0},
      {2147483646.9, 2147483646},      {2147483647.0, INT32_MAX},
      {1e300, INT32_MAX}, {inf, INT32_MAX},
      {-2147483647.9, -2147483647},    {-2147483648.0, INT32_MIN},
      {-2147483649.5, INT32_MIN},      {-inf, INT32_MIN}, {std::nan(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(truncInt(c.in), c.out) << c.in;
}

}  // namespace
