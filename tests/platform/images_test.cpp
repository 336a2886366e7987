#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/fixture.h"

namespace {

using Images = Headless;
using testimg::Format;

TEST_F(Images, DecodesBmpPngAndJpeg) {
  // 16 x 16 in quadrants, so JPEG's blocks keep the colours near their centres.
  const uint32_t quad[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  std::vector<uint32_t> px(256);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) px[y * 16 + x] = quad[(y / 8) * 2 + x / 8];
  struct Case { Format format; int tolerance; } cases[] = {
      {Format::Bmp24, 0}, {Format::Bmp32, 0}, {Format::Png, 0}, {Format::Jpeg, 40}};
  for (const auto& c : cases) {
    auto bytes = testimg::Encode(16, 16, px, c.format);
    ASSERT_FALSE(bytes.empty());
    GraphHandle h = FromBytes(bytes);
    ASSERT_GT(h, 0) << int(c.format);
    int w = 0, hh = 0;
    EXPECT_EQ(GetGraphDimensions(h, &w, &hh), 0);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(hh, 16);
    Fill(0x123456);
    DrawGraphAt(0, 0, h, 0);
    for (int q = 0; q < 4; ++q) {
      uint32_t got = headless::Pixel(4 + 8 * (q % 2), 4 + 8 * (q / 2)), want = quad[q] & 0xFFFFFF;
      for (int shift : {0, 8, 16}) {
        int d = int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF);
        EXPECT_LE(std::abs(d), c.tolerance) << int(c.format) << " quadrant " << q;
      }
    }
  }
  // A PNG's own alpha channel is kept.
  GraphHandle a = FromBytes(testimg::Encode(1, 1, {0x00FFFFFF}, Format::Png));
  Fill(0);
  DrawGraphAt(0, 0, a, 0);
  EXPECT_EQ(headless::Pixel(0, 0), 0u);
}

TEST_F(Images, DamagedImagesGiveMinusOne) {
  std::mt19937 rng(5);
  std::vector<uint32_t> px(256);
  for (int i = 0; i < 256; ++i) px[i] = 0xFF000000u | (i * 0x010203u);
  for (Format f : {Format::Bmp24, Format::Bmp32, Format::Png, Format::Jpeg}) {
    auto good = testimg::Encode(16, 16, px, f);
    ASSERT_GT(good.size(), 100u);
    std::vector<std::vector<uint8_t>> bad;
    for (size_t cut : {good.size() - 1, good.size() * 3 / 4, good.size() / 2, size_t(20)})
      bad.emplace_back(good.begin(), good.begin() + cut);
    std::vector<uint8_t> noise(good.size());
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    bad.push_back(noise);
    for (const auto& b : bad) {
      EXPECT_EQ(FromBytes(b), -1) << int(f) << " size " << b.size();
      int handles[4] = {7, 7, 7, 7};
      EXPECT_EQ(LoadDividedGraphsFromMemory(b.data(), int(b.size()), 4, 2, 2, 8, 8, handles, 1,
                                            0, nullptr, 0),
                -1);
      EXPECT_EQ(handles[3], -1);
    }
    // The right signature with garbage after it: whatever a decoder makes of
    // it, nothing crashes or reads out of bounds.
    std::vector<uint8_t> scrambled = good;
    for (size_t i = 8; i < scrambled.size(); ++i) scrambled[i] = static_cast<uint8_t>(rng());
    GraphHandle h = FromBytes(scrambled);
    if (h != -1) {
      DrawGraphRotated(100, 100, 2.0, 0.5, h, 1, 0);
    }
  }
  EXPECT_EQ(LoadGraphFromMemory(nullptr, 0, nullptr, 0, 1, 0), -1);
  uint8_t one = 0;
  EXPECT_EQ(LoadGraphFromMemory(&one, 0, nullptr, 0, 1, 0), -1);
  int handles[3] = {5, 5, 5};
  EXPECT_EQ(LoadDividedGraphsFromMemory(&one, 1, 3, 3, 1, 4, 4, handles, 1, 0, nullptr, 0), -1);
  for (int h : handles) EXPECT_EQ(h, -1);
}

// Watches SDL's allocator while alive: remembers the largest single request
// and refuses any above 64 MiB, so a decoder that asks for the pixel memory a
// header claims fails fast here instead of taking gigabytes.
class SdlAllocationWatch {
 public:
  SdlAllocationWatch() {
    SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    largest = 0;
    SDL_SetMemoryFunctions(watchMalloc, watchCalloc, watchRealloc, free_);
  }
  ~SdlAllocationWatch() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
  static inline size_t largest = 0;

 private:
  static constexpr size_t kRefused = size_t(64) << 20;
  static bool allowed(size_t n) {
    largest = std::max(largest, n);
    return n <= kRefused;
  }
  static void* watchMalloc(size_t n) { return allowed(n) ? malloc_(n) : nullptr; }
  static void* watchCalloc(size_t k, size_t n) {
    return k == 0 || allowed(k * n) ? calloc_(k, n) : nullptr;
  }
  static void* watchRealloc(void* p, size_t n) { return allowed(n) ? realloc_(p, n) : nullptr; }
  static inline SDL_malloc_func malloc_ = nullptr;
  static inline SDL_calloc_func calloc_ = nullptr;
  static inline SDL_realloc_func realloc_ = nullptr;
  static inline SDL_free_func free_ = nullptr;
};

// Only BMP, PNG and JPEG are pictures, and what their headers claim is
// checked before any pixel memory is asked for.
TEST_F(Images, RefusesOtherFormatsAndHeaderBombsBeforeAllocating) {
  using testimg::BmpClaiming;
  using testimg::JpegClaiming;
  using testimg::PngClaiming;
  auto text = [](const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); };
  std::vector<uint8_t> qoi = text("qoif");
  testimg::PutBe(qoi, 16000, 4);
  testimg::PutBe(qoi, 16000, 4);
  qoi.insert(qoi.end(), {4, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  auto bmpWithNoPixels = BmpClaiming(16384, 16384, 24, 0, {});
  bmpWithNoPixels.resize(118, 0);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"BMP 16384 x 16384, no pixels", bmpWithNoPixels},
      {"8-bit BMP 218 million wide", BmpClaiming(218000000, 1, 8, 0, std::vector<uint8_t>(1024))},
      {"RLE BMP 16384 x 16384", BmpClaiming(16384, 16384, 8, 1, {0, 1})},
      {"BMP rows cut short", BmpClaiming(1024, 1024, 24, 0, std::vector<uint8_t>(3 * 1024))},
      {"PNG 16384 x 16384", PngClaiming(16384, 16384)},
      {"PNG chunk claims 2 GB", PngClaiming(2048, 2048, 0x7FFFFFF0u)},
      {"JPEG 16384 x 16384", JpegClaiming(16384, 16384)},
      {"JPEG of 200 scans", JpegClaiming(64, 64, 200)},
      {"SVG", text("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16000\" height=\"16000\">"
                   "<rect width=\"1\" height=\"1\"/></svg>\n")},
      {"QOI", qoi},
      {"GIF 1 x 1", {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF,
                     0xFF, 0xFF, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B}},
  };
  for (const Case& c : cases) {
    SdlAllocationWatch watch;
    EXPECT_EQ(FromBytes(c.bytes), -1) << c.what;
    int handles[2] = {5, 5};
    EXPECT_EQ(LoadDividedGraphsFromMemory(c.bytes.data(), int(c.bytes.size()), 2, 2, 1, 1, 1,
                                          handles, 1, 0, nullptr, 0),
              -1)
        << c.what;
    EXPECT_LT(SdlAllocationWatch::largest, size_t(1) << 20) << c.what;
  }
}

// Each side may be up to 16384 pixels and the whole up to 4 Mi pixels (the
// game's largest picture is 640 x 640); the header alone decides.
TEST_F(Images, SizeLimitsComeFromTheHeader) {
  struct Case {
    int w, h;
    bool decoded;
  } cases[] = {{2048, 2048, true}, {2049, 2048, false}, {16384, 1, true}, {16385, 1, false},
               {1, 16385, false}, {0, 1, false},
               // a negative height: rows stored top-down, counted the same
               {1, -16384, true}, {1, -16385, false}};
  for (const Case& c : cases) {
    // Run-length coded rows that only move down to the last one: a few bytes
    // stand for the whole picture.
    auto bmp = testimg::BmpClaiming(c.w, c.h, 8, 1, testimg::RleMovingToLastRow(std::abs(c.h)));
    GraphHandle h = FromBytes(bmp);
    EXPECT_EQ(h > 0, c.decoded) << c.w << " x " << c.h;
    ReleaseGraph(h);
  }
}

// Run-length coded rows must all be there, as plain ones must: the stream
// reaches the last row (by ends of line or moves) before its end mark.
TEST_F(Images, RunLengthCodedRowsMustAllBeThere) {
  using V = std::vector<uint8_t>;
  struct Case {
    const char* what;
    int w, h, bits;
    V rows;
    bool decoded;
  } cases[] = {
      {"three rows, end mark", 4, 3, 8, {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 1}, true},
      {"end of line after the last row", 4, 3, 8, {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 0, 1},
       true},
      {"a move to the last row", 4, 3, 8, {0, 2, 1, 2, 0, 1}, true},
      {"pixels as they are, padded", 3, 1, 8, {0, 3, 1, 2, 3, 0, 0, 1}, true},
      {"RLE4 rows", 4, 2, 4, {4, 0x12, 0, 0, 0, 4, 0x34, 0x56, 0, 1}, true},
      {"end mark at once, 2048 x 2048", 2048, 2048, 8, {0, 1}, false},
      {"end mark after two of three rows", 4, 3, 8, {4, 1, 0, 0, 4, 2, 0, 1}, false},
      {"no end mark", 4, 3, 8, {4, 1, 0, 0, 4, 2, 0, 0, 4, 3}, false},
      {"pixels cut off by the end", 4, 1, 8, {0, 4, 1, 2}, false},
      {"ends of line past the picture", 4, 3, 8, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, false},
      {"a move past the picture", 4, 3, 8, {0, 2, 0, 4, 0, 1}, false},
  };
  for (const Case& c : cases) {
    auto bmp = testimg::BmpClaiming(c.w, c.h, c.bits, c.bits == 4 ? 2 : 1, c.rows);
    GraphHandle h = FromBytes(bmp);
    EXPECT_EQ(h > 0, c.decoded) << c.what;
    ReleaseGraph(h);
  }
}

// From a picture's first bytes a reader learns whether to go on and how far
// the picture reaches; nothing after its end is wanted.
TEST_F(Images, BytesWantedFromTheFirstBytesOfAPicture) {
  using V = std::vector<uint8_t>;
  const V png = testimg::Solid(5, 3, 0xFF102030, Format::Png);
  const V jpeg = testimg::Solid(16, 16, 0xFF808080, Format::Jpeg);
  const V bmp = testimg::Solid(5, 3, 0xFF102030, Format::Bmp24);
  const V rle = testimg::BmpClaiming(4, 2, 8, 1, {4, 1, 0, 0, 4, 2, 0, 1});
  auto head = [](const V& v, size_t n) { return V(v.begin(), v.begin() + std::min(n, v.size())); };
  auto withJunk = [](V v) {
    v.resize(v.size() + 5000, 0x5A);
    return v;
  };
  V noNames = head(png, 33);  // the header chunk, then zeros where a chunk's name goes
  noNames.resize(200, 0);
  struct Case {
    const char* what;
    V bytes;          // the first bytes read
    uint64_t fileSize;
    uint64_t wanted;  // 0: refused; above bytes.size(): read on
  } cases[] = {
      {"PNG, whole", png, png.size(), png.size()},
      {"PNG, junk after its end", withJunk(png), png.size() + 5000, png.size()},
      {"PNG, its header only", head(png, 33), png.size() + 5000, 33 + 8},
      {"JPEG, junk after its end", withJunk(jpeg), jpeg.size() + 5000, jpeg.size()},
      {"BMP, header only", head(bmp, 54), 1 << 20, bmp.size()},
      {"RLE BMP, junk after its end mark", withJunk(rle), rle.size() + 5000, rle.size()},
      {"BMP whose rows the file cannot hold", head(bmp, 54), bmp.size() - 1, 0},
      {"PNG claiming 16384 x 16384", testimg::PngClaiming(16384, 16384), 1 << 20, 0},
      {"PNG chunk without a name", noNames, 1 << 20, 0},
      {"not a picture", V(1024, 0xB7), 1 << 20, 0},
      {"file above the bound", png, uint64_t(kMaxPictureFileBytes) + 1, 0},
      {"PNG cut short, all read", head(png, png.size() - 1), png.size() - 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureBytesWanted(c.bytes.data(), c.bytes.size(), c.fileSize), c.wanted) << c.what;
  }
}

TEST_F(Images, DividedCellsRowByRow) {
  // A 12 x 8 sheet of 4 x 4 cells: 3 across, 2 down, each a colour of its own.
  std::vector<uint32_t> px(12 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) px[y * 12 + x] = 0xFF000000u | ((y / 4) * 3 + x / 4 + 1);
  auto bytes = testimg::Encode(12, 8, px, Format::Png);
  int h[8];
  // A grid of 3 x 3 claims a third row that the sheet does not have.
  ASSERT_EQ(LoadDividedGraphsFromMemory(bytes.data(), int(bytes.size()), 8, 3, 3, 4, 4, h, 1, 0,
                                        nullptr, 0),
            0);
  for (int i = 0; i < 6; ++i) {
    ASSERT_GT(h[i], 0) << i;
    int w = 0, hh = 0;
    GetGraphDimensions(h[i], &w, &hh);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(hh, 4);
    DrawGraphAt(0, 0, h[i], 0);
    EXPECT_EQ(headless::Pixel(3, 3), uint32_t(i + 1)) << i;
  }
  EXPECT_EQ(h[6], -1);
  EXPECT_EQ(h[7], -1);
  // A grid smaller than the sheet: count beyond the grid gives -1.
  int g[3];
  ASSERT_EQ(LoadDividedGraphsFromMemory(bytes.data(), int(bytes.size()), 3, 2, 1, 4, 4, g, 1, 0,
                                        nullptr, 0),
            0);
  EXPECT_GT(g[0], 0);
  EXPECT_GT(g[1], 0);
  EXPECT_EQ(g[2], -1);
  // Releasing one cell leaves its siblings.
  EXPECT_EQ(ReleaseGraph(h[1]), 0);
  EXPECT_EQ(DrawGraphAt(0, 0, h[1], 0), -1);
  EXPECT_EQ(DrawGraphAt(0, 0, h[2], 0), 0);
  EXPECT_EQ(headless::Pixel(0, 0), 3u);
}

TEST_F(Images, InvalidAndReleasedHandlesAreHarmless) {
  GraphHandle h = Solid(2, 2, 0xFFFFFFFF);
  ASSERT_GT(h, 0);
  EXPECT_EQ(ReleaseGraph(h), 0);
  EXPECT_EQ(ReleaseGraph(h), -1);
  GraphHandle later = Solid(3, 3, 0xFFFFFFFF);  // may take the released slot
  ASSERT_GT(later, 0);
  EXPECT_NE(later, h);
  Fill(0);
  for (GraphHandle bad : {0, -1, h, 123456789, -77}) {
    int w = 11, hh = 12;
    EXPECT_EQ(GetGraphDimensions(bad, &w, &hh), -1);
    EXPECT_EQ(w, 11);
    EXPECT_EQ(hh, 12);
    EXPECT_EQ(DrawGraphAt(0, 0, bad, 0), -1);
    EXPECT_EQ(DrawGraphMirrored(0, 0, bad, 0), -1);
    EXPECT_EQ(DrawGraphRotated(5, 5, 1.0, 0.2, bad, 0, 0), -1);
    EXPECT_EQ(DrawGraphQuad(0, 0, 9, 0, 9, 9, 0, 9, bad, 0), -1);
    EXPECT_EQ(DrawGraphPart(0, 0, 0, 0, 2, 2, bad, 0, 0), -1);
    EXPECT_EQ(CopyScreenToGraph(0, 0, 5, 5, bad, 0), -1);
    EXPECT_EQ(ReleaseGraph(bad), -1);
  }
  EXPECT_EQ(Count(0), 640 * 480);
  ReleaseAllGraphs();
  EXPECT_EQ(DrawGraphAt(0, 0, later, 0), -1);
  EXPECT_EQ(CreateBlankGraph(0, 5), -1);
}

TEST_F(Images, LoadsAFileByItsGamePath) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("qav2_img_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto bytes = testimg::Solid(5, 4, 0xFF102030);
  {
    std::ofstream(dir / "QR.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::ofstream(dir / "empty.bmp", std::ios::binary);
  }
  std::string game = dir.string() + "\\QR.bmp";
  GraphHandle h = LoadGraphFile(game.c_str());
  ASSERT_GT(h, 0);
  int w = 0, hh = 0;
  GetGraphDimensions(h, &w, &hh);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(hh, 4);
  EXPECT_EQ(LoadGraphFile((dir / "empty.bmp").c_str()), -1);
  EXPECT_EQ(LoadGraphFile((dir / "missing.bmp").c_str()), -1);
  EXPECT_EQ(LoadGraphFile(""), -1);
  EXPECT_EQ(LoadGraphFile(nullptr), -1);
  EXPECT_EQ(HostPath(".\\music\\a.ogg\r"), "./music/a.ogg");
  fs::remove_all(dir);
}

}  // namespace
