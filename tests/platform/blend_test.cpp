/*
 * Draws a 4 x 4 picture of 0x804020 at (2, 2) over an 8 x 8 rectangle of a known colour, once per
 * case, and checks one pixel of the picture and one outside it under each blend mode, weight and
 * brightness.
 */
#include <gtest/gtest.h>

#include "platform/image_bytes.h"
#include "platform/platform.h"

namespace {

class Blend : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable();
    ASSERT_EQ(InitLibrary(), 0);
  }
  void TearDown() override { EndLibrary(); }
  GraphHandle Load(const std::vector<uint8_t>& bytes) {
    return LoadGraphFromMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, 0, 1, 0);
  }
};

TEST_F(Blend, ModesWeightsAndBrightness) {
  auto bytes = testimg::Solid(4, 4, 0xFF804020);
  GraphHandle h = Load(bytes);
  ASSERT_GT(h, 0);
  // Brightness scales each channel by level / 255 after clamping to 0..255, so levels 510, 128 and
  // -3 turn 0x80, 0x40, 0x20 into 0x80, 0x20, 0x00.
  struct Case { int mode, weight, r, g, b; uint32_t under, expect; } cases[] = {
      {0, 255, 255, 255, 255, 0x101010, 0x804020},
      {0, 0, 255, 255, 255, 0x101010, 0x804020},     // weight means nothing without blending
      {1, 255, 255, 255, 255, 0x101010, 0x804020},
      {1, 0, 255, 255, 255, 0x101010, 0x101010},     // draws nothing
      {1, -40, 255, 255, 255, 0x101010, 0x101010},   // clamped to 0
      {1, 128, 255, 255, 255, 0x000000, 0x402010},   // 0x80 * 128 / 255 = 64
      {2, 255, 255, 255, 255, 0x90F0F0, 0xFFFFFF},   // saturates
      {2, 300, 255, 255, 255, 0x101010, 0x905030},   // clamped to 255
      {2, 0, 255, 255, 255, 0x101010, 0x101010},
      {0, 255, 0, 0, 0, 0x101010, 0x000000},         // brightness 0 draws black
      {0, 255, 510, 128, -3, 0x101010, 0x802000},    // clamped levels
  };
  for (const auto& c : cases) {
    // Mode and brightness are reset first so the previous case's settings do not change the
    // underlay.
    SetBlendMode(0, 255);
    SetDrawBrightness(255, 255, 255);
    DrawRectangle(0, 0, 8, 8, c.under, 1);
    SetBlendMode(c.mode, c.weight);
    SetDrawBrightness(c.r, c.g, c.b);
    DrawGraphAt(2, 2, h, 0);
    EXPECT_EQ(headless::Pixel(3, 3), c.expect) << c.mode << " " << c.weight;
    // Pixel (1, 1) lies left of the picture drawn at (2, 2), so every mode must leave it at the
    // underlay colour.
    EXPECT_EQ(headless::Pixel(1, 1), c.under);
  }
}

}  // namespace
