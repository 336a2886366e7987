// Test support for the stage tests: a headless library with the call log on and a
// small pack.dat of plain BMP pictures under the names the stage code loads.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/platform.h"
#include "shell/archive.h"

namespace stagetest {

// A 24-bit BMP of w x h pixels in one colour.
inline std::vector<uint8_t> makeBmp(int w, int h, uint32_t rgb) {
  const int row = (w * 3 + 3) & ~3;
  const uint32_t dataSize = static_cast<uint32_t>(row * h);
  const uint32_t fileSize = 54 + dataSize;
  std::vector<uint8_t> b(fileSize, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, fileSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  b[26] = 1;
  b[28] = 24;
  put32(34, dataSize);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &b[54 + y * row + x * 3];
      p[0] = static_cast<uint8_t>(rgb);
      p[1] = static_cast<uint8_t>(rgb >> 8);
      p[2] = static_cast<uint8_t>(rgb >> 16);
    }
  return b;
}

struct PackPicture {
  const char* name;
  int w, h;
};

// Writes an archive holding the pictures and points packArchive at it.
inline void usePack(const std::vector<PackPicture>& pictures) {
  // Removed again when the test process ends.
  static struct PackFile {
    std::string path;
    ~PackFile() {
      if (!path.empty()) std::remove(path.c_str());
    }
  } packFile;
  std::string& path = packFile.path;
  // One file per process: ctest runs the tests in parallel processes.
  path = testing::TempDir() + "stage_test_pack_" + std::to_string(getpid()) + ".dat";
  std::vector<std::vector<uint8_t>> data;
  for (const PackPicture& p : pictures) {
    data.push_back(makeBmp(p.w, p.h, 0x40A0E0));
    std::vector<uint8_t>& d = data.back();
    for (size_t i = 0; i < d.size() && i < 1024; ++i) d[i] = packScrambleByte(d[i]);
  }
  std::vector<uint8_t> file(4 + 28 * pictures.size(), 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(0, static_cast<uint32_t>(pictures.size()));
  for (size_t i = 0; i < pictures.size(); ++i) {
    const size_t at = 4 + 28 * i;
    std::snprintf(reinterpret_cast<char*>(&file[at]), 20, "%s", pictures[i].name);
    put32(at + 20, static_cast<uint32_t>(data[i].size()));
    put32(at + 24, static_cast<uint32_t>(file.size()));
    file.insert(file.end(), data[i].begin(), data[i].end());
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
  packArchive.path = path.c_str();
  packArchive.readDirectory(path.c_str());
}

// Every picture the stage display, backgrounds, introduction and plug-ins load.
inline void useStagePack() {
  usePack({{"COMBOBONUS.bmp", 128, 105}, {"BACK_HEX1.bmp", 56, 60}, {"BACK_HEX1_b.bmp", 28, 30},
           {"BACK_HEX2.bmp", 56, 60},    {"BACK_HEX2_b.bmp", 28, 30}, {"BACK_HEX3.bmp", 56, 60},
           {"BACK_HEX3_b.bmp", 28, 30},  {"BACK_HEX4.bmp", 56, 60},   {"BACK_HEX4_b.bmp", 28, 30},
           {"BACK_HEX5.bmp", 56, 60},    {"BACK_HEX5_b.bmp", 28, 30}, {"MS7.bmp", 64, 64},
           {"BACK_EX.bmp", 75, 15},      {"VS.bmp", 60, 40},          {"VSBACK.bmp", 500, 60},
           {"ESTAGENAME1.bmp", 100, 30}, {"ESTAGENAME2.bmp", 100, 30}, {"ESTAGENAME3.bmp", 100, 30},
           {"ESTAGENAME4.bmp", 100, 30}, {"ESTAGENAME5.bmp", 100, 30}, {"ESTAGENAME6.bmp", 100, 30},
           {"PS_SHOT2.bmp", 8, 16},      {"PS_ARROW.bmp", 8, 16},     {"PS_LASER.bmp", 8, 16},
           {"PS_SLASH.bmp", 40, 40},     {"PS_SBLOW1.bmp", 24, 24},   {"PS_SBLOW2.bmp", 24, 24}});
}

// Starts the headless library afresh (no images, no keys, clock at 0) with the
// call log recording.
inline void startHeadless(uint64_t seed = 1) {
  headless::Enable(seed);
  InitLibrary();
  SetScreenMode(640, 480, 32, 60);
  SetDrawTarget(-2);
  headless::EnableLog(true);
  headless::ClearLog();
}

// The logged calls of one operation.
inline std::vector<headless::Call> callsOf(const char* op) {
  std::vector<headless::Call> out;
  for (const headless::Call& c : headless::Log())
    if (c.op == op) out.push_back(c);
  return out;
}

}  // namespace stagetest
