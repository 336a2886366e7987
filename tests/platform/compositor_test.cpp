#include <algorithm>
#include <cmath>

#include "platform/fixture.h"

namespace {

constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, K = 0xFF000000;

using Compositor = Headless;

TEST_F(Compositor, ColourKeyAndAlpha) {
  GraphHandle keyed = Make(2, 1, {K, R});
  Fill(0x202020);
  DrawGraphAt(0, 0, keyed, 1);
  EXPECT_EQ(headless::Pixel(0, 0), 0x202020u);  // the key is transparent
  EXPECT_EQ(headless::Pixel(1, 0), 0xFF0000u);
  DrawGraphAt(0, 0, keyed, 0);
  EXPECT_EQ(headless::Pixel(0, 0), 0x000000u);  // flag 0 draws the whole rectangle

  // The image's own alpha always applies, also with blending off.
  GraphHandle half = Solid(1, 1, 0x80FFFFFF);
  Fill(0);
  DrawGraphAt(0, 0, half, 0);
  EXPECT_EQ(headless::Pixel(0, 0), 0x808080u);
  SetBlendMode(1, 128);
  DrawGraphAt(1, 0, half, 0);
  EXPECT_EQ(headless::Pixel(1, 0), 0x404040u);
  SetBlendMode(2, 255);
  DrawGraphAt(2, 0, half, 0);
  EXPECT_EQ(headless::Pixel(2, 0), 0x808080u);
}

TEST_F(Compositor, CompanionBrightnessBecomesAlpha) {
  auto main = testimg::Solid(2, 1, 0xFFFFFFFF);
  auto alpha = testimg::Encode(2, 1, {0xFF000000, 0xFF808080}, testimg::Format::Bmp24);
  GraphHandle h = LoadGraphFromMemory(main.data(), int(main.size()), alpha.data(),
                                      int(alpha.size()), 1, 0);
  ASSERT_GT(h, 0);
  Fill(0);
  DrawGraphAt(0, 0, h, 0);
  EXPECT_EQ(headless::Pixel(0, 0), 0x000000u);
  EXPECT_EQ(headless::Pixel(1, 0), 0x808080u);
  // A damaged companion leaves the image opaque rather than failing it.
  const char junk[] = "not an image";
  GraphHandle h2 = LoadGraphFromMemory(main.data(), int(main.size()), junk, sizeof junk, 1, 0);
  ASSERT_GT(h2, 0);
  DrawGraphAt(0, 0, h2, 0);
  EXPECT_EQ(headless::Pixel(0, 0), 0xFFFFFFu);
}

TEST_F(Compositor, RotationIsClockwiseAndMirrorFlipsFirst) {
  // Left half red, right half green.
  GraphHandle h = Make(4, 2, {R, R, G, G, R, R, G, G});
  SetDrawFilter(0);
  struct Case { double angle; int mirror; int x, y; uint32_t expect; } cases[] = {
      {0.0, 0, 98, 100, 0xFF0000}, {0.0, 0, 101, 100, 0x00FF00},
      {0.0, 1, 98, 100, 0x00FF00}, {0.0, 1, 101, 100, 0xFF0000},
      // A quarter turn clockwise on a y-down screen takes +x to +y.
      {M_PI / 2, 0, 100, 102, 0x00FF00}, {M_PI / 2, 0, 100, 97, 0xFF0000},
      {M_PI / 2, 1, 100, 102, 0xFF0000}, {M_PI / 2, 1, 100, 97, 0x00FF00},
      {M_PI, 0, 97, 100, 0x00FF00}, {M_PI, 0, 102, 100, 0xFF0000},
  };
  for (const auto& c : cases) {
    Fill(0);
    DrawGraphRotated(100, 100, 1.5, c.angle, h, 0, c.mirror);
    EXPECT_EQ(headless::Pixel(c.x, c.y), c.expect) << c.angle << " mirror " << c.mirror;
  }
}

TEST_F(Compositor, ScaledDrawsCoverTheScaledArea) {
  GraphHandle h = Make(2, 2, {R, G, B, 0xFFFFFFFF});
  for (int filter : {0, 1}) {
    SetDrawFilter(filter);
    Fill(0);
    DrawGraphRotated(20, 20, 3.0, 0.0, h, 0, 0);
    // 6 x 6 pixels from 17 to 22; nothing outside.
    EXPECT_EQ(Count(0), 640 * 480 - 36) << filter;
    EXPECT_EQ(headless::Pixel(17, 17), 0xFF0000u) << filter;
    EXPECT_EQ(headless::Pixel(22, 22), 0xFFFFFFu) << filter;
    EXPECT_EQ(headless::Pixel(16, 17), 0u);
  }
  SetDrawFilter(0);
  DrawGraphRotated(20, 20, 3.0, 0.0, h, 0, 0);
  EXPECT_EQ(headless::Pixel(19, 17), 0xFF0000u);  // nearest: blocks of 3 x 3
  EXPECT_EQ(headless::Pixel(20, 17), 0x00FF00u);
  // Scale 0, below 0 or not a number draws nothing and does not fail.
  Fill(0);
  for (double s : {0.0, -2.0, double(NAN), 1e-300}) EXPECT_EQ(DrawGraphRotated(20, 20, s, 0.5, h, 0, 0), 0);
  EXPECT_EQ(DrawGraphRotated(20, 20, 2.0, NAN, h, 0, 0), 0);
  EXPECT_EQ(Count(0), 640 * 480);
  // A huge scale fills the screen without trouble.
  DrawGraphRotated(320, 240, 1e6, 0.3, h, 0, 0);
  EXPECT_EQ(Count(0), 0);
}

TEST_F(Compositor, OddSizedImageDoesNotJumpWhenItStartsToTurn) {
  std::vector<uint32_t> px(5 * 3);
  for (int i = 0; i < 15; ++i) px[i] = 0xFF000000u | uint32_t(i + 1) * 0x0F0F0F;
  GraphHandle h = Make(5, 3, px);
  SetDrawFilter(0);
  for (int mirror : {0, 1}) {
    Fill(0);
    DrawGraphRotated(50, 50, 1.0, 0.0, h, 0, mirror);  // the plain copy
    std::vector<uint32_t> copy(headless::BackBuffer(), headless::BackBuffer() + 640 * 480);
    Fill(0);
    DrawGraphRotated(50, 50, 1.0, 1e-9, h, 0, mirror);  // the general path
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), headless::BackBuffer())) << mirror;
    EXPECT_EQ(headless::Pixel(48, 49), mirror ? 0x4B4B4Bu : 0x0F0F0Fu);
  }
}

TEST_F(Compositor, BilinearRotationIsSmoothAndStaysInside) {
  GraphHandle h = Make(2, 2, {R, G, R, G});
  SetDrawFilter(1);
  Fill(0);
  DrawGraphRotated(100, 100, 20.0, M_PI / 4, h, 0, 0);
  // The diagonal half-width is 28.3: nothing beyond it; the edge stays hard,
  // the seam between red and green is blended.
  EXPECT_EQ(headless::Pixel(100, 100 - 30), 0u);
  EXPECT_EQ(headless::Pixel(100 + 30, 100), 0u);
  EXPECT_EQ(headless::Pixel(100 - 26, 100), 0xFF0000u);
  int blended = 0;
  for (int y = 60; y < 140; ++y)
    for (int x = 60; x < 140; ++x) {
      uint32_t p = headless::Pixel(x, y);
      blended += (p & 0xFF0000) != 0 && (p & 0x00FF00) != 0;
    }
  EXPECT_GT(blended, 20);
  // Nearest keeps two colours only.
  SetDrawFilter(0);
  Fill(0);
  DrawGraphRotated(100, 100, 20.0, M_PI / 4, h, 0, 0);
  EXPECT_EQ(Count(0) + Count(0xFF0000) + Count(0x00FF00), 640 * 480);
}

// Rows of scaled, rotated and quad draws skip the pixels that can only
// blend fully transparent texels. An image whose corners hold nearly
// transparent black texels (two texels away from the rest) skips nothing and
// adds the same light, so both must leave the same bytes, at every angle and
// scale, filtered or not.
TEST_F(Compositor, SkippingTransparentTexelsChangesNoPixel) {
  const int w = 40, h = 30;
  struct Spot {
    int x, y;
  };
  const std::vector<std::vector<Spot>> shapes = {
      {},                                  // nothing visible at all
      {{20, 15}},                          // one texel in the middle
      {{2, 2}},                            // near a corner
      {{38, 2}, {37, 3}},                  // near another corner
      {{2, 27}, {20, 28}, {38, 26}},       // along the bottom edge
      {{5, 14}, {20, 3}, {34, 15}, {19, 26}},  // a diamond
  };
  for (size_t k = 0; k < shapes.size(); ++k) {
    std::vector<uint32_t> bare(w * h, 0x00000000u);
    for (const Spot& s : shapes[k]) bare[s.y * w + s.x] = 0xFFF0C080u;
    std::vector<uint32_t> framed = bare;
    for (int i : {0, w - 1, (h - 1) * w, h * w - 1}) framed[i] = 0x01000000u;
    const GraphHandle hb = Make(w, h, bare), hf = Make(w, h, framed);
    for (int filter : {0, 1})
      for (double scale : {0.4, 1.0, 2.7})
        for (double angle : {0.0, 0.3, 0.785398, 1.9, 3.14159, -2.4})
          for (int mirror : {0, 1}) {
            auto draw = [&](GraphHandle g) {
              Fill(0x101010);
              SetDrawFilter(filter);
              SetBlendMode(2, 255);
              DrawGraphRotated(320, 240, scale, angle, g, 0, mirror);
              DrawGraphQuad(10, 20, 90, 5, 120, 100, 30, 80, g, 0);
              SetBlendMode(0, 255);
              return std::vector<uint32_t>(headless::BackBuffer(),
                                           headless::BackBuffer() + 640 * 480);
            };
            const std::vector<uint32_t> a = draw(hb), b = draw(hf);
            EXPECT_TRUE(a == b) << "shape " << k << " filter " << filter << " scale " << scale
                                << " angle " << angle << " mirror " << mirror;
          }
  }
}

TEST_F(Compositor, QuadsMapCornersAndMirrorRightToLeft) {
  GraphHandle h = Make(2, 2, {R, G, B, 0xFFFFFFFF});
  for (int filter : {0, 1}) {
    SetDrawFilter(filter);
    Fill(0);
    // The image's own rectangle reproduces it exactly.
    DrawGraphQuad(10, 10, 12, 10, 12, 12, 10, 12, h, 0);
    EXPECT_EQ(headless::Pixel(10, 10), 0xFF0000u) << filter;
    EXPECT_EQ(headless::Pixel(11, 10), 0x00FF00u) << filter;
    EXPECT_EQ(headless::Pixel(10, 11), 0x0000FFu) << filter;
    EXPECT_EQ(headless::Pixel(11, 11), 0xFFFFFFu) << filter;
    EXPECT_EQ(Count(0), 640 * 480 - 4);
    // Right-to-left corners draw it mirrored.
    DrawGraphQuad(22, 10, 20, 10, 20, 12, 22, 12, h, 0);
    EXPECT_EQ(headless::Pixel(20, 10), 0x00FF00u) << filter;
    EXPECT_EQ(headless::Pixel(21, 10), 0xFF0000u) << filter;
  }
  // Zero width draws nothing.
  Fill(0);
  DrawGraphQuad(30, 10, 30, 10, 30, 40, 30, 40, h, 0);
  EXPECT_EQ(Count(0), 640 * 480);
}

TEST_F(Compositor, QuadTrianglesNeverShareAPixel) {
  GraphHandle h = Solid(8, 8, 0xFF010101);
  SetDrawFilter(0);
  SetBlendMode(2, 255);
  const int quads[][8] = {{10, 10, 90, 20, 70, 90, 5, 60},     // irregular
                          {100, 100, 180, 100, 180, 180, 100, 180},
                          {300, 10, 200, 30, 210, 90, 310, 70},  // mirrored
                          {-50, -50, 700, -40, 690, 500, -40, 520}};
  for (const auto& q : quads) {
    Fill(0);
    DrawGraphQuad(q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7], h, 0);
    EXPECT_EQ(Count(0) + Count(0x010101), 640 * 480) << q[0];
    EXPECT_GT(Count(0x010101), 0);
  }
  Fill(0);
  DrawGraphQuad(100, 100, 180, 100, 180, 180, 100, 180, h, 0);
  EXPECT_EQ(Count(0x010101), 80 * 80);
}

TEST_F(Compositor, LinesOmitTheirEndPointAndClip) {
  struct Case { int x1, y1, x2, y2, count; int onX, onY, offX, offY; } cases[] = {
      {0, 5, 10, 5, 10, 9, 5, 10, 5},            // horizontal
      {7, 20, 7, 10, 10, 7, 11, 7, 10},          // upwards
      {0, 0, 5, 5, 5, 4, 4, 5, 5},               // diagonal
      {-100, 200, 10, 200, 10, 0, 200, 10, 200}, // from off screen
      {630, 470, 700, 470, 10, 639, 470, 0, 0},
      {3, 3, 3, 3, 0, 0, 0, 3, 3},               // a point is its own end: nothing
      {-5000, -5000, -10, 10, 0, 0, 0, 0, 0},    // wholly off screen
  };
  for (const auto& c : cases) {
    Fill(0);
    DrawLineSegment(c.x1, c.y1, c.x2, c.y2, 0xFFFFFF);
    EXPECT_EQ(Count(0xFFFFFF), c.count) << c.x1 << "," << c.y1;
    if (c.count) {
      EXPECT_EQ(headless::Pixel(c.onX, c.onY), 0xFFFFFFu) << c.x1;
    }
    EXPECT_EQ(headless::Pixel(c.offX, c.offY), 0u) << c.x1;
  }
  // Slanted: one pixel per step of the longer axis, the end (40, 13) left out.
  Fill(0);
  DrawLineSegment(0, 0, 40, 13, 0xFFFFFF);
  EXPECT_EQ(Count(0xFFFFFF), 40);
  EXPECT_EQ(headless::Pixel(40, 13), 0u);
  // Far ends are clipped, not walked.
  Fill(0);
  DrawLineSegment(-2000000000, 100, 2000000000, 100, 0x00FF00);
  EXPECT_EQ(Count(0x00FF00), 640);
}

TEST_F(Compositor, RectanglesCoverX1ToX2MinusOne) {
  Fill(0);
  DrawRectangle(10, 20, 14, 23, 0xFFFFFF, 1);
  EXPECT_EQ(Count(0xFFFFFF), 12);
  EXPECT_EQ(headless::Pixel(13, 22), 0xFFFFFFu);
  EXPECT_EQ(headless::Pixel(14, 22), 0u);
  EXPECT_EQ(headless::Pixel(13, 23), 0u);
  // An outline touches each pixel once, so an additive outline has even corners.
  Fill(0);
  SetBlendMode(2, 255);
  DrawRectangle(10, 10, 20, 15, 0x404040, 0);
  EXPECT_EQ(Count(0x404040), 2 * 10 + 2 * 3);
  EXPECT_EQ(Count(0x808080), 0);
  SetBlendMode(0, 255);
  // Off the screen's edges, reversed corners, empty ones.
  Fill(0);
  DrawRectangle(-10, -10, 2, 3, 0xFFFFFF, 1);
  EXPECT_EQ(Count(0xFFFFFF), 6);
  Fill(0);
  DrawRectangle(635, 478, 645, 490, 0xFFFFFF, 0);
  EXPECT_EQ(Count(0xFFFFFF), 5 + 1);
  Fill(0);
  DrawRectangle(14, 23, 10, 20, 0xFFFFFF, 1);
  EXPECT_EQ(Count(0xFFFFFF), 12);
  Fill(0);
  DrawRectangle(10, 10, 10, 30, 0xFFFFFF, 1);
  DrawRectangle(-100000, 5, 100000, 5, 0xFFFFFF, 0);
  EXPECT_EQ(Count(0xFFFFFF), 0);
  // Brightness and blending apply to shapes too.
  Fill(0x202020);
  SetDrawBrightness(128, 255, 0);
  SetBlendMode(1, 255);
  DrawRectangle(0, 0, 1, 1, 0xFFFFFF, 1);
  DrawLineSegment(0, 1, 1, 1, 0xFFFFFF);
  EXPECT_EQ(headless::Pixel(0, 0), 0x80FF00u);
  EXPECT_EQ(headless::Pixel(0, 1), 0x80FF00u);
  EXPECT_EQ(ScreenColorFromRgb(300, -1, 16), 0xFF0010u);
  // Clearing ignores brightness.
  ClearScreen();
  EXPECT_EQ(Count(0), 640 * 480);
}

TEST_F(Compositor, PartsAndMirroredDrawsClipToImageAndScreen) {
  GraphHandle h = Make(3, 1, {R, G, B});
  Fill(0);
  DrawGraphMirrored(0, 0, h, 0);
  EXPECT_EQ(headless::Pixel(0, 0), 0x0000FFu);
  EXPECT_EQ(headless::Pixel(2, 0), 0xFF0000u);
  Fill(0);
  DrawGraphPart(10, 0, 1, 0, 5, 1, h, 0, 0);  // clipped to the image: G, B
  EXPECT_EQ(headless::Pixel(10, 0), 0x00FF00u);
  EXPECT_EQ(headless::Pixel(11, 0), 0x0000FFu);
  EXPECT_EQ(Count(0), 640 * 480 - 2);
  Fill(0);
  DrawGraphPart(10, 0, 0, 0, 2, 1, h, 0, 1);  // R G mirrored: G R
  EXPECT_EQ(headless::Pixel(10, 0), 0x00FF00u);
  EXPECT_EQ(headless::Pixel(11, 0), 0xFF0000u);
  Fill(0);
  DrawGraphPart(10, 0, -1, 0, 2, 1, h, 0, 0);  // source starts left of the image
  EXPECT_EQ(headless::Pixel(10, 0), 0u);
  EXPECT_EQ(headless::Pixel(11, 0), 0xFF0000u);
  Fill(0);
  for (int w : {0, -3}) DrawGraphPart(10, 0, 0, 0, w, 1, h, 0, 0);
  DrawGraphPart(10, 0, 0, 0, 3, 0, h, 0, 0);
  DrawGraphAt(-3, 0, h, 0);
  DrawGraphAt(640, 479, h, 0);
  DrawGraphAt(-2000000000, 2000000000, h, 0);
  EXPECT_EQ(Count(0), 640 * 480);
  DrawGraphAt(638, 479, h, 0);
  EXPECT_EQ(Count(0), 640 * 480 - 2);
}

TEST_F(Compositor, ScreenCopiesIntoABlankImage) {
  GraphHandle blank = CreateBlankGraph(640, 480);
  ASSERT_GT(blank, 0);
  Fill(0);
  DrawRectangle(5, 5, 6, 6, 0x123456, 1);
  EXPECT_EQ(CopyScreenToGraph(0, 0, 640, 480, blank, 1), 0);
  ClearScreen();
  DrawGraphAt(10, 0, blank, 0);
  EXPECT_EQ(headless::Pixel(15, 5), 0x123456u);
  EXPECT_EQ(CopyScreenToGraph(0, 0, 640, 480, -1, 1), -1);
}

}  // namespace
