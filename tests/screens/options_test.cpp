// The options screen: volumes and difficulty, leaving for the title, and what
// reaches save.dat.
#include "screens/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "pack_writer.h"
#include "screens/screen_fixture.h"

namespace {

using screentest::FrameCall;
using screentest::Hold;

// 639 uses 6u << 27 and 0xC7FFFFFF clears bits 27-29, so the difficulty-3 stage-5 grade is the
// three bits from 27; likewise the difficulty-4 grade is bits 12-14 of the high word.
constexpr uint32_t kStage5Difficulty3 = 1u << 27;  // in bestGradesLow
constexpr uint32_t kStage5Difficulty4 = 1u << 12;  // in bestGradesHigh

// Each test starts from a valid save.dat holding 8000 for both volumes, while memory holds 7000
// and 6000. This makes it visible whether a write took its values from memory or from the file.
class OptionsTest : public screentest::ScreenFolderTest {
 protected:
  void SetUp() override {
    ScreenFolderTest::SetUp();
    savedWords[3] = 0xABCD;  // filler that a write must clear
    savedWords[SaveWord::BestScore] = 123456;
    savedWords[SaveWord::DifficultySetting] = 3;
    savedWords[SaveWord::BgmVolume] = 8000;
    savedWords[SaveWord::SeVolume] = 8000;
    writeSave(savedWords);
    bgmVolume = 7000;
    seVolume = 6000;
    difficultySetting = 3;
    // currentDifficulty starts as 2, not the setting's 3, so tests can see the screen derive it.
    currentDifficulty = 2;
    bestGradesLow = 0;
    bestGradesHigh = 0;
    currentScene = SceneNumber::Options;
  }

  // Handles of the three menu sounds, in list order, from the visit's log.
  std::vector<int> menuSounds() const {
    std::vector<int> handles;
    for (const FrameCall& c : callsOf("LoadSoundFile")) handles.push_back(int(c.call.args[0]));
    return handles;
  }
  std::vector<int> framesPlaying(int sound) const {
    std::vector<int> frames;
    for (const FrameCall& c : callsOf("PlaySoundHandle"))
      if (int(c.call.args[0]) == sound) frames.push_back(c.frame);
    return frames;
  }
  bool drawnAt(int frame, int x, int y) const {
    for (const FrameCall& c : callsOf("DrawGraphAt"))
      if (c.frame == frame && c.call.args[0] == x && c.call.args[1] == y) return true;
    return false;
  }
  // Words from SaveWord::Check onward are not compared, only the data words before them.
  bool saveUnchanged() {
    uint32_t words[SaveWord::Count];
    if (!readSave(words)) return false;
    for (int i = 0; i < SaveWord::Check; ++i)
      if (words[i] != savedWords[i]) return false;
    return true;
  }

  uint32_t savedWords[SaveWord::Count] = {};
};

TEST(OptionsRules, HighestDifficultyFollowsTheStage5GradesOfDifficulties3And4) {
  // Without either stage-5 grade the highest is 3, either grade opens 4, and both open 5.
  EXPECT_EQ(optionsMaxDifficulty(0, 0), 3);
  EXPECT_EQ(optionsMaxDifficulty(kStage5Difficulty3, 0), 4);
  EXPECT_EQ(optionsMaxDifficulty(0, kStage5Difficulty4), 4);
  EXPECT_EQ(optionsMaxDifficulty(kStage5Difficulty3 | 6u << 27, 7u << 12), 5);
  // Other stages' grades and the extra stage's bits 30-31 open nothing.
  EXPECT_EQ(optionsMaxDifficulty(0xC7FFFFFFu, 0xFFFF8FFFu), 3);
  // The four widths checked here and in the next tests (3000→0, 5000→71, 5500→89, 10000→250) fit
  // (v - 3000) × 250 / 7000, truncated.
  EXPECT_EQ(optionVolumeBarWidth(3000), 0);
  EXPECT_EQ(optionVolumeBarWidth(10000), 250);
}

TEST_F(OptionsTest, SavedDifficultyIsKeptWithinWhatThePlayerHasOpened) {
  struct Case {
    uint32_t low, high;
    int32_t saved, shown;
  } cases[] = {{0, 0, 5, 3},
               {0, kStage5Difficulty4, 5, 4},
               {kStage5Difficulty3, kStage5Difficulty4, 5, 5},
               {kStage5Difficulty3, 0, 4, 4},
               {0, 0, 0, 2},
               {0, 0, -7, 2}};
  for (const Case& c : cases) {
    bestGradesLow = c.low;
    bestGradesHigh = c.high;
    difficultySetting = c.saved;
    // Esc from the start: the screen sets up and ends at its first check.
    EXPECT_EQ(runScene(optionsScene, {{Key::Esc, 1, 1}}), 0);
    EXPECT_EQ(currentDifficulty, c.shown) << "saved " << c.saved;
    EXPECT_EQ(currentScene, SceneNumber::Options) << "Esc leaves without a successor";
    EXPECT_EQ(difficultySetting, c.saved) << "only a save copies it back";
  }
  EXPECT_TRUE(saveUnchanged());
}

TEST_F(OptionsTest, VolumesComeOntoTheScreensScaleInTheFirstFrame) {
  struct Case {
    uint32_t bgm, bgmAfter, se, seAfter;
  } cases[] = {{2000, 3000, 0, 3000}, {12000, 10000, 4000000000u, 10000}, {4550, 4550, 9950, 9950}};
  for (const Case& c : cases) {
    bgmVolume = c.bgm;
    seVolume = c.se;
    EXPECT_EQ(runScene(optionsScene, {{Key::Esc, 2, 2}}), 1);
    EXPECT_EQ(bgmVolume, c.bgmAfter);
    EXPECT_EQ(seVolume, c.seAfter);
    auto music = callsOf("SetMusicVolume");
    ASSERT_EQ(music.size(), 1u);
    // Music level is volume × 255 / 10000: 10000 gives 255 and 3000 gives 76.
    EXPECT_EQ(music[0].call.args[0], double(c.bgmAfter * 255 / 10000));
    // The menu sounds are loaded at the volume the bar shows.
    for (const FrameCall& v : callsOf("SetSoundHandleVolume"))
      EXPECT_EQ(v.call.args[0], double(c.seAfter));
  }
  EXPECT_TRUE(saveUnchanged()) << "Esc saves nothing";
}

TEST_F(OptionsTest, HeldRightRaisesTheMusicEveryFrameAndStopsAtTheTop) {
  bgmVolume = 5000;
  // Ten frames of Right at 50 per frame raise 5000 to 5500.
  runScene(optionsScene, {{Key::Right, 1, 10}, {Key::Esc, 12, 12}});
  EXPECT_EQ(bgmVolume, 5500u);
  // The bar is drawn before the row's step: frame 11 shows the tenth step.
  std::map<int, double> barWidth;
  for (const FrameCall& c : callsOf("DrawGraphPart"))
    if (c.call.args[1] == 105) barWidth[c.frame] = c.call.args[4];
  EXPECT_EQ(barWidth[1], 71);  // 5000
  EXPECT_EQ(barWidth[11], 89);  // 5500: 18 pixels more

  // Four steps of 50 reach 10000, after which the right arrow at (505, 138) goes while the left
  // one at (390, 137) stays.
  bgmVolume = 9800;
  runScene(optionsScene, {{Key::Right, 1, 10}, {Key::Esc, 12, 12}});
  EXPECT_EQ(bgmVolume, 10000u);
  EXPECT_TRUE(drawnAt(3, 505, 138));   // 9950: the right arrow still shows
  EXPECT_FALSE(drawnAt(4, 505, 138));  // 10000
  EXPECT_FALSE(drawnAt(11, 505, 138));
  EXPECT_TRUE(drawnAt(11, 390, 137));
  EXPECT_EQ(callsOf("SetMusicVolume").back().call.args[0], 255);
}

TEST_F(OptionsTest, CancelFadesOutThenSavesTheThreeSettingsAndGoesToTheTitle) {
  bestGradesHigh = kStage5Difficulty4;
  difficultySetting = 4;
  // X during the fade-in is not taken; X in frame 32, the first with input,
  // is. Right held while fading out still changes the music row.
  const int frames =
      runScene(optionsScene, {{Key::X, 10, 10}, {Key::X, 32, 32}, {Key::Right, 40, 49}});
  EXPECT_EQ(frames, 65);
  EXPECT_EQ(currentScene, SceneNumber::Title);
  EXPECT_EQ(difficultySetting, 4);
  const std::vector<int> sounds = menuSounds();
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_EQ(framesPlaying(sounds[2]), std::vector<int>{32});

  uint32_t words[SaveWord::Count];
  ASSERT_TRUE(readSave(words)) << "the file stays valid";
  EXPECT_EQ(words[SaveWord::BgmVolume], 7500u);
  EXPECT_EQ(words[SaveWord::SeVolume], 6000u);
  EXPECT_EQ(words[SaveWord::DifficultySetting], 4u);
  EXPECT_EQ(words[3], 0u) << "filler rewritten";
  EXPECT_EQ(words[SaveWord::BestScore], 123456u);
}

// Settings that could not be saved are written by the next save that opens
// the file.
TEST_F(OptionsTest, SaveFileThatCannotBeUsedKeepsTheSettingsForTheNextSave) {
  namespace fs = std::filesystem;
  const std::string path = folder.file("save.dat");
  std::vector<uint8_t> damaged;
  ASSERT_TRUE(readWholeFile(path, &damaged));
  // Flipping one bit leaves a file that readSave must reject, so the screen cannot use it.
  damaged[60] ^= 0x10;
  for (bool missing : {true, false}) {
    if (missing) {
      fs::remove(path);
    } else {
      ASSERT_TRUE(writeWholeFile(path, damaged));
    }
    currentScene = SceneNumber::Options;
    // Left on frames 33..42 lowers 7000 by ten steps to 6500 during the fade-out.
    EXPECT_EQ(runScene(optionsScene, {{Key::X, 32, 32}, {Key::Left, 33, 42}}), 65);
    EXPECT_EQ(currentScene, SceneNumber::Title);
    EXPECT_EQ(bgmVolume, 6500u);
    // Restored so that the second pass again ends at 6500.
    bgmVolume = 7000;
    if (missing) {
      EXPECT_FALSE(fs::exists(path)) << "the game never creates save.dat";
    } else {
      std::vector<uint8_t> after;
      ASSERT_TRUE(readWholeFile(path, &after));
      EXPECT_EQ(after, damaged);
    }
  }
  const uint32_t zeros[SaveWord::Count] = {};
  uint32_t words[SaveWord::Count];
  // The settings that could not be written show up in the next save that succeeds.
  ASSERT_TRUE(screentest::wordsAfterTheNextSave(path, zeros, words));
  EXPECT_EQ(words[SaveWord::BgmVolume], 6500u);
  EXPECT_EQ(words[SaveWord::SeVolume], seVolume);
  EXPECT_EQ(words[SaveWord::DifficultySetting], uint32_t(difficultySetting));
}

TEST_F(OptionsTest, DifficultyRowRepeatsLikeTheMenusAndStopsAtTheHighestOpened) {
  bestGradesLow = kStage5Difficulty3;
  bestGradesHigh = kStage5Difficulty4;
  difficultySetting = 2;
  std::map<int, int32_t> difficultyAfter;
  onFrame = [&](int frame) { difficultyAfter[frame] = currentDifficulty; };
  // Two Downs reach the difficulty row. Right held from 40 steps at once to 3, repeats at 55 to 4
  // and at 58 to 5, then stops at the highest opened. Left at 85 goes back to 4.
  runScene(optionsScene, {{Key::Down, 32, 32},
                          {Key::Down, 34, 34},
                          {Key::Right, 40, 80},
                          {Key::Left, 85, 85},
                          {Key::Esc, 90, 90}});
  EXPECT_EQ(difficultyAfter[39], 2);
  EXPECT_EQ(difficultyAfter[40], 3);
  EXPECT_EQ(difficultyAfter[54], 3);
  EXPECT_EQ(difficultyAfter[55], 4);
  EXPECT_EQ(difficultyAfter[57], 4);
  EXPECT_EQ(difficultyAfter[58], 5);
  EXPECT_EQ(difficultyAfter[84], 5);
  EXPECT_EQ(difficultyAfter[85], 4);
  EXPECT_TRUE(drawnAt(57, 505, 296));
  // At 5 the right arrow at (505, 296) is gone while the left one at (390, 295) remains.
  EXPECT_FALSE(drawnAt(59, 505, 296)) << "no right arrow at the highest";
  EXPECT_TRUE(drawnAt(59, 390, 295));
  // The name shown follows the difficulty ((410, 292): one cell per difficulty).
  std::map<int, int> nameAt;
  for (const FrameCall& c : callsOf("DrawGraphAt"))
    if (c.call.args[0] == 410 && c.call.args[1] == 292) nameAt[c.frame] = int(c.call.args[2]);
  // Frames 39, 56, 70 and 86 show difficulties 2, 4, 5 and 4, so only 56 and 86 share a name cell.
  EXPECT_NE(nameAt[39], nameAt[70]);
  EXPECT_NE(nameAt[56], nameAt[70]);
  EXPECT_NE(nameAt[56], nameAt[39]);
  EXPECT_EQ(nameAt[86], nameAt[56]);
}

TEST_F(OptionsTest, SoundRowPlaysASampleEvery82FramesAtTheNewVolume) {
  runScene(optionsScene, {{Key::Down, 32, 32},     // to the sound row
                          {Key::Up, 120, 120},     // away
                          {Key::Down, 130, 130},   // and back
                          {Key::Left, 140, 149},   // 6000 -> 5500
                          {Key::Esc, 215, 215}});
  const std::vector<int> sounds = menuSounds();
  ASSERT_EQ(sounds.size(), 3u);
  // The move sound plays on each arrival or departure. The sample plays 82 frames after arriving
  // on the row: at 114, before leaving at 120, and at 212 after returning at 130.
  EXPECT_EQ(framesPlaying(sounds[0]), (std::vector<int>{32, 120, 130}));
  EXPECT_EQ(framesPlaying(sounds[1]), (std::vector<int>{32 + 82, 130 + 82}));
  EXPECT_EQ(seVolume, 5500u);
  // Each menu sound follows the bar while the cursor is on the row.
  std::map<int, double> lastVolume;
  for (const FrameCall& c : callsOf("SetSoundHandleVolume"))
    if (c.frame <= 212) lastVolume[int(c.call.args[1])] = c.call.args[0];
  for (int s : sounds) EXPECT_EQ(lastVolume[s], 5500) << "sound " << s;
}

}  // namespace
