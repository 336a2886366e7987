// One frame that uses every kind of draw, reduced to a checksum: any change in
// the compositor's arithmetic or geometry changes it. When a change is meant,
// look at the picture (QAV2_GOLDEN_BMP=path writes it) and take the new value.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/fixture.h"
#include "platform/kernels.h"

namespace {

using Golden = Headless;

// 64-bit FNV-1a over every pixel's four bytes, low byte first, starting from the standard offset
// basis and multiplying by the standard prime, so any change to any channel of any pixel changes
// the sum.
uint64_t Fnv1a(const uint32_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i)
    for (int b = 0; b < 4; ++b) {
      h ^= (p[i] >> (8 * b)) & 0xFF;
      h *= 1099511628211ull;
    }
  return h;
}

// Blend mode, brightness and filter carry over from one call to the next, so each draw here
// depends on the state set by the lines above it; moving or dropping a line changes the frame and
// the checksum.
void DrawEverything(GraphHandle pattern, GraphHandle sprite, GraphHandle glow) {
  // Clearing first keeps a second run from drawing over the first frame's pixels, so repeated runs
  // can be compared.
  ClearScreen();
  DrawGraphAt(0, 0, pattern, 0);                        // opaque copy
  DrawGraphAt(-20, 300, pattern, 1);                    // keyed, clipped
  DrawGraphMirrored(560, 10, sprite, 1);
  DrawGraphPart(200, 200, 8, 8, 40, 30, pattern, 0, 1);
  SetBlendMode(1, 160);
  DrawGraphAt(100, 40, sprite, 1);
  SetBlendMode(2, 200);
  for (int i = 0; i < 12; ++i) DrawGraphAt(300 + i * 9, 60 + i * 5, glow, 1);
  SetDrawFilter(1);
  DrawGraphRotated(400, 300, 1.7, 0.6, pattern, 1, 0);  // additive, bilinear
  SetBlendMode(0, 255);
  DrawGraphRotated(500, 400, 0.8, -2.2, sprite, 1, 1);
  SetDrawFilter(0);
  DrawGraphRotated(120, 400, 2.5, 3.9, sprite, 0, 0);
  SetDrawFilter(1);
  DrawGraphQuad(250, 320, 330, 340, 320, 440, 240, 430, pattern, 0);
  DrawGraphQuad(630, 200, 560, 210, 570, 290, 620, 280, sprite, 1);  // mirrored
  SetDrawBrightness(255, 128, 40);
  DrawGraphAt(20, 150, sprite, 1);
  SetBlendMode(1, 128);
  DrawRectangle(150, 250, 260, 330, ScreenColorFromRgb(0, 200, 255), 1);
  SetBlendMode(2, 255);
  DrawRectangle(10, 10, 630, 470, ScreenColorFromRgb(60, 60, 60), 0);
  for (int i = 0; i < 40; ++i)
    DrawLineSegment(320, 240, 320 + int(300 * std::cos(i * 0.157)),
                    240 + int(300 * std::sin(i * 0.157)), ScreenColorFromRgb(90, 40, 10));
  SetBlendMode(0, 255);
  SetDrawBrightness(255, 255, 255);
}

TEST_F(Golden, EveryKindOfDrawGivesTheSameFrame) {
  // 8 x 8 cells in diagonal bands: every third band is black, the others a gradient with red x*4,
  // green y*5 and blue 0x40; e.g. x = 8, y = 0 gives band 1 and 0xFF200040.
  std::vector<uint32_t> px(64 * 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      px[y * 64 + x] = ((x / 8 + y / 8) % 3 == 0) ? 0xFF000000u
                                                  : 0xFF000000u | (x * 4 << 16) | (y * 5 << 8) | 0x40;
  GraphHandle pattern = Make(64, 48, px);
  std::vector<uint32_t> sp(24 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 24; ++x) {
      // A disc of squared radius under 120 around (12, 16), darkened downward by subtracting y <<
      // 9 from the green byte; e.g. row 31 gives 0xFFE0A030 - 0x3E00 = 0xFFE06230.
      int dx = x - 12, dy = y - 16;
      sp[y * 24 + x] = dx * dx + dy * dy < 120 ? 0xFFE0A030u - (uint32_t(y) << 9) : 0xFF000000u;
    }
  GraphHandle sprite = Make(24, 32, sp);
  std::vector<uint32_t> gl(25 * 25);
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 25; ++x) {
      // Alpha falls linearly from 255 at the centre to 0 at squared distance 144; e.g. d = 72
      // gives 255 - 127 = 128, always with colour 0x3080FF.
      int d = (x - 12) * (x - 12) + (y - 12) * (y - 12);
      uint32_t a = d < 144 ? uint32_t(255 - d * 255 / 144) : 0;
      gl[y * 25 + x] = (a << 24) | 0x3080FF;
    }
  GraphHandle glow = Make(25, 25, gl);
  ASSERT_GT(pattern, 0);
  ASSERT_GT(sprite, 0);
  ASSERT_GT(glow, 0);

  DrawEverything(pattern, sprite, glow);
  const uint64_t sum = Fnv1a(headless::BackBuffer(), 640 * 480);
  // The checksum is already taken, so setting alpha to opaque for the written picture does not
  // touch it.
  if (const char* out = std::getenv("QAV2_GOLDEN_BMP")) {
    std::vector<uint32_t> frame(headless::BackBuffer(), headless::BackBuffer() + 640 * 480);
    for (auto& p : frame) p |= 0xFF000000u;
    auto bmp = testimg::Encode(640, 480, frame, testimg::Format::Bmp24);
    if (FILE* f = std::fopen(out, "wb")) {
      std::fwrite(bmp.data(), 1, bmp.size(), f);
      std::fclose(f);
    }
  }
  // On failure the new value is printed in hex, ready to take when the change is meant.
  EXPECT_EQ(sum, 0xb1da263181de2e5bull) << std::hex << "checksum 0x" << sum;
  // The same calls again give the same bytes, also on the narrower instruction sets.
  DrawEverything(pattern, sprite, glow);
  EXPECT_EQ(Fnv1a(headless::BackBuffer(), 640 * 480), sum);
  // Each narrower instruction set must reproduce the same bytes; the limit is reset to Avx512
  // right after drawing so that nothing later stays limited.
  for (auto isa : {plat::kern::Isa::Avx2, plat::kern::Isa::Plain}) {
    plat::kern::LimitIsa(isa);
    DrawEverything(pattern, sprite, glow);
    plat::kern::LimitIsa(plat::kern::Isa::Avx512);
    EXPECT_EQ(Fnv1a(headless::BackBuffer(), 640 * 480), sum) << static_cast<int>(isa);
  }
}

}  // namespace
