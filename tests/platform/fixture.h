// Shared fixture of the platform tests: a fresh headless library per test and
// helpers to make images and read the back buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/image_bytes.h"
#include "platform/platform.h"

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable(1, 0);
    ASSERT_EQ(InitLibrary(), 0);
  }
  void TearDown() override { EndLibrary(); }

  static GraphHandle FromBytes(const std::vector<uint8_t>& bytes) {
    return LoadGraphFromMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, 0, 1, 0);
  }
  // An image from 0xAARRGGBB pixels, stored losslessly as PNG.
  static GraphHandle Make(int w, int h, const std::vector<uint32_t>& px) {
    return FromBytes(testimg::Encode(w, h, px, testimg::Format::Png));
  }
  static GraphHandle Solid(int w, int h, uint32_t argb) {
    return Make(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb));
  }
  static void Fill(uint32_t rgb) {
    SetBlendMode(0, 255);
    SetDrawBrightness(255, 255, 255);
    DrawRectangle(0, 0, 640, 480, rgb, 1);
  }
  // Pixels of the whole back buffer that hold rgb.
  static int Count(uint32_t rgb) {
    int n = 0;
    const uint32_t* b = headless::BackBuffer();
    for (int i = 0; i < 640 * 480; ++i) n += b[i] == rgb;
    return n;
  }
};
