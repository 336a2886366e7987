#include "shell/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

constinit PackArchive packArchive;

namespace {

constexpr const char* kMissingArchiveMessage = "データファイルが存在しません";
constexpr const char* kMissingEntryMessage = "指定の名前のファイルが存在しません";
constexpr size_t kScrambledBytes = 1024;
constexpr uint64_t kDirectoryEntryBytes = 28;

uint32_t readLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Opens path for reading only when it is a regular file: a FIFO or a device
// named like the archive would block the start-up or never end. `present`
// tells whether something by that name was there at all.
FILE* openRegularFile(const char* path, bool* present = nullptr) {
  if (present) *present = false;
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (present) *present = true;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  FILE* f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
}

// Size of an open file, or -1.
long long fileSize(FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  long long size = std::ftell(f);
  if (std::fseek(f, 0, SEEK_SET) != 0) return -1;
  return size;
}

// The game goes on without the picture; this line says which one and why.
void reportUndecodable(const char* name) {
  std::fprintf(stderr, "pack.dat: entry \"%s\" cannot be decoded as a picture\n", name);
}

[[noreturn]] void failArchive(void* owner) {
  MessageBoxA(owner, kMissingArchiveMessage, nullptr, kMessageIconError);
  std::exit(1);
}

}  // namespace

uint8_t packScrambleByte(uint8_t b) {
  // Flipping a fixed bit pattern: applying it twice gives the byte back, and
  // no byte is left as it was.
  return uint8_t(b ^ 0xB7);
}

void packScrambleEntry(uint8_t* data, size_t size) {
  size_t n = size < kScrambledBytes ? size : kScrambledBytes;
  for (size_t i = 0; i < n; ++i) data[i] = packScrambleByte(data[i]);
}

void packCompanionName(const char* name, char* out20) {
  out20[0] = '\0';
  std::string base(name);
  std::string ext;
  size_t dot = base.rfind('.');
  if (dot != std::string::npos) {
    ext = base.substr(dot);
    base.resize(dot);
  }
  std::string companion = base + "_a" + ext;
  if (companion.size() > 19) return;  // no directory name can hold it
  std::memcpy(out20, companion.c_str(), companion.size() + 1);
}

bool PackArchive::readDirectory(const char* archivePath, bool* damaged) {
  if (damaged) *damaged = false;
  entries.clear();
  entryCount = 0;
  bool present = false;
  FILE* f = openRegularFile(archivePath, &present);
  if (!f) {
    if (damaged) *damaged = present;  // there, but no file to read
    return false;
  }
  bool ok = false;
  long long size = fileSize(f);
  uint8_t countBytes[4];
  if (size >= 4 && std::fread(countBytes, 1, 4, f) == 4) {
    uint64_t count = readLe32(countBytes);
    if (count <= kPackMaxEntries && 4 + count * kDirectoryEntryBytes <= uint64_t(size)) {
      std::vector<PackEntry> table(count);
      ok = true;
      for (uint64_t i = 0; i < count && ok; ++i) {
        uint8_t raw[28];
        if (std::fread(raw, 1, 28, f) != 28) {
          ok = false;
          break;
        }
        PackEntry& e = table[i];
        std::memcpy(e.name, raw, 20);
        e.size = readLe32(raw + 20);
        e.offset = readLe32(raw + 24);
        ok = std::memchr(e.name, '\0', 20) != nullptr && e.size <= kPackMaxEntryBytes &&
             uint64_t(e.offset) + e.size <= uint64_t(size);
      }
      if (ok) {
        entries = std::move(table);
        entryCount = uint32_t(count);
      }
    }
  }
  std::fclose(f);
  if (!ok && damaged) *damaged = true;
  return ok;
}

void initPackArchive() {
  if (!packArchive.readDirectory(packArchive.path)) failArchive(nullptr);
}

void PackArchive::reopen() {
  closeFile();
  file = openRegularFile(path);
  if (!file) failArchive(GetMainWindow());
}

void PackArchive::closeFile() {
  if (file) std::fclose(file);
  file = nullptr;
}

uint32_t PackArchive::find(const char* name) const {
  for (uint32_t i = 0; i < entryCount; ++i) {
    if (std::strcmp(entries[i].name, name) == 0) return i + 1;
  }
  return 0;
}

void PackArchive::readAt(uint64_t offset, uint8_t* out, size_t size) {
  // A file that changed since the directory was read gives a short read: what
  // is missing stays zero and the library then refuses the image.
  if (size > 0 && std::fseek(file, long(offset), SEEK_SET) == 0) {
    size_t got = std::fread(out, 1, size, file);
    (void)got;
  }
}

std::vector<uint8_t> PackArchive::readEntry(uint32_t index) {
  std::vector<uint8_t> data;
  if (!file || index >= entryCount) return data;
  const PackEntry& e = entries[index];
  data.resize(e.size);
  readAt(e.offset, data.data(), data.size());
  packScrambleEntry(data.data(), data.size());
  return data;
}

std::vector<uint8_t> PackArchive::readPicture(uint32_t index) {
  std::vector<uint8_t> data;
  if (!file || index >= entryCount) return data;
  const PackEntry& e = entries[index];
  // The scrambled head first: it holds every header the decoders read.
  size_t have = e.size < kScrambledBytes ? e.size : kScrambledBytes;
  data.resize(have);
  readAt(e.offset, data.data(), have);
  packScrambleEntry(data.data(), have);
  // Then on in growing steps, only as far as the picture reaches, and no
  // further once the bytes show the entry cannot be one.
  for (;;) {
    const uint64_t wanted = PictureBytesWanted(data.data(), have, e.size);
    if (wanted == 0) return {};
    if (wanted <= have) {
      data.resize(size_t(wanted));
      return data;
    }
    const uint64_t step = std::max<uint64_t>(wanted, 2 * uint64_t(have));
    const size_t next = size_t(std::min<uint64_t>(e.size, step));
    data.resize(next);
    readAt(uint64_t(e.offset) + have, data.data() + have, next - have);
    have = next;
  }
}

bool PackArchive::readWithCompanion(const char* name, std::vector<uint8_t>* data,
                                    std::vector<uint8_t>* alpha) {
  uint32_t index = find(name);
  if (index == 0) return false;
  *data = readPicture(index - 1);
  char companion[20];
  packCompanionName(name, companion);
  uint32_t alphaIndex = companion[0] ? find(companion) : 0;
  if (alphaIndex != 0) *alpha = readPicture(alphaIndex - 1);
  return true;
}

void PackArchive::loadGraph(const char* name, int* handle) {
  std::vector<uint8_t> data, alpha;
  if (!readWithCompanion(name, &data, &alpha)) {
    *handle = 0;
    MessageBoxA(GetMainWindow(), kMissingEntryMessage, nullptr, kMessageIconNone);
    std::exit(1);
  }
  *handle = LoadGraphFromMemory(data.data(), int(data.size()),
                                alpha.empty() ? nullptr : alpha.data(), int(alpha.size()), 1, 0);
  if (*handle == -1) reportUndecodable(name);
}

void PackArchive::loadDividedGraphs(const char* name, int count, int xCount, int yCount,
                                    int cellW, int cellH, int* handles) {
  std::vector<uint8_t> data, alpha;
  if (!readWithCompanion(name, &data, &alpha)) {
    handles[0] = 0;
    MessageBoxA(GetMainWindow(), kMissingEntryMessage, nullptr, kMessageIconNone);
    std::exit(1);
  }
  if (LoadDividedGraphsFromMemory(data.data(), int(data.size()), count, xCount, yCount, cellW,
                                  cellH, handles, 1, 0, alpha.empty() ? nullptr : alpha.data(),
                                  int(alpha.size())) == -1)
    reportUndecodable(name);
}
