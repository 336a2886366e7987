// save.dat: the check word, memory-held writes replaced as a whole, clamping.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>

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
  // No temporary is left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                          std::filesystem::directory_iterator()),
            1);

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

// The words of a save.dat, or an empty optional when it is not a valid one.
bool savedWords(const std::string& path, uint32_t (&words)[SaveWord::Count]) {
  std::vector<uint8_t> bytes;
  return readWholeFile(path, &bytes) && bytes.size() == size_t(kSaveFileBytes) &&
         decodeSaveWords(bytes.data(), words);
}

// Saves that fail (a folder that is gone, a file size the system will not
// allow, as a full disk refuses it; both fail for root as well) are reported,
// and the next save writes the words they could not.
TEST_F(SaveFileTest, FailedWriteIsReportedAndTheNextSaveWritesItsWords) {
  struct Case {
    const char* what;
    void (*breakIt)(const TempDir&);
    void (*mendIt)(const TempDir&, const std::vector<uint8_t>&);
  } cases[] = {
      {"folder removed",
       [](const TempDir& d) { std::filesystem::remove_all(d.path); },
       [](const TempDir& d, const std::vector<uint8_t>& old) {
         std::filesystem::create_directory(d.path);
         writeWholeFile(d.file("save.dat"), old);
       }},
      {"file size limit",
       [](const TempDir&) {
         std::signal(SIGXFSZ, SIG_IGN);
         rlimit small{};
         getrlimit(RLIMIT_FSIZE, &small);
         // One byte short of a save; what the test captures of stderr fits.
         small.rlim_cur = kSaveFileBytes - 1;
         setrlimit(RLIMIT_FSIZE, &small);
       },
       [](const TempDir&, const std::vector<uint8_t>&) {
         rlimit all{};
         getrlimit(RLIMIT_FSIZE, &all);
         all.rlim_cur = all.rlim_max;
         setrlimit(RLIMIT_FSIZE, &all);
         std::signal(SIGXFSZ, SIG_DFL);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t words[SaveWord::Count] = {};
    words[SaveWord::BestScore] = 10;
    writeWords(words);
    const auto old = encoded(words);
    {
      SaveFile f(path().c_str());
      ASSERT_TRUE(f.open());
      f.writeWord(500, 4 * SaveWord::BestScore);
      c.breakIt(dir);
      ::testing::internal::CaptureStderr();
      f.close();
      std::string err = ::testing::internal::GetCapturedStderr();
      c.mendIt(dir, old);
      EXPECT_NE(err.find("セーブデータに記録を保存できませんでした"), std::string::npos) << err;
    }
    std::vector<uint8_t> now;
    ASSERT_TRUE(readWholeFile(path(), &now));
    EXPECT_EQ(now, old);  // the failed save changed nothing
    {
      SaveFile next(path().c_str());
      ASSERT_TRUE(next.open());
      int v = 0;
      next.readWord(&v, 4 * SaveWord::BestScore);
      EXPECT_EQ(v, 500);  // what the failed save held
      next.writeWord(7000, 4 * SaveWord::BgmVolume);
    }
    uint32_t got[SaveWord::Count];
    ASSERT_TRUE(savedWords(path(), got));
    EXPECT_EQ(got[SaveWord::BestScore], 500u);
    EXPECT_EQ(got[SaveWord::BgmVolume], 7000u);
  }
}

// A FIFO or a folder in the file's place, or the file held by another open
// SaveFile (another copy of the game), is refused at once as an open failure.
TEST_F(SaveFileTest, OpenRefusesWhatIsNotAPlainFileOrIsHeldElsewhere) {
  uint32_t zeros[SaveWord::Count] = {};
  struct Case {
    const char* what;
    void (*place)(const std::string& path);
  } cases[] = {
      {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
      {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(path());
    c.place(path());
    ::testing::internal::CaptureStderr();
    SaveFile f(path().c_str());
    EXPECT_FALSE(f.open());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("セーブデータが開けませんでした"),
              std::string::npos);
  }
  std::filesystem::remove_all(path());
  writeWords(zeros);
  SaveFile first(path().c_str());
  ASSERT_TRUE(first.open());
  {
    ::testing::internal::CaptureStderr();
    SaveFile second(path().c_str());
    EXPECT_FALSE(second.open());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("セーブデータが開けませんでした"),
              std::string::npos);
  }
  first.writeWord(3, 4 * SaveWord::SeVolume);
  first.close();
  SaveFile third(path().c_str());
  EXPECT_TRUE(third.open());
}

// Copies of the game saving in one folder at once: every save is whole and
// none is lost, as each one reads, changes and replaces the file alone.
TEST_F(SaveFileTest, ConcurrentWritersNeverLoseOrBreakTheFile) {
  uint32_t zeros[SaveWord::Count] = {};
  writeWords(zeros);
  constexpr int kWriters = 4, kSaves = 25;
  std::vector<pid_t> children;
  for (int c = 0; c < kWriters; ++c) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The refused opens of the others' turns say so on stderr.
      FILE* quiet = std::freopen("/dev/null", "w", stderr);
      (void)quiet;
      // A file broken by a save gets no turn ever again: give up then.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      for (int done = 0; done < kSaves;) {
        if (std::chrono::steady_clock::now() > deadline) _exit(2);
        SaveFile f(path().c_str());
        if (!f.open()) continue;  // another copy has it: try again
        int v = 0;
        f.readWord(&v, 4 * SaveWord::BestScore);
        f.writeWord(v + 1, 4 * SaveWord::BestScore);
        f.close();
        ++done;
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  uint32_t got[SaveWord::Count];
  ASSERT_TRUE(savedWords(path(), got));
  EXPECT_EQ(got[SaveWord::BestScore], uint32_t(kWriters * kSaves));
}

// A link planted where a temporary might go is never written through; a
// save.dat that is a link has the file it leads to replaced, and stays a link.
TEST_F(SaveFileTest, LinksAreNotFollowedIntoTemporariesButSaveDatLinkIsKept) {
  namespace fs = std::filesystem;
  fs::create_directory(dir.file("data"));
  const std::string real = dir.file("data/real.dat");
  const std::string victim = dir.file("victim.txt");
  writeWholeFile(victim, std::string("keep me"));
  uint32_t words[SaveWord::Count] = {};
  writeWholeFile(real, encoded(words));
  fs::create_symlink(real, path());
  fs::create_symlink(victim, path() + ".tmp");
  fs::create_symlink(victim, real + ".tmp");
  {
    SaveFile f(path().c_str());
    ASSERT_TRUE(f.open());
    f.writeWord(42, 4 * SaveWord::BestBonus);
  }
  std::vector<uint8_t> kept;
  ASSERT_TRUE(readWholeFile(victim, &kept));
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep me");
  EXPECT_TRUE(fs::is_symlink(path()));
  uint32_t got[SaveWord::Count];
  ASSERT_TRUE(savedWords(real, got));
  EXPECT_EQ(got[SaveWord::BestBonus], 42u);
}

// Temporaries of saves cut short are removed, by the exact names saves give
// them; a player's files that only look alike, and links, are kept.
TEST_F(SaveFileTest, StaleTemporariesAreRemovedWhileOpen) {
  namespace fs = std::filesystem;
  uint32_t words[SaveWord::Count] = {};
  writeWords(words);
  const std::vector<std::string> ours = {".tmp.4242.0", ".tmp.1.17"};
  const std::vector<std::string> theirs = {".tmpl",    ".tmp (copy)", ".tmp",      ".tmp.",
                                           ".tmp.12",  ".tmp.1.2.3",  ".tmp.01.2", ".tmp.x.1",
                                           ".tmp.1.",  ".tmp..1",     ".tmp.1.2~"};
  for (const auto& suffix : ours) writeWholeFile(path() + suffix, std::string("half"));
  for (const auto& suffix : theirs) writeWholeFile(path() + suffix, std::string("mine"));
  writeWholeFile(dir.file("other.tmp"), std::string("not ours"));
  fs::create_symlink(dir.file("other.tmp"), path() + ".tmp.5.5");
  SaveFile f(path().c_str());
  f.removeStaleTemporaries();  // not open: nothing is touched
  EXPECT_TRUE(fs::exists(path() + ours[0]));
  ASSERT_TRUE(f.open());
  f.removeStaleTemporaries();
  for (const auto& suffix : ours) EXPECT_FALSE(fs::exists(path() + suffix)) << suffix;
  for (const auto& suffix : theirs) EXPECT_TRUE(fs::exists(path() + suffix)) << suffix;
  EXPECT_TRUE(fs::exists(dir.file("other.tmp")));
  EXPECT_TRUE(fs::is_symlink(path() + ".tmp.5.5"));
}

// A save whose open fails says why on stderr, and the words written to it all
// the same are written by the next save that opens the file.
TEST_F(SaveFileTest, WordsOfAFailedOpenAreWrittenByTheNextSave) {
  namespace fs = std::filesystem;
  int held = -1;
  struct Case {
    const char* what;
    std::function<void()> breakIt, mendIt;
    const char* why;
  } cases[] = {
      {"held by another copy",
       [&] {
         held = ::open(path().c_str(), O_RDWR);
         ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
       },
       [&] { ::close(held); }, "save.dat: cannot be opened: held by another copy of the game"},
      {"removed", [&] { fs::rename(path(), path() + ".away"); },
       [&] { fs::rename(path() + ".away", path()); },
       "save.dat: cannot be opened: No such file or directory"},
      {"replaced by a FIFO",
       [&] {
         fs::rename(path(), path() + ".away");
         ASSERT_EQ(::mkfifo(path().c_str(), 0644), 0);
       },
       [&] {
         fs::remove(path());
         fs::rename(path() + ".away", path());
       },
       "save.dat: cannot be opened: not a plain file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t words[SaveWord::Count] = {};
    words[SaveWord::BestScore] = 10;
    writeWords(words);
    c.breakIt();
    ::testing::internal::CaptureStderr();
    {
      SaveFile f(path().c_str());
      EXPECT_FALSE(f.open());
      f.writeWord(3000, 4 * SaveWord::BestCourseTotal);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.why), std::string::npos) << err;
    EXPECT_NE(err.find("セーブデータが開けませんでした"), std::string::npos) << err;
    c.mendIt();
    {
      SaveFile next(path().c_str());  // writes nothing of its own
      ASSERT_TRUE(next.open());
    }
    uint32_t got[SaveWord::Count];
    ASSERT_TRUE(savedWords(path(), got));
    EXPECT_EQ(got[SaveWord::BestCourseTotal], 3000u);
    EXPECT_EQ(got[SaveWord::BestScore], 10u);
  }
}

// Where the file system gives no lock, the file is used without one, with a
// line on stderr; only a lock held elsewhere fails the open.
TEST_F(SaveFileTest, FileSystemWithoutLocksIsUsedWithoutOne) {
  static int lockError = 0;
  struct RestoreLock {
    ~RestoreLock() { saveFileLock = ::flock; }
  } restore;
  saveFileLock = [](int, int) {
    errno = lockError;
    return -1;
  };
  struct Case {
    int error;
    bool opens;
    const char* line;
  } cases[] = {
      {ENOLCK, true,
       "save.dat: cannot be locked here (No locks available); used without the lock\n"},
      {ENOSYS, true, "used without the lock"},
      {EOPNOTSUPP, true, "used without the lock"},
      {EINVAL, true, "used without the lock"},
      {EWOULDBLOCK, false, "held by another copy of the game"},
  };
  uint32_t zeros[SaveWord::Count] = {};
  writeWords(zeros);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    lockError = c.error;
    ::testing::internal::CaptureStderr();
    {
      SaveFile f(path().c_str());
      EXPECT_EQ(f.open(), c.opens);
      if (c.opens) f.writeWord(c.error, 4 * SaveWord::BestBonus);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.line), std::string::npos) << err;
    uint32_t got[SaveWord::Count];
    ASSERT_TRUE(savedWords(path(), got));
    if (c.opens) {
      EXPECT_EQ(got[SaveWord::BestBonus], uint32_t(c.error));
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
  }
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
