// pack.dat: directory checks, entry restoration, look-up rules, alpha companions.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "image.h"
#include "pack_writer.h"
#include "platform/image_bytes.h"
#include "platform/platform.h"
#include "shell/archive.h"
#include "shell/temp_dir.h"

namespace {

std::vector<uint8_t> patternBytes(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 31 + seed);
  return v;
}

// A w x h 24-bit BMP filled with one colour.
std::vector<uint8_t> solidBmp(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  return Image(w, h, Rgb{r, g, b}).toBmp();
}

class ArchiveTest : public ::testing::Test {
 protected:
  void write(const std::vector<PackFileEntry>& entries) {
    writeWholeFile(dir.file("pack.dat"), buildPack(entries));
  }
  void readAndOpen() {
    ASSERT_TRUE(archive.readDirectory(dir.file("pack.dat").c_str()));
    path = dir.file("pack.dat");
    archive.path = path.c_str();
    archive.reopen();
  }
  void TearDown() override { archive.closeFile(); }

  TempDir dir;
  std::string path;
  PackArchive archive;
};

TEST(PackScramble, IsItsOwnInverseAndChangesBytes) {
  int changed = 0;
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(packScrambleByte(packScrambleByte(uint8_t(b))), b);
    changed += packScrambleByte(uint8_t(b)) != b;
  }
  EXPECT_EQ(changed, 256);
}

TEST_F(ArchiveTest, RoundTripRestoresEveryEntryByte) {
  // 600 bytes lie wholly in the scrambled head; 5000 bytes reach past it.
  auto small = patternBytes(600, 1), large = patternBytes(5000, 2);
  write({{"SMALL.bmp", small}, {"LARGE.bmp", large}, {"EMPTY.bmp", {}}});
  std::vector<uint8_t> raw;
  ASSERT_TRUE(readWholeFile(dir.file("pack.dat"), &raw));
  // On disk only the first 1024 bytes of an entry differ from the original.
  size_t largeAt = 4 + 3 * 28 + 600;
  EXPECT_NE(raw[largeAt + 1023], large[1023]);
  EXPECT_EQ(raw[largeAt + 1024], large[1024]);

  readAndOpen();
  EXPECT_EQ(archive.entryCount, 3u);
  EXPECT_EQ(archive.readEntry(archive.find("SMALL.bmp") - 1), small);
  EXPECT_EQ(archive.readEntry(archive.find("LARGE.bmp") - 1), large);
  EXPECT_TRUE(archive.readEntry(archive.find("EMPTY.bmp") - 1).empty());
}

TEST_F(ArchiveTest, LookupIsExactAndTheFirstDuplicateWins) {
  write({{"D.bmp", patternBytes(10, 1)}, {"D.bmp", patternBytes(10, 9)}, {"Zohar.bmp", {1}}});
  readAndOpen();
  EXPECT_EQ(archive.find("D.bmp"), 1u);
  EXPECT_EQ(archive.readEntry(0), patternBytes(10, 1));
  EXPECT_EQ(archive.find("ZOHAR.bmp"), 0u);
  EXPECT_EQ(archive.find("zohar.bmp"), 0u);
  EXPECT_EQ(archive.find("Zohar.bmp"), 3u);
  EXPECT_EQ(archive.find("D.bm"), 0u);
}

TEST(PackCompanion, NamesAreBuiltOnlyWhenTheyFit) {
  struct Case {
    const char* name;
    const char* companion;
  } cases[] = {
      {"ZOHAR.bmp", "ZOHAR_a.bmp"},
      {"NOEXT", "NOEXT_a"},
      {"A.B.png", "A.B_a.png"},
      {"ZEPHANIAH_SUB.bmp", "ZEPHANIAH_SUB_a.bmp"},  // 19 characters: fits
      {"ZECHARIAH_SUB1.bmp", ""},                    // 20 characters: never a name
      {"A_VERY_LONG_NAME_INDEED.bmp", ""},
      {"X.verylongextension", ""},
  };
  for (const Case& c : cases) {
    char out[20];
    packCompanionName(c.name, out);
    EXPECT_STREQ(out, c.companion) << c.name;
  }
}

// The companion's bytes become the alpha image: a black companion makes the
// picture fully transparent, so the back buffer keeps its colour.
TEST_F(ArchiveTest, CompanionIsUsedAsAlphaImage) {
  headless::Enable(1);
  ASSERT_EQ(InitLibrary(), 0);
  write({{"RED.bmp", solidBmp(8, 8, 255, 0, 0)},
         {"ZOHAR.bmp", solidBmp(8, 8, 255, 0, 0)},
         {"ZOHAR_a.bmp", solidBmp(8, 8, 0, 0, 0)},
         {"GRID.bmp", solidBmp(8, 4, 0, 255, 0)},
         {"GRID_a.bmp", solidBmp(8, 4, 0, 0, 0)}});
  readAndOpen();
  int plain = 0, masked = 0, cells[2] = {};
  archive.loadGraph("RED.bmp", &plain);
  archive.loadGraph("ZOHAR.bmp", &masked);
  archive.loadDividedGraphs("GRID.bmp", 2, 2, 1, 4, 4, cells);
  ASSERT_GT(plain, 0);
  ASSERT_GT(masked, 0);
  ASSERT_GT(cells[0], 0);
  ASSERT_GT(cells[1], 0);
  int w = 0, h = 0;
  GetGraphDimensions(cells[1], &w, &h);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 4);

  ClearScreen();
  SetBlendMode(1, 255);
  DrawGraphAt(0, 0, plain, 1);
  DrawGraphAt(20, 0, masked, 1);
  DrawGraphAt(40, 0, cells[0], 1);
  SetBlendMode(0, 0);
  EXPECT_EQ(headless::Pixel(2, 2) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(headless::Pixel(22, 2) & 0xFFFFFF, 0u);
  EXPECT_EQ(headless::Pixel(42, 2) & 0xFFFFFF, 0u);
  EndLibrary();
}

// An entry that is there but is no picture: a line naming it, and the game
// goes on with the handles the library gave (-1).
TEST_F(ArchiveTest, UndecodableEntrySaysWhichOne) {
  headless::Enable(1);
  ASSERT_EQ(InitLibrary(), 0);
  write({{"NOISE.bmp", patternBytes(300, 5)}, {"GOOD.bmp", solidBmp(4, 4, 1, 2, 3)}});
  readAndOpen();
  int handle = 0, cells[2] = {};
  ::testing::internal::CaptureStderr();
  archive.loadGraph("NOISE.bmp", &handle);
  archive.loadDividedGraphs("NOISE.bmp", 2, 2, 1, 2, 2, cells);
  archive.loadGraph("GOOD.bmp", &handle);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_GT(handle, 0);
  EXPECT_EQ(cells[0], -1);
  const std::string line = "pack.dat: entry \"NOISE.bmp\" cannot be decoded as a picture\n";
  EXPECT_EQ(err, line + line);
  EndLibrary();
}

TEST_F(ArchiveTest, MissingNameEndsTheProcessWithItsMessage) {
  write({{"A.bmp", solidBmp(2, 2, 1, 2, 3)}});
  readAndOpen();
  int handle = 5;
  EXPECT_EXIT(archive.loadGraph("B.bmp", &handle), ::testing::ExitedWithCode(1),
              "指定の名前のファイルが存在しません");
  int cells[2] = {5, 5};
  EXPECT_EXIT(archive.loadDividedGraphs("a.bmp", 2, 2, 1, 1, 2, cells),
              ::testing::ExitedWithCode(1), "指定の名前のファイルが存在しません");
}

TEST_F(ArchiveTest, EmptyArchiveReadsAndReportsTheFirstLoad) {
  write({});
  readAndOpen();
  EXPECT_EQ(archive.entryCount, 0u);
  int handle = 0;
  EXPECT_EXIT(archive.loadGraph("TITLE.bmp", &handle), ::testing::ExitedWithCode(1),
              "指定の名前のファイルが存在しません");
}

TEST(PackDirectory, DamagedArchivesAreRefused) {
  auto good = buildPack({{"A.bmp", patternBytes(40, 3)}, {"B.bmp", patternBytes(8, 4)}});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"shorter than the count", {1, 0}});
  cases.push_back({"count beyond the file", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}});
  auto cut = good;
  cut.resize(4 + 28 + 10);  // the directory's second entry is missing
  cases.push_back({"directory cut short", cut});
  auto noNul = good;
  for (int i = 0; i < 20; ++i) noNul[4 + i] = 'N';
  cases.push_back({"name without NUL", noNul});
  auto pastEnd = good;
  pastEnd[4 + 28 + 20] = 9;  // B.bmp claims 9 bytes, 8 remain
  cases.push_back({"entry past the end", pastEnd});
  auto offsetPastEnd = good;
  offsetPastEnd[4 + 24 + 3] = 0x80;  // A.bmp's offset near 2 GiB
  cases.push_back({"offset past the end", offsetPastEnd});

  TempDir dir;
  for (const Case& c : cases) {
    writeWholeFile(dir.file("pack.dat"), c.bytes);
    PackArchive a;
    bool damaged = false;
    EXPECT_FALSE(a.readDirectory(dir.file("pack.dat").c_str(), &damaged)) << c.what;
    EXPECT_TRUE(damaged) << c.what;
    EXPECT_EQ(a.entryCount, 0u) << c.what;
  }
  PackArchive missing;
  bool damaged = true;
  EXPECT_FALSE(missing.readDirectory(dir.file("absent.dat").c_str(), &damaged));
  EXPECT_FALSE(damaged);

  writeWholeFile(dir.file("pack.dat"), good);
  PackArchive fine;
  EXPECT_TRUE(fine.readDirectory(dir.file("pack.dat").c_str(), &damaged));
  EXPECT_FALSE(damaged);
  EXPECT_EQ(fine.entryCount, 2u);
}

// An archive of `length` bytes that begins with `head`: the rest is a hole,
// so a huge file costs no disk space and no writing.
void writeSparse(const std::string& path, const std::vector<uint8_t>& head, uint64_t length) {
  writeWholeFile(path, head);
  ASSERT_EQ(::truncate(path.c_str(), off_t(length)), 0) << path;
}

std::vector<uint8_t> le32(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> v;
  for (uint32_t w : words)
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(w >> (8 * i)));
  return v;
}

// One directory entry with its name and the given size, its bytes at 32.
std::vector<uint8_t> oneEntryHead(const char* name, uint32_t size) {
  std::vector<uint8_t> head = le32({1});
  head.resize(4 + 20, 0);
  std::memcpy(head.data() + 4, name, std::strlen(name));
  auto rest = le32({size, 32});
  head.insert(head.end(), rest.begin(), rest.end());
  return head;
}

// A count or an entry size far beyond any real archive makes it damaged
// before anything is allocated for it, however large the file really is.
TEST(PackDirectory, BoundsOnCountAndEntrySize) {
  struct Case {
    const char* what;
    std::vector<uint8_t> head;
    uint64_t length;
    bool accepted;
  } cases[] = {
      {"count at the bound", le32({kPackMaxEntries}), 4 + 28ull * kPackMaxEntries, true},
      {"count past the bound", le32({kPackMaxEntries + 1}), 4 + 28ull * (kPackMaxEntries + 1),
       false},
      {"3 GiB filled by its count", le32({uint32_t((3ull << 30) / 28)}), 3ull << 30, false},
      {"entry at the bound", oneEntryHead("TITLE.bmp", kPackMaxEntryBytes),
       32ull + kPackMaxEntryBytes, true},
      // More than any picture within the pixel budget can take as a file.
      {"48 MiB entry", oneEntryHead("TITLE.bmp", 48u << 20), 32ull + (48u << 20), false},
      {"2 GiB entry", oneEntryHead("TITLE.bmp", 2u << 30), 32ull + (2u << 30), false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    writeSparse(dir.file("pack.dat"), c.head, c.length);
    PackArchive a;
    bool damaged = false;
    EXPECT_EQ(a.readDirectory(dir.file("pack.dat").c_str(), &damaged), c.accepted) << c.what;
    EXPECT_EQ(damaged, !c.accepted) << c.what;
  }
}

// Bytes this process has read from files so far, as Linux counts them; -1
// where it keeps no count.
long long bytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// An archive of `count` entries (A.bmp, B.bmp, ...) that all cover one region
// of `regionSize` bytes, which begins with `head` (stored scrambled) and is a
// hole after it.
void writeOverlappingPack(const std::string& path, int count, std::vector<uint8_t> head,
                          uint32_t regionSize) {
  const uint32_t at = 4 + 28 * uint32_t(count);
  std::vector<uint8_t> bytes = le32({uint32_t(count)});
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> name(20, 0);
    name[0] = uint8_t('A' + i);
    std::memcpy(name.data() + 1, ".bmp", 4);
    bytes.insert(bytes.end(), name.begin(), name.end());
    auto rest = le32({regionSize, at});
    bytes.insert(bytes.end(), rest.begin(), rest.end());
  }
  packScrambleEntry(head.data(), head.size());
  bytes.insert(bytes.end(), head.begin(), head.end());
  writeSparse(path, bytes, uint64_t(at) + regionSize);
}

// Entries of 32 MiB laid over one region, loaded the way the scenes load
// them: each costs what its picture reaches, or its head when the bytes show
// there is no picture, never the whole entry.
TEST(PackPictures, AnEntryCostsWhatItsPictureReaches) {
  if (bytesReadSoFar() < 0) GTEST_SKIP() << "no count of bytes read here";
  headless::Enable(1);
  ASSERT_EQ(InitLibrary(), 0);
  const uint32_t kRegion = 32u << 20;
  std::vector<uint8_t> pngHeader = testimg::PngClaiming(4, 4);
  pngHeader.resize(33);  // signature and header chunk: zeros follow
  struct Case {
    const char* what;
    std::vector<uint8_t> head;
    bool decoded;
  } cases[] = {
      {"no picture", std::vector<uint8_t>(1024, 0), false},
      {"run-length rows of zeros", testimg::BmpClaiming(2048, 2048, 8, 1, {}), false},
      {"a PNG header and nothing after it", pngHeader, false},
      {"a small picture, then nothing", solidBmp(4, 4, 10, 20, 30), true},
  };
  TempDir dir;
  const std::string path = dir.file("pack.dat");
  for (const Case& c : cases) {
    writeOverlappingPack(path, 16, c.head, kRegion);
    PackArchive archive;
    ASSERT_TRUE(archive.readDirectory(path.c_str())) << c.what;
    archive.path = path.c_str();
    ::testing::internal::CaptureStderr();
    const long long before = bytesReadSoFar();
    archive.reopen();
    for (uint32_t i = 0; i < archive.entryCount; ++i) {
      int handle = 0, cells[5] = {};
      archive.loadGraph(archive.entries[i].name, &handle);
      archive.loadDividedGraphs(archive.entries[i].name, 4, 2, 2, 2, 2, cells);
      EXPECT_EQ(handle > 0, c.decoded) << c.what;
      EXPECT_EQ(cells[3] > 0, c.decoded) << c.what;
    }
    archive.closeFile();
    const long long read = bytesReadSoFar() - before;
    ::testing::internal::GetCapturedStderr();
    EXPECT_LT(read, 1 << 20) << c.what;
    ReleaseAllGraphs();
  }
  EndLibrary();
}

// A FIFO, a device or a folder named pack.dat is refused at once, never
// waited on; the alarm ends a reader that blocks.
TEST(PackDirectory, OnlyARegularFileIsRead) {
  TempDir dir;
  const std::string fifo = dir.file("pack.dat");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path :
       {fifo, std::string("/dev/zero"), std::string("/dev/null"), dir.path}) {
    EXPECT_EXIT(
        {
          ::alarm(10);
          PackArchive a;
          bool damaged = false;
          bool read = a.readDirectory(path.c_str(), &damaged);
          std::_Exit(!read && damaged ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "")
        << path;
  }
  PackArchive a;
  a.path = fifo.c_str();
  EXPECT_EXIT(
      {
        ::alarm(10);
        a.reopen();
      },
      ::testing::ExitedWithCode(1), "データファイルが存在しません");
}

}  // namespace
