// Fuzzes pack.dat: the directory reader and the loaders that decode its
// entries, with their "_a" companions and cell grids that may not fit.
//
// Input: bytes 0..3 (little-endian) the length of a hole after the archive's
// bytes (so an archive may claim gigabytes without taking them), bytes 4..7
// the grid and cell size every entry is also cut into; pack.dat follows.
#include <cstring>

#include "fuzz_support.h"
#include "shell/archive.h"

namespace {
std::string archivePath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startLibrary();
  archivePath = fuzz::scratchFolder() + "/pack.dat";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const uint64_t hole = uint64_t(data[0]) | uint64_t(data[1]) << 8 | uint64_t(data[2]) << 16 |
                        uint64_t(data[3]) << 24;
  fuzz::writeFile(archivePath, data + 8, size - 8, hole);

  PackArchive archive;
  if (!archive.readDirectory(archivePath.c_str())) return 0;
  archive.path = archivePath.c_str();
  archive.reopen();
  const int xCount = 1 + data[4] % 4, yCount = 1 + data[5] % 4;
  const int cellW = 1 + data[6] % 64, cellH = 1 + data[7] % 64;
  // Every entry by its name (a companion too, as a picture of its own); a
  // name that appears twice loads its first entry.
  for (uint32_t i = 0; i < archive.entryCount && i < 16; ++i) {
    const char* name = archive.entries[i].name;
    int handle = 0;
    archive.loadGraph(name, &handle);
    int handles[17];
    archive.loadDividedGraphs(name, xCount * yCount + 1, xCount, yCount, cellW, cellH, handles);
  }
  archive.closeFile();
  ReleaseAllGraphs();
  return 0;
}
