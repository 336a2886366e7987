// Start-up of the real executable: each missing or broken input file shows its
// own message and ends the run with its status; a whole data set runs the game.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data_set.h"
#include "pack_writer.h"
#include "platform/platform.h"
#include "shell/save_file.h"
#include "shell/shell.h"
#include "shell/temp_dir.h"

namespace {

// A data set that starts: an empty archive, a valid save file and key.conf.
void writeGoodDataSet(const TempDir& dir) {
  writeWholeFile(dir.file("pack.dat"), buildPack({}));
  writeWholeFile(dir.file("save.dat"), firstSaveFile());
  writeWholeFile(dir.file("key.conf"), std::string("16 32 64 128 8 1 4 2 16 32 64 128 8 1 4 2\n"));
}

struct RunResult {
  int status = -1;
  std::string err;
};

// Runs the game in dir, by default with the headless backend; `env` is the
// env(1) arguments that set up its environment. Every case here ends by
// itself before the first scene; `timeout` only guards against a hang.
RunResult runGame(const TempDir& dir,
                  const std::string& env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy") {
  std::string cmd = "cd '" + dir.path + "' && env " + env + " timeout -s KILL 60 '" +
                    QAV2_EXECUTABLE + "' >/dev/null 2>stderr.txt";
  int raw = std::system(cmd.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(dir.file("stderr.txt"));
  std::stringstream ss;
  ss << in.rdbuf();
  r.err = ss.str();
  return r;
}

struct FailureCase {
  const char* what;
  void (*breakIt)(const TempDir&);
  const char* message;
  int status;
};

const FailureCase kFailures[] = {
    {"missing pack.dat", [](const TempDir& d) { std::remove(d.file("pack.dat").c_str()); },
     "データファイルが存在しません", 1},
    {"pack.dat count past its end",
     [](const TempDir& d) {
       writeWholeFile(d.file("pack.dat"), std::vector<uint8_t>{5, 0, 0, 0, 'A', 'B'});
     },
     "データファイルが存在しません", 1},
    {"pack.dat entry past its end",
     [](const TempDir& d) {
       auto bytes = buildPack({{"A.bmp", std::vector<uint8_t>(100, 7)}});
       bytes.resize(bytes.size() - 1);
       writeWholeFile(d.file("pack.dat"), bytes);
     },
     "データファイルが存在しません", 1},
    {"missing save.dat", [](const TempDir& d) { std::remove(d.file("save.dat").c_str()); },
     "セーブデータが開けませんでした", 1},
    {"save.dat with a wrong check word",
     [](const TempDir& d) {
       auto bytes = firstSaveFile();
       bytes[176] ^= 1;
       writeWholeFile(d.file("save.dat"), bytes);
     },
     "セーブデータが不正です", 1},
    {"short save.dat",
     [](const TempDir& d) {
       auto bytes = firstSaveFile();
       bytes.resize(179);
       writeWholeFile(d.file("save.dat"), bytes);
     },
     "セーブデータが不正です", 1},
    {"missing key.conf", [](const TempDir& d) { std::remove(d.file("key.conf").c_str()); },
     "key.confが存在しません", 255},
    {"key.conf a folder",
     [](const TempDir& d) {
       std::remove(d.file("key.conf").c_str());
       std::filesystem::create_directory(d.file("key.conf"));
     },
     "key.conf: not a regular file\nkey.confが存在しません", 255},
    // Neither waits for a writer nor reads an endless device.
    {"key.conf a FIFO",
     [](const TempDir& d) {
       std::remove(d.file("key.conf").c_str());
       ASSERT_EQ(::mkfifo(d.file("key.conf").c_str(), 0600), 0);
     },
     "key.conf: not a regular file\nkey.confが存在しません", 255},
    {"key.conf a link to /dev/zero",
     [](const TempDir& d) {
       std::remove(d.file("key.conf").c_str());
       std::filesystem::create_symlink("/dev/zero", d.file("key.conf"));
     },
     "key.conf: not a regular file\nkey.confが存在しません", 255},
    {"key.conf past its bound",
     [](const TempDir& d) { std::filesystem::resize_file(d.file("key.conf"), (1u << 20) + 1); },
     "key.conf: larger than 1048576 bytes\nkey.confが存在しません", 255},
};

TEST(Startup, EachBrokenInputShowsItsMessageAndFails) {
  for (const FailureCase& c : kFailures) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    writeGoodDataSet(dir);
    c.breakIt(dir);
    RunResult r = runGame(dir);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(Startup, MissingSaveThenMissingKeyConfShowsBothInOrder) {
  TempDir dir;
  writeGoodDataSet(dir);
  std::remove(dir.file("save.dat").c_str());
  std::remove(dir.file("key.conf").c_str());
  RunResult r = runGame(dir);
  EXPECT_EQ(r.status, 255);
  size_t save = r.err.find("セーブデータが開けませんでした");
  size_t key = r.err.find("key.confが存在しません");
  ASSERT_NE(save, std::string::npos);
  ASSERT_NE(key, std::string::npos);
  EXPECT_LT(save, key);
}

// Without a display, and without SDL_VIDEODRIVER=dummy asking for none, the
// library does not start: SDL's fallback to drawing nowhere is no display.
TEST(Startup, NoDisplayIsALibraryStartFailure) {
  int noServer = 77;  // a display number no X server listens on
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(noServer))) ++noServer;
  // D-Bus, which SDL starts, keeps an allocation when the display it is
  // named cannot be reached: no leak of the game's.
  const std::string noVideo =
      "-u SDL_VIDEODRIVER -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0";
  for (const std::string& env :
       {"-u DISPLAY " + noVideo, noVideo + " DISPLAY=:" + std::to_string(noServer),
        std::string("-u DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy")}) {
    SCOPED_TRACE(env);
    TempDir dir;
    writeGoodDataSet(dir);
    RunResult r = runGame(dir, env);
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.err.find("DirectXの初期化に失敗しました"), std::string::npos) << r.err;
  }
}

// Runs the whole start-up in this process on the headless backend, with
// scene 7 (none), until Esc is held after a few frames.
int runStartupUntilEsc() {
  headless::Enable(7);
  int pumps = 0;
  headless::SetFrameHook(
      [](int, void* user) {
        if (++*static_cast<int*>(user) >= 5) headless::SetKey(Key::Esc, true);
      },
      &pumps);
  currentScene = 7;
  int result = WinMain(nullptr, nullptr, nullptr, 0);
  headless::SetFrameHook(nullptr, nullptr);
  return result;
}

// A key.conf without a single mask says so on stderr; the game goes on.
TEST(Startup, KeyConfWithoutNumbersSaysSoAndRuns) {
  struct Case {
    const char* text;
    const char* line;
  } cases[] = {
      {"", "key.conf: empty"},
      {"\n  \n", "key.conf: holds no numbers"},
      {"buttons: 16 32", "key.conf: holds no numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TempDir dir;
    writeGoodDataSet(dir);
    writeWholeFile(dir.file("key.conf"), std::string(c.text));
    ScopedChdir cd(dir.path);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runStartupUntilEsc(), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.line), std::string::npos) << err;
  }
}

// The whole start-up in this process, on the headless backend, ended by Esc.
TEST(Startup, GoodDataSetReadsEverythingAndRunsUntilEsc) {
  TempDir dir;
  writeGoodDataSet(dir);
  uint32_t words[SaveWord::Count] = {};
  words[SaveWord::BestScore] = 12345;
  words[SaveWord::DifficultySetting] = 9;  // out of range: clamped
  words[SaveWord::BgmVolume] = 4000000000u;
  words[SaveWord::SeVolume] = 700;
  words[SaveWord::PluginLevels + 2] = 77;
  words[SaveWord::PluginUseCounts + 1] = 3;
  std::vector<uint8_t> save(kSaveFileBytes);
  encodeSaveWords(words, save.data());
  writeWholeFile(dir.file("save.dat"), save);
  // Left by a save that was cut short: removed at start-up. A player's file
  // that only looks like one stays.
  writeWholeFile(dir.file("save.dat.tmp.99.0"), std::string("half a save"));
  writeWholeFile(dir.file("save.dat.tmpl"), std::string("the player's"));
  std::filesystem::create_directories(dir.file("music"));
  writeWholeFile(dir.file("music/music.txt"), std::string("music\\title.ogg\r\nsecond.ogg\n"));
  // Blanks of any length may stand between the numbers.
  writeWholeFile(dir.file("key.conf"), std::string(5000, ' ') + "16 32 64 128 8 1 4 2\n" +
                                           std::string(3000, '\n') + "16 32 64 128 8 1 4 2\n");

  ScopedChdir cd(dir.path);
  // Entries the list does not reach keep what they held, so start them empty as a
  // fresh process does (other tests in this process may have run a start-up).
  std::memset(musicFileNames, 0, sizeof musicFileNames);
  EXPECT_EQ(runStartupUntilEsc(), 0);

  EXPECT_EQ(bestScore, 12345u);
  EXPECT_EQ(difficultySetting, 5);
  EXPECT_EQ(bgmVolume, 10000u);
  EXPECT_EQ(seVolume, 700u);
  EXPECT_EQ(pluginLevels[2], 5);
  EXPECT_EQ(pluginUseCounts[1], 3);
  EXPECT_EQ(padButtonMasks[0], 16);
  EXPECT_EQ(padButtonMasks[15], 2);
  EXPECT_STREQ(musicFileNames[0], "music\\title.ogg");
  EXPECT_STREQ(musicFileNames[1], "second.ogg");
  EXPECT_STREQ(musicFileNames[2], "");
  EXPECT_EQ(sinTable[90], 1.0f);
  EXPECT_FALSE(std::filesystem::exists(dir.file("save.dat.tmp.99.0")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("save.dat.tmpl")));
}

}  // namespace
