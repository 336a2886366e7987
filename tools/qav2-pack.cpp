// qav2-pack: writes pack.dat from a folder of images, lists or extracts one.
//   qav2-pack OUT.dat FOLDER        every file of FOLDER, by name, sorted
//   qav2-pack --list PACK.dat       the directory: index, size, offset, name
//   qav2-pack --extract PACK.dat DIR   every entry back out as a file
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "pack_writer.h"
#include "shell/archive.h"

namespace fs = std::filesystem;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: qav2-pack OUT.dat FOLDER\n"
               "       qav2-pack --list PACK.dat\n"
               "       qav2-pack --extract PACK.dat DIR\n");
  return 2;
}

// damaged tells a directory with bad content apart from a file that could not be opened, and each
// gets its own message.
bool openArchive(const char* path, PackArchive* archive) {
  bool damaged = false;
  if (!archive->readDirectory(path, &damaged)) {
    std::fprintf(stderr, "qav2-pack: %s: %s\n", path, damaged ? "damaged archive" : "cannot open");
    return false;
  }
  return true;
}

int list(const char* path) {
  PackArchive archive;
  if (!openArchive(path, &archive)) return 1;
  std::printf("%u entries\n", archive.entryCount);
  for (uint32_t i = 0; i < archive.entryCount; ++i) {
    const PackEntry& e = archive.entries[i];
    std::printf("%5u %9u %10u  %s\n", i, e.size, e.offset, e.name);
  }
  return 0;
}

int extract(const char* path, const char* dir) {
  PackArchive archive;
  if (!openArchive(path, &archive)) return 1;
  // openArchive reads only the directory; entry bytes are read through archive.file, which is
  // opened here and closed by closeFile after the loop.
  archive.file = std::fopen(path, "rb");
  if (!archive.file) return 1;
  std::error_code ec;
  // A failure here is not reported directly; it shows up as a write failure for each entry.
  fs::create_directories(dir, ec);
  int status = 0;
  for (uint32_t i = 0; i < archive.entryCount; ++i) {
    std::string name = archive.entries[i].name;
    // Empty names, names containing '/', "." and ".." would not name a plain file inside DIR, so
    // those entries are skipped and the exit status becomes 1 while the rest are still extracted.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
      std::fprintf(stderr, "qav2-pack: skipping entry %u with unusable name\n", i);
      status = 1;
      continue;
    }
    if (!writeWholeFile((fs::path(dir) / name).string(), archive.readEntry(i))) {
      std::fprintf(stderr, "qav2-pack: cannot write %s\n", name.c_str());
      status = 1;
    }
  }
  archive.closeFile();
  return status;
}

int pack(const char* out, const char* folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error_code form, a failing directory iteration ends the loop and is reported
  // afterwards instead of throwing.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  if (ec) {
    std::fprintf(stderr, "qav2-pack: %s: %s\n", folder, ec.message().c_str());
    return 1;
  }
  // Sorting by name makes the entry order independent of the order the file system lists the files
  // in.
  std::sort(names.begin(), names.end());
  std::vector<PackFileEntry> entries;
  for (const std::string& name : names) {
    // The directory holds only 19 name characters and buildPack would silently cut longer names,
    // so the whole pack is refused instead.
    if (name.size() > 19) {
      std::fprintf(stderr, "qav2-pack: %s: name longer than 19 characters\n", name.c_str());
      return 1;
    }
    PackFileEntry e{name, {}};
    if (!readWholeFile((fs::path(folder) / name).string(), &e.data)) {
      std::fprintf(stderr, "qav2-pack: cannot read %s\n", name.c_str());
      return 1;
    }
    entries.push_back(std::move(e));
  }
  if (!writeWholeFile(out, buildPack(entries))) {
    std::fprintf(stderr, "qav2-pack: cannot write %s\n", out);
    return 1;
  }
  std::printf("qav2-pack: %zu entries written to %s\n", entries.size(), out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--list") == 0) return list(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "--extract") == 0) return extract(argv[2], argv[3]);
  // A first argument beginning with '-' is never taken as the output path, so a mistyped option
  // ends in the usage text.
  if (argc == 3 && argv[1][0] != '-') return pack(argv[1], argv[2]);
  return usage();
}
