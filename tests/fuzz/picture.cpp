// Fuzzes the picture decoder: LoadGraphFromMemory with and without an alpha
// companion, a draw of what it made, and the cutting of divided sheets.
//
// Input: byte 0 splits the rest into the picture and its companion (0: no
// companion), bytes 1..4 give the sheet's grid and cell size, byte 5 its
// cell count and the mirror flag; the picture's bytes follow.
#include <algorithm>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startLibrary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6 || size > (1u << 24)) return 0;
  const uint8_t* bytes = data + 6;
  const size_t n = size - 6;
  const size_t pictureSize = data[0] == 0 ? n : n * data[0] / 256;
  const uint8_t* alpha = pictureSize < n ? bytes + pictureSize : nullptr;
  const int alphaSize = int(n - pictureSize);
  const int mirror = data[5] & 1;

  GraphHandle h = LoadGraphFromMemory(bytes, int(pictureSize), alpha, alphaSize, 1, mirror);
  if (h > 0) {
    DrawGraphAt(-3, -5, h, 1);
    DrawGraphRotated(320, 240, 1.5, 0.7, h, 1, 0);
  }

  const int xCount = 1 + data[1] % 8, yCount = 1 + data[2] % 8;
  const int cellW = 1 + data[3], cellH = 1 + data[4];
  // Up to a few cells more than the grid holds.
  const int count = std::min(64, xCount * yCount + (data[5] >> 1) % 4);
  int handles[64];
  LoadDividedGraphsFromMemory(bytes, int(pictureSize), count, xCount, yCount, cellW, cellH,
                              handles, 1, mirror, alpha, alphaSize);
  ReleaseAllGraphs();
  return 0;
}
