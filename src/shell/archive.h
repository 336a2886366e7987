// Read-only image archive (pack.dat): directory kept for the whole run,
// entries decoded into library images on demand.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/platform.h"

// Bounds far above what the game's archive holds (about two hundred entries,
// the largest about 1.2 MB): a directory beyond them is a damaged archive,
// found before anything is allocated for it. No entry is larger than the
// largest file a picture within the pixel budget can take.
constexpr uint32_t kPackMaxEntries = 65536;
constexpr uint32_t kPackMaxEntryBytes = kMaxPictureFileBytes;

struct PackEntry {
  char name[20];
  uint32_t size;
  uint32_t offset;
};

class PackArchive {
 public:
  // Reads the directory of the archive at path and closes the file. Returns false
  // (and leaves the directory empty) when the file is missing or damaged;
  // `damaged` tells which. A directory is damaged when the count or the table
  // runs past the end of the file, a name lacks its NUL, an entry's bytes
  // reach past the end of the file, or the count or an entry's size is beyond
  // the bounds above. Anything but a regular file (a FIFO, a device, a
  // folder) is damaged too, and never waited on.
  bool readDirectory(const char* archivePath, bool* damaged = nullptr);
  // Opens the archive again for a bracket of loads; callers close it with closeFile().
  // A failure shows the missing-archive message and ends the process with status 1.
  void reopen();
  void closeFile();
  // Index of the first entry with exactly this name, plus 1; 0 when absent.
  uint32_t find(const char* name) const;
  // Loads one entry as one image (with its "_a" alpha companion when present).
  // A missing name shows its message and ends the process with status 1.
  void loadGraph(const char* name, int* handle);
  void loadDividedGraphs(const char* name, int count, int xCount, int yCount, int cellW,
                         int cellH, int* handles);
  // The entry's bytes with the scramble undone (empty when the read fails).
  // Works inside a reopen/closeFile bracket.
  std::vector<uint8_t> readEntry(uint32_t index);
  // The same for an entry read as a picture: its head is read and checked
  // first, then the rest in steps only as far as the picture reaches. An
  // entry that cannot be a picture within the pixel budget gives no bytes
  // and costs no more than what was read when that became plain.
  std::vector<uint8_t> readPicture(uint32_t index);

  const char* path = "pack.dat";
  FILE* file = nullptr;
  uint32_t entryCount = 0;
  std::vector<PackEntry> entries;

 private:
  // Reads size bytes from offset into out; what the file does not hold stays as it was.
  void readAt(uint64_t offset, uint8_t* out, size_t size);
  // Reads the entry and its companion; false when the name is not in the archive.
  bool readWithCompanion(const char* name, std::vector<uint8_t>* data,
                         std::vector<uint8_t>* alpha);
};

// Constant-initialised, so the executable's static initialiser may fill it
// before any other dynamic initialisation runs.
extern PackArchive packArchive;

// Reads pack.dat from the working directory into packArchive; a missing or
// damaged archive shows the missing-archive message and ends the process with
// status 1. The executable calls this from a static initialiser, before WinMain.
void initPackArchive();

// The archive's own scramble of the first 1024 bytes of every entry (its own inverse).
uint8_t packScrambleByte(uint8_t b);
// Applies the scramble to the first min(size, 1024) bytes.
void packScrambleEntry(uint8_t* data, size_t size);
// Name of the alpha companion of name ("X.bmp" -> "X_a.bmp"); empty when the
// companion would not fit a directory name (19 characters).
void packCompanionName(const char* name, char* out20);
