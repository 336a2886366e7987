/*
 * Checks the headless input and call log: keys and pads set through headless calls are read back
 * by IsKeyDown, GetPadState and CheckAnyInput, a frame hook given the present count scripts input
 * frame by frame, and the log records draws with the blend state in force. The first three tests
 * get a fresh library from the Headless fixture; the last starts and ends the library itself, with
 * no window.
 */
#include "platform/fixture.h"

namespace {

using Input = Headless;

TEST_F(Input, ScriptedKeysAndPads) {
  EXPECT_EQ(IsKeyDown(Key::Esc), 0);
  EXPECT_EQ(CheckAnyInput(), 0);
  headless::SetKey(Key::Z, true);
  EXPECT_EQ(IsKeyDown(Key::Z), 1);
  EXPECT_EQ(IsKeyDown(Key::X), 0);
  EXPECT_EQ(CheckAnyInput(), 1);
  ProcessWindowMessages();
  EXPECT_EQ(IsKeyDown(Key::Z), 1);  // held until changed
  headless::ReleaseAllKeys();
  EXPECT_EQ(IsKeyDown(Key::Z), 0);
  // Key codes out of range read as up, not as an error.
  for (int bad : {-1, 256, 100000}) EXPECT_EQ(IsKeyDown(bad), 0);

  EXPECT_EQ(GetPadCount(), 0);
  headless::SetPadCount(2);
  headless::SetPadState(1, 1 | 8);  // down and up: directions only
  headless::SetPadState(2, 1 << 5);
  EXPECT_EQ(GetPadCount(), 2);
  EXPECT_EQ(GetPadState(1), 9);
  EXPECT_EQ(GetPadState(2), 32);
  // A pad number above the count reads as 0.
  EXPECT_EQ(GetPadState(3), 0);
  // Any held direction counts as input, as a button does.
  for (int bits : {1, 2, 4, 8, 1 << 4}) {
    headless::SetPadState(1, 0);
    headless::SetPadState(2, bits);
    EXPECT_EQ(CheckAnyInput(), 1) << bits;
  }
  headless::SetPadState(2, 0);
  EXPECT_EQ(CheckAnyInput(), 0);
}

TEST_F(Input, FrameHookScriptsInputPerFrame) {
  // Esc is pressed once three frames have been presented.
  headless::SetFrameHook(
      [](int presents, void*) {
        // The hook receives the number of presents so far, so Esc goes down during the third
        // present and the loop stops with three frames.
        if (presents == 3) headless::SetKey(Key::Esc, true);
      },
      nullptr);
  int frames = 0;
  while (ProcessWindowMessages() == 0 && !IsKeyDown(Key::Esc)) {
    PresentBackBuffer();
    ++frames;
    ASSERT_LT(frames, 100);
  }
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(headless::PresentCount(), 3);
  EXPECT_EQ(GetMilliseconds(0), 4);
}

TEST_F(Input, CallLogRecordsDrawsWithTheirBlendState) {
  GraphHandle h = Solid(2, 2, 0xFFFFFFFF);
  DrawGraphAt(1, 2, h, 1);  // before the log is on: not recorded
  headless::EnableLog(true);
  // The weight 300 is logged as 255.
  SetBlendMode(2, 300);
  SetDrawBrightness(10, 20, 30);
  DrawGraphRotated(5, 6, 1.5, 0.25, h, 1, 0);
  int r = GetRandom(-5);
  PlayMusicFile(".\\music\\none.ogg", 3);
  const auto& log = headless::Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].op, "DrawGraphRotated");
  EXPECT_EQ(log[0].args, (std::vector<double>{5, 6, 1.5, 0.25, double(h), 1, 0}));
  EXPECT_EQ(log[0].blendMode, 2);
  EXPECT_EQ(log[0].blendWeight, 255);
  EXPECT_EQ(log[0].bright[2], 30);
  EXPECT_EQ(log[1].op, "GetRandom");
  // GetRandom is logged with both its argument and the value it returned.
  EXPECT_EQ(log[1].args, (std::vector<double>{-5, double(r)}));
  EXPECT_EQ(log[2].op, "PlayMusicFile");
  // The logged path has its backslashes and trailing carriage return turned into a host path.
  EXPECT_EQ(log[2].text, "./music/none.ogg");
  headless::ClearLog();
  EXPECT_TRUE(headless::Log().empty());
}

TEST(PlatformStart, HeadlessStartHasNoWindowAndMessagesGoToStderr) {
  headless::Enable();
  ASSERT_EQ(InitLibrary(), 0);
  EXPECT_EQ(GetMainWindow(), nullptr);
  EXPECT_EQ(SetScreenMode(640, 480, 32, -1), 0);
  SetDrawTarget(-2);
  SetWindowTitle("QAV2 -the 2nd paltrune-");
  ::testing::internal::CaptureStderr();
  // With no window, the message text goes to stderr followed by a newline.
  MessageBoxA(GetMainWindow(), "key.confが存在しません", nullptr, kMessageIconError);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "key.confが存在しません\n");
  static int restored = 0;
  SetGraphRestoreHandler([] { ++restored; });
  EndLibrary();
  EndLibrary();  // a second end is harmless
  // A headless start never calls the restore handler, not even at its end.
  EXPECT_EQ(restored, 0);
}

}  // namespace
