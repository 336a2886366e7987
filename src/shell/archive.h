// Read-only image archive (pack.dat): directory kept for the whole run,
// entries decoded into library images on demand.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct PackEntry {
  char name[20];
  uint32_t size;
  uint32_t offset;
};

class PackArchive {
 public:
  // Reads the directory of the archive at path. Returns false (and leaves the
  // directory empty) when the file is missing or damaged; `damaged` tells which.
  bool readDirectory(const char* path, bool* damaged = nullptr);
  // Opens the archive again for a bracket of loads; callers close it with closeFile().
  // A failure shows the missing-archive message and ends the process.
  void reopen();
  void closeFile();
  // Index of the first entry with exactly this name, plus 1; 0 when absent.
  uint32_t find(const char* name) const;
  // Loads one entry as one image (with its "_a" alpha companion when present).
  // A missing name shows its message and ends the process with status 1.
  void loadGraph(const char* name, int* handle);
  void loadDividedGraphs(const char* name, int count, int xCount, int yCount, int cellW,
                         int cellH, int* handles);

  std::string path = "pack.dat";
  FILE* file = nullptr;
  uint32_t entryCount = 0;
  std::vector<PackEntry> entries;
};

extern PackArchive packArchive;

// The archive's own scramble of the first 1024 bytes of every entry (its own inverse).
uint8_t packScrambleByte(uint8_t b);
