// save.dat: the check word, memory-held writes replaced as a whole, clamping.
#include <gtest/gtest.h>

#include <filesystem>

#include "pack_writer.h"
#include "shell/save_file.h"
#include "shell/shell.h"
#include "shell/temp_dir.h"

namespace {

std::vector<uint8_t> encoded(const uint32_t (&words)[SaveWord::Count]) {
  std::vector<uint8_t> bytes(kSaveFileBytes);
  encodeSaveWords(words, bytes.data());
  return bytes;
}

class SaveFileTest : public ::testing::Test {
 protected:
  std::string path() const { return dir.file("save.dat"); }
  void writeWords(const uint32_t (&words)[SaveWord::Count]) {
    writeWholeFile(path(), encoded(words));
  }
  TempDir dir;
};

TEST(SaveEncoding, AllZeroIsValidAndAnySingleBitFlipIsNot) {
  uint32_t zeros[SaveWord::Count] = {};
  auto bytes = encoded(zeros);
  uint32_t words[SaveWord::Count];
  ASSERT_TRUE(decodeSaveWords(bytes.data(), words));
  for (uint32_t w : words) EXPECT_EQ(w, 0u);
  // The mask is not the identity: zeros are not stored as zero bytes.
  EXPECT_NE(bytes[0] | bytes[1] | bytes[2] | bytes[3], 0);
  for (int bit = 0; bit < kSaveFileBytes * 8; ++bit) {
    auto flipped = bytes;
    flipped[bit / 8] ^= uint8_t(1 << (bit % 8));
    EXPECT_FALSE(decodeSaveWords(flipped.data(), words)) << "bit " << bit;
  }
}

TEST_F(SaveFileTest, WriteThenReopenKeepsTheValueAndRewritesFillerAndCheck) {
  uint32_t words[SaveWord::Count] = {};
  words[3] = 0xABCD;  // filler that takes part in the check
  words[SaveWord::BestScore] = 999;
  words[SaveWord::Check] = 0;  // encode fills the check word in
  writeWords(words);
  {
    SaveFile f(path().c_str());
    ASSERT_TRUE(f.open());
    f.writeWord(4321, 80);
    // Nothing reaches the disk before the close.
    std::vector<uint8_t> before;
    readWholeFile(path(), &before);
    EXPECT_EQ(before, encoded(words));
    f.close();
  }
  std::vector<uint8_t> after;
  ASSERT_TRUE(readWholeFile(path(), &after));
  ASSERT_EQ(after.size(), size_t(kSaveFileBytes));
  uint32_t got[SaveWord::Count];
  ASSERT_TRUE(decodeSaveWords(after.data(), got));
  EXPECT_EQ(got[3], 0u);
  EXPECT_EQ(got[SaveWord::BgmVolume], 4321u);
  EXPECT_EQ(got[SaveWord::BestScore], 999u);
  uint32_t check = 0;
  for (int i = 0; i < SaveWord::Check; ++i) check ^= got[i];
  EXPECT_EQ(got[SaveWord::Check], check);
  EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));

  SaveFile again(path().c_str());
  ASSERT_TRUE(again.open());
  int v = 0, runs[11] = {};
  again.readWord(&v, 80);
  EXPECT_EQ(v, 4321);
  int levels[3] = {1, 2, 3};
  again.writeWords(levels, 3, 88);
  EXPECT_EQ(levels[1], 2);  // the caller's array is left alone
  again.close();
  SaveFile third(path().c_str());
  ASSERT_TRUE(third.open());
  third.readWords(runs, 11, 88);
  EXPECT_EQ(runs[0], 1);
  EXPECT_EQ(runs[2], 3);
  EXPECT_EQ(runs[3], 0);
}

TEST_F(SaveFileTest, CloseWithoutWriteLeavesTheFileAsItWas) {
  uint32_t words[SaveWord::Count] = {};
  words[5] = 77;  // filler survives a visit that writes nothing
  writeWords(words);
  auto original = encoded(words);
  {
    SaveFile f(path().c_str());
    ASSERT_TRUE(f.open());
    int v;
    f.readWord(&v, 20);
    EXPECT_EQ(v, 77);
  }
  std::vector<uint8_t> now;
  readWholeFile(path(), &now);
  EXPECT_EQ(now, original);
}

TEST_F(SaveFileTest, FailuresAndSecondOpen) {
  {
    SaveFile missing(path().c_str());
    EXPECT_FALSE(missing.open());
    missing.writeWord(1, 40);
    missing.close();
    EXPECT_FALSE(std::filesystem::exists(path()));  // never created
  }
  uint32_t words[SaveWord::Count] = {};
  auto bytes = encoded(words);
  bytes.resize(kSaveFileBytes - 1);
  writeWholeFile(path(), bytes);
  {
    SaveFile shortFile(path().c_str());
    EXPECT_FALSE(shortFile.open());
  }
  writeWords(words);
  SaveFile f(path().c_str());
  ASSERT_TRUE(f.open());
  std::filesystem::remove(path());
  EXPECT_TRUE(f.open());  // already open: nothing is read again
  int v = -1;
  f.readWord(&v, 176 + 4);  // past the last word: ignored
  EXPECT_EQ(v, -1);
  f.readWord(&v, 42);  // not a word boundary: ignored
  EXPECT_EQ(v, -1);
}

TEST(SavedState, ValuesAreClampedToWhatTheGameUses) {
  struct Case {
    int32_t difficulty;
    uint32_t bgm, se;
    int32_t level;
    int32_t wantDifficulty;
    uint32_t wantBgm, wantSe;
    int32_t wantLevel;
  } cases[] = {
      {0, 0, 0, 0, 2, 0, 0, 0},
      {3, 10000, 5000, 5, 3, 10000, 5000, 5},
      {-7, 10001, 0xFFFFFFFFu, -1, 2, 10000, 10000, 0},
      {6, 123, 456, 6, 5, 123, 456, 5},
      {INT32_MAX, 0, 0, INT32_MIN, 5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    difficultySetting = c.difficulty;
    bgmVolume = c.bgm;
    seVolume = c.se;
    for (int32_t& l : pluginLevels) l = c.level;
    clampSavedState();
    EXPECT_EQ(difficultySetting, c.wantDifficulty);
    EXPECT_EQ(bgmVolume, c.wantBgm);
    EXPECT_EQ(seVolume, c.wantSe);
    for (int32_t l : pluginLevels) EXPECT_EQ(l, c.wantLevel);
  }
}

TEST(SaveWordNames, CoverTheMap) {
  EXPECT_EQ(saveWordName(0), "filler[0]");
  EXPECT_EQ(saveWordName(10), "bestMaxCombo");
  EXPECT_EQ(saveWordName(19), "difficultySetting");
  EXPECT_EQ(saveWordName(21), "seVolume");
  EXPECT_EQ(saveWordName(22), "pluginLevels[0]");
  EXPECT_EQ(saveWordName(43), "pluginUseCounts[10]");
  EXPECT_EQ(saveWordName(44), "check");
}

}  // namespace
