// The logo and title scenes on the headless backend with scripted keys.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"
#include "shell/archive.h"
#include "shell/temp_dir.h"
#include "stage/stage_test_support.h"

namespace {

// Runs a scene with keys held per frame (frame = presents so far, from 0) and
// collects from the call log what the tests look at.
class FrontScreenTest : public StageDataTest {
 protected:
  void SetUp() override {
    StageDataTest::SetUp();
    padCount = 0;
    currentScene = SceneNumber::Title;
    difficultySetting = 1;
    bestGradesLow = 0;
    headless::SetFrameHook(&FrontScreenTest::hook, this);
    headless::EnableLog(true);
  }

  // Keys held in one frame only.
  void hold(int frame, std::initializer_list<int> keys) {
    for (int k : keys) script[frame].insert(k);
  }
  void holdRange(int from, int to, int key) {
    for (int f = from; f <= to; ++f) script[f].insert(key);
  }

  // Runs the scene; returns the frames presented.
  int run(void (*scene)()) {
    const int before = headless::PresentCount();
    clearRecords();
    scene();
    collect();
    return headless::PresentCount() - before;
  }

  void clearRecords() {
    headless::ClearLog();
    firstPresent = headless::PresentCount();
    musicOps.clear();
    musicVolumes.clear();
    labelRows.clear();
    plays.clear();
    lastHighlightY = -1;
  }

  std::map<int, std::set<int>> script;
  int closeAt = -1;  // frame at which the window closes
  int firstPresent = 0;
  std::vector<std::string> musicOps;  // "play <path>" / "stop"
  std::vector<int> musicVolumes;
  std::set<int> labelRows;  // y of every menu label drawn
  std::map<std::string, int> plays;  // sound file -> plays
  std::map<int, std::string> soundFiles;
  int lastHighlightY = -1;

 private:
  static void hook(int presents, void* user) {
    auto* self = static_cast<FrontScreenTest*>(user);
    self->collect();
    const int frame = presents - self->firstPresent;
    headless::ReleaseAllKeys();
    auto it = self->script.find(frame);
    if (it != self->script.end())
      for (int k : it->second) headless::SetKey(k, true);
    if (frame == self->closeAt) headless::RequestClose();
  }

  void collect() {
    for (const auto& c : headless::Log()) {
      if (c.op == "LoadSoundFile") {
        soundFiles[static_cast<int>(c.args[0])] = c.text;
      } else if (c.op == "PlaySoundHandle") {
        auto it = soundFiles.find(static_cast<int>(c.args[0]));
        if (it != soundFiles.end()) plays[it->second] += 1;
      } else if (c.op == "PlayMusicFile") {
        musicOps.push_back("play " + c.text);
      } else if (c.op == "StopMusicPlayback") {
        musicOps.push_back("stop");
      } else if (c.op == "SetMusicVolume") {
        musicVolumes.push_back(static_cast<int>(c.args[0]));
      } else if (c.op == "DrawGraphRotated" && c.args[0] == 325) {
        labelRows.insert(static_cast<int>(c.args[1]));
      } else if (c.op == "DrawGraphAt" && c.args[0] == 235) {
        lastHighlightY = static_cast<int>(c.args[1]);
      }
    }
    headless::ClearLog();
  }
};

// ---- logo -------------------------------------------------------------------

TEST_F(FrontScreenTest, LogoRunsItsCourseAndCIsASkipOnlyWhileBright) {
  // Frames counted from 1; C held in frames [from, to].
  struct Case {
    int from, to;
    int presents;
  } cases[] = {
      {0, -1, 495},       // untouched: fades in, stands, fades out; frame 496 not drawn
      {1, 600, 213},      // held since the start: skipped once the level passes 255
      {132, 132, 495},    // level 254: too early
      {355, 355, 435},    // the level reaches 700 in this frame: still a skip
      {356, 600, 495},    // already fading out
  };
  for (const Case& c : cases) {
    script.clear();
    for (int f = c.from; f <= c.to; ++f) hold(f - 1, {Key::C});
    currentScene = 7;  // no scene: whatever the logo stores shows
    EXPECT_EQ(run(logoScene), c.presents) << c.from << ".." << c.to;
    EXPECT_EQ(currentScene, SceneNumber::Title);
  }
}

TEST_F(FrontScreenTest, LogoLeavesForTheTitleOnEscToo) {
  hold(20, {Key::Esc});
  currentScene = 7;  // no scene: whatever the logo stores shows
  EXPECT_EQ(run(logoScene), 20);
  EXPECT_EQ(currentScene, SceneNumber::Title);
}

// ---- title: ways out ------------------------------------------------------------

TEST_F(FrontScreenTest, EachMenuItemLeadsToItsScene) {
  struct Case {
    const char* name;
    uint32_t grades;
    std::vector<std::pair<int, std::vector<int>>> keys;
    int scene;
    int quit;
    bool musicStops;
  } cases[] = {
      {"start", 0, {{40, {Key::C}}}, SceneNumber::ShipSettings, 0, true},
      {"records", 0, {{40, {Key::Down}}, {45, {Key::C}}}, SceneNumber::Records, 0, false},
      {"versus (bit 27)", 1u << 27,
       {{40, {Key::Down}}, {42, {Key::Down}}, {45, {Key::C}}}, SceneNumber::VersusMenu, 0,
       false},
      {"versus (bit 30)", 1u << 30,
       {{40, {Key::Down}}, {42, {Key::Down}}, {45, {Key::C}}}, SceneNumber::VersusMenu, 0,
       false},
      {"options, versus locked", 0x07FFFFFFu,
       {{40, {Key::Down}}, {42, {Key::Down}}, {45, {Key::C}}}, SceneNumber::Options, 0,
       false},
      {"options, versus open", 1u << 31,
       {{40, {Key::Down}}, {42, {Key::Down}}, {44, {Key::Down}}, {46, {Key::C}}},
       SceneNumber::Options, 0, false},
      {"records again, up from options", 0x07FFFFFFu,
       {{40, {Key::Down}}, {42, {Key::Down}}, {44, {Key::Up}}, {46, {Key::C}}},
       SceneNumber::Records, 0, false},
      {"exit", 0,
       {{40, {Key::Down}}, {42, {Key::Down}}, {44, {Key::Down}}, {46, {Key::C}}},
       SceneNumber::Title, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script.clear();
    for (const auto& [frame, keys] : c.keys)
      for (int k : keys) hold(frame, {k});
    bestGradesLow = c.grades;
    currentScene = SceneNumber::Title;
    quitRequested = 0;
    StopMusicPlayback();
    const int presents = run(titleScene);
    EXPECT_EQ(presents, c.keys.back().first + 34);  // the choice frame, then 33 of fading
    EXPECT_EQ(currentScene, c.scene);
    EXPECT_EQ(quitRequested, c.quit);
    EXPECT_EQ(!musicOps.empty() && musicOps.back() == "stop", c.musicStops);
    // The versus label is drawn only while the item is open.
    EXPECT_EQ(labelRows.count(260 + 38 * 2) == 1, c.grades >= (1u << 27));
    EXPECT_EQ(plays["sound/decide.wav"], 1);
    EXPECT_EQ(plays["sound/cursor.wav"], static_cast<int>(c.keys.size()) - 1);
  }
  quitRequested = 0;
}

TEST_F(FrontScreenTest, StartTakesTheDifficultySettingAndTheHiddenStartStage) {
  // Down twice reaches options (versus locked); chords there, then up to start.
  struct Case {
    int chords;
    bool extraChord;
    int stage, difficulty;
  } cases[] = {
      {0, false, 1, 1}, {4, false, 5, 1}, {5, false, 1, 1},
      {6, false, 2, 1}, {4, true, 6, 6},  {0, true, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chords << " chords, extra " << c.extraChord);
    script.clear();
    hold(40, {Key::Down});
    hold(42, {Key::Down});
    int f = 50;
    for (int i = 0; i < c.chords; ++i, f += 2) hold(f, {Key::X, Key::Z});
    hold(f + 2, {Key::Up});
    hold(f + 4, {Key::Up});
    if (c.extraChord) hold(f + 6, {Key::C, Key::Z});
    else hold(f + 6, {Key::C});
    currentStage = 3;
    currentDifficulty = 3;
    run(titleScene);
    EXPECT_EQ(currentScene, SceneNumber::ShipSettings);
    EXPECT_EQ(currentStage, c.stage);
    EXPECT_EQ(currentDifficulty, c.difficulty);
  }
}

TEST_F(FrontScreenTest, HiddenChordsNeedBothButtonsPressedAnew) {
  hold(40, {Key::Down});
  hold(42, {Key::Down});
  // X alone, then X again while Z has been held since the first chord.
  hold(50, {Key::X});
  holdRange(52, 60, Key::Z);
  hold(52, {Key::X});  // counts (Z newly down)
  hold(56, {Key::X});  // Z still held from the last chord: does not count
  hold(64, {Key::Up});
  hold(66, {Key::Up});
  hold(68, {Key::C});
  run(titleScene);
  EXPECT_EQ(currentScene, SceneNumber::ShipSettings);
  EXPECT_EQ(currentStage, 2);
}

// ---- title: timing of input ----------------------------------------------------------

TEST_F(FrontScreenTest, InputIsIgnoredInTheFirst31Frames) {
  // A tap in the 31st frame (frame 30) is lost: the window is closed later.
  hold(30, {Key::C});
  closeAt = 100;
  EXPECT_EQ(run(titleScene), 100);
  EXPECT_EQ(plays["sound/decide.wav"], 0);
  EXPECT_EQ(currentScene, SceneNumber::Title);
  EXPECT_EQ(quitRequested, 0);
}

TEST_F(FrontScreenTest, InputIsTakenFromThe32ndFrameAndNeverAfterAChoice) {
  hold(31, {Key::C});
  hold(40, {Key::Down});
  hold(45, {Key::C});
  EXPECT_EQ(run(titleScene), 31 + 34);
  EXPECT_EQ(currentScene, SceneNumber::ShipSettings);
  EXPECT_EQ(plays["sound/decide.wav"], 1);
  EXPECT_EQ(plays["sound/cursor.wav"], 0);
}

TEST_F(FrontScreenTest, DecideHeldWhileTheTitleOpensWaitsForANewPress) {
  holdRange(0, 60, Key::C);
  hold(65, {Key::C});
  EXPECT_EQ(run(titleScene), 65 + 34);
  EXPECT_EQ(currentScene, SceneNumber::ShipSettings);
}

TEST_F(FrontScreenTest, DecideAndUpTogetherOnRecordsChooseRecordsAndMoveTheHighlight) {
  hold(40, {Key::Down});
  hold(50, {Key::C, Key::Up});
  run(titleScene);
  EXPECT_EQ(currentScene, SceneNumber::Records);
  EXPECT_EQ(lastHighlightY, 258);
}

TEST_F(FrontScreenTest, EscOrAClosedWindowLeaveWithoutChoosingAndStopTheMusic) {
  // Esc first: a closed window stays closed.
  for (bool esc : {true, false}) {
    script.clear();
    closeAt = -1;
    if (esc) holdRange(50, 60, Key::Esc);
    else closeAt = 50;
    currentScene = SceneNumber::Title;
    StopMusicPlayback();
    EXPECT_EQ(run(titleScene), 50);
    EXPECT_EQ(currentScene, SceneNumber::Title);
    EXPECT_EQ(quitRequested, 0);
    ASSERT_FALSE(musicOps.empty());
    EXPECT_EQ(musicOps.back(), "stop");
  }
}

// ---- title: music ------------------------------------------------------------------------

TEST_F(FrontScreenTest, MusicSurvivesRecordsButStartFadesAndStopsIt) {
  StopMusicPlayback();
  const std::string title = std::string("play ") + musicFileNames[0];

  hold(40, {Key::Down});
  hold(45, {Key::C});
  run(titleScene);  // first visit: starts the music, leaves it on for records
  EXPECT_EQ(musicOps, std::vector<std::string>{title});
  EXPECT_EQ(IsMusicPlaying(), 1);

  run(titleScene);  // back from records: the music goes on
  EXPECT_TRUE(musicOps.empty());

  script.clear();
  hold(40, {Key::C});
  run(titleScene);  // start: fades over 33 frames, then stops
  EXPECT_EQ(musicOps, std::vector<std::string>{"stop"});
  ASSERT_EQ(musicVolumes.size(), 34u);  // once on entry, then every leaving frame
  EXPECT_EQ(musicVolumes.front(), 255);
  EXPECT_EQ(musicVolumes[1], (10000 - 80) * 255 / 10000);
  EXPECT_EQ(musicVolumes.back(), (10000 - 33 * 80) * 255 / 10000);

  script.clear();
  hold(40, {Key::Down});
  hold(45, {Key::C});
  run(titleScene);  // the next visit starts it again
  EXPECT_EQ(musicOps, std::vector<std::string>{title});
}

// ---- through the dispatcher and the main loop ---------------------------------------

TEST_F(FrontScreenTest, LogoThenTitleThroughTheDispatcherStartTheExtraStage) {
  holdRange(0, 300, Key::C);  // skips the logo, then held into the title: ignored there
  hold(320, {Key::C, Key::Z});
  currentScene = SceneNumber::Logo;
  EXPECT_EQ(run([] {
              runScene();
              EXPECT_EQ(currentScene, SceneNumber::Title);
              runScene();
            }),
            320 + 34);
  EXPECT_EQ(currentScene, SceneNumber::ShipSettings);
  EXPECT_EQ(currentStage, 6);
  EXPECT_EQ(currentDifficulty, 6);
}

int mainLoopTitleFrame = -1;

// The real executable's start-up and main loop: the exit item of the title
// ends the program normally.
TEST(FrontScreenMainLoop, ExitItemEndsTheProgram) {
  const std::string& data = stageDataDir();
  ASSERT_FALSE(data.empty());
  TempDir dir;
  std::filesystem::copy(data, dir.path, std::filesystem::copy_options::recursive);
  ScopedChdir cd(dir.path);
  packArchive.path = "pack.dat";
  ASSERT_TRUE(packArchive.readDirectory("pack.dat"));
  headless::Enable(3);
  mainLoopTitleFrame = -1;
  headless::SetFrameHook(
      [](int presents, void*) {
        headless::ReleaseAllKeys();
        if (currentScene == SceneNumber::Logo) {
          headless::SetKey(Key::C, true);  // skip the logo
          return;
        }
        if (mainLoopTitleFrame < 0) mainLoopTitleFrame = presents;
        const int t = presents - mainLoopTitleFrame;
        if (t == 40 || t == 42 || t == 44) headless::SetKey(Key::Down, true);
        if (t == 46) headless::SetKey(Key::C, true);
        if (t > 400) headless::SetKey(Key::Esc, true);  // a hang guard, not the way out
      },
      nullptr);
  currentScene = SceneNumber::Logo;
  quitRequested = 0;
  bestGradesLow = 0;
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
  headless::SetFrameHook(nullptr, nullptr);
  EXPECT_EQ(quitRequested, 1);
  EXPECT_EQ(currentScene, SceneNumber::Title);
  EXPECT_EQ(headless::PresentCount(), mainLoopTitleFrame + 46 + 34);
  quitRequested = 0;
}

}  // namespace
