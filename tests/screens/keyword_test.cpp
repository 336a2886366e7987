// The keyword screen: fade in, C fades out to the title, QR.bmp from the
// game folder may be missing or damaged.
#include "screens/keyword.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "pack_writer.h"
#include "screens/screen_fixture.h"

namespace {

using screentest::FrameCall;

class KeywordTest : public screentest::ScreenFolderTest {
 protected:
  void SetUp() override {
    ScreenFolderTest::SetUp();
    currentScene = SceneNumber::Keyword;
  }
  // The picture and the three lines as drawn in one frame.
  std::vector<FrameCall> drawsOf(int frame) const {
    std::vector<FrameCall> out;
    for (const FrameCall& c : callsOf("DrawGraphAt"))
      if (c.frame == frame) out.push_back(c);
    return out;
  }
};

TEST_F(KeywordTest, FadesInThenCFadesOutOver33FramesToTheTitle) {
  // The picture really reaches the screen at full brightness: not all black.
  auto pictureLit = [] {
    for (int y = 130; y < 200; ++y)
      for (int x = 80; x < 150; ++x)
        if (headless::Pixel(x, y) != 0) return true;
    return false;
  };
  bool litAtFull = false;
  onFrame = [&](int frame) {
    if (frame == 40) litAtFull = litAtFull || pictureLit();
  };
  EXPECT_EQ(runScene(keywordScene, {{Key::C, 40, 40}}), 40 + 33);
  EXPECT_EQ(currentScene, SceneNumber::Title);

  const std::vector<FrameCall> full = drawsOf(39);
  ASSERT_EQ(full.size(), 4u);
  const int places[4][2] = {{80, 130}, {310, 170}, {350, 240}, {60, 320}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(full[i].call.args[0], places[i][0]);
    EXPECT_EQ(full[i].call.args[1], places[i][1]);
    EXPECT_GT(full[i].call.args[2], 0) << "draw " << i << " has a loaded image";
    EXPECT_EQ(full[i].call.bright[0], 255);
  }
  EXPECT_EQ(drawsOf(1)[0].call.bright[0], 8);
  EXPECT_EQ(drawsOf(41)[0].call.bright[0], 248);
  EXPECT_EQ(drawsOf(72)[0].call.bright[0], 0);
  EXPECT_TRUE(litAtFull);
  EXPECT_FALSE(pictureLit()) << "the last frame is drawn black";
}

TEST_F(KeywordTest, CHeldFromThePreviousScreenEndsItAtOnce) {
  // Brightness 8 in the first frame, then 0, then below 0: done.
  EXPECT_EQ(runScene(keywordScene, {{Key::C, 1, 100}}), 3);
  EXPECT_EQ(currentScene, SceneNumber::Title);
}

TEST_F(KeywordTest, EscEndsTheScreenAndStillSendsTheTitle) {
  EXPECT_EQ(runScene(keywordScene, {{Key::Esc, 5, 5}}), 4);
  EXPECT_EQ(currentScene, SceneNumber::Title);
}

// A picture that cannot be shown says so in one line; the rest of the screen
// works. Nothing but a regular file within the bound is read, so a FIFO or a
// device in its place cannot stall the screen.
TEST_F(KeywordTest, MissingOrDamagedPictureLeavesTheRestOfTheScreenWorking) {
  namespace fs = std::filesystem;
  const std::string path = folder.file("QR.bmp");
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"missing", [] {}},
      {"empty", [&] { ASSERT_TRUE(writeWholeFile(path, std::string())); }},
      {"cannot be decoded",  // header cut short
       [&] {
         const std::vector<uint8_t> cut = {'B', 'M', 0xFF, 0xFF, 0xFF, 0x7F, 0, 0};
         ASSERT_TRUE(writeWholeFile(path, cut));
       }},
      {"cannot be decoded",  // not a picture
       [&] { ASSERT_TRUE(writeWholeFile(path, std::vector<uint8_t>(4096, 0xA5))); }},
      {"not a regular file", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"not a regular file", [&] { fs::create_symlink("/dev/zero", path); }},
      {"larger than 33554432 bytes",
       [&] {
         ASSERT_TRUE(writeWholeFile(path, std::vector<uint8_t>{'B', 'M'}));
         fs::resize_file(path, (32u << 20) + 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path);
    c.make();
    currentScene = SceneNumber::Keyword;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runScene(keywordScene, {{Key::C, 40, 40}}), 73);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("picture file \"QR.bmp\": ") + c.what + "\n");
    EXPECT_EQ(currentScene, SceneNumber::Title);
    const std::vector<FrameCall> draws = drawsOf(39);
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].call.args[2], -1);
    for (int line = 1; line < 4; ++line) EXPECT_GT(draws[line].call.args[2], 0);
  }
}

}  // namespace
