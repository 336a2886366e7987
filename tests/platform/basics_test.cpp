/*
 * Checks the headless platform's virtual clock and its random numbers; each test starts the
 * library fresh in SetUp and ends it in TearDown.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

class PlatformBasics : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable(42, 1000);
    ASSERT_EQ(InitLibrary(), 0);
  }
  void TearDown() override { EndLibrary(); }
};

TEST_F(PlatformBasics, VirtualClockAdvancesOnlyWithTheMessagePump) {
  EXPECT_EQ(GetMilliseconds(0), 1000);
  EXPECT_EQ(GetMilliseconds(0), 1000);
  // Each pump call moves the virtual clock by exactly 1 ms, so sixteen calls take it from 1000 to
  // 1016; sleeping moves nothing, and only AdvanceClock or the pump does.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ProcessWindowMessages(), 0);
  EXPECT_EQ(GetMilliseconds(0), 1016);
  SleepMilliseconds(500);
  EXPECT_EQ(GetMilliseconds(0), 1016);
  headless::AdvanceClock(4);
  EXPECT_EQ(GetMilliseconds(0), 1020);
  headless::RequestClose();
  // After a close request the pump keeps returning -1 on every later call, not just once.
  EXPECT_EQ(ProcessWindowMessages(), -1);
  EXPECT_EQ(ProcessWindowMessages(), -1);
}

TEST_F(PlatformBasics, RandomRangesIncludingNegativeBounds) {
  // Each case gives n and the inclusive range GetRandom(n) must stay in: 0..n for n >= 0, n+1..0
  // below it (so -5 gives -4..0).
  struct Case { int n, lo, hi; } cases[] = {{0, 0, 0}, {1, 0, 1}, {360, 0, 360}, {-1, 0, 0},
                                            {-2, -1, 0}, {-5, -4, 0}};
  for (const Case& c : cases) {
    bool seenLo = false, seenHi = false;
    for (int i = 0; i < 4000; ++i) {
      int r = GetRandom(c.n);
      ASSERT_GE(r, c.lo) << c.n;
      ASSERT_LE(r, c.hi) << c.n;
      seenLo |= r == c.lo;
      seenHi |= r == c.hi;
    }
    EXPECT_TRUE(seenLo && seenHi) << c.n;
  }
  headless::SetRandomSeed(7);
  int a[8];
  for (int& v : a) v = GetRandom(1000);
  headless::SetRandomSeed(7);
  for (int v : a) EXPECT_EQ(GetRandom(1000), v);
}

}  // namespace
