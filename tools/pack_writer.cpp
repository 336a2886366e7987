/*
 * Builds an archive in memory and provides whole-file read and write helpers for the tools.
 * buildPack lays out a 4-byte little-endian entry count, then one 28-byte directory record per
 * entry, then the entries' bytes in the given order. Each record holds a zero-padded name in bytes
 * 0 to 19, the size at byte 20 and the data offset at byte 24. Each entry's data is scrambled in
 * place by packScrambleEntry after it is copied.
 */
#include "pack_writer.h"

#include <cstdio>
#include <cstring>

#include "shell/archive.h"

namespace {
// Writes v little-endian into four bytes that must already exist at position at; out is never
// grown.
void putLe32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int b = 0; b < 4; ++b) out[at + b] = uint8_t(v >> (8 * b));
}
}  // namespace

std::vector<uint8_t> buildPack(const std::vector<PackFileEntry>& entries) {
  // Example: 3 entries give 4 + 28 * 3 = 88 header bytes, so the first entry's data starts at
  // offset 88.
  size_t headerSize = 4 + 28 * entries.size();
  size_t total = headerSize;
  for (const auto& e : entries) total += e.data.size();
  std::vector<uint8_t> out(total, 0);
  putLe32(out, 0, uint32_t(entries.size()));
  size_t offset = headerSize;
  for (size_t i = 0; i < entries.size(); ++i) {
    const PackFileEntry& e = entries[i];
    size_t at = 4 + 28 * i;
    // Names are cut to 19 bytes; byte 19 of the name field stays zero from the initial fill, so
    // the stored name always ends with a zero.
    std::memcpy(&out[at], e.name.c_str(), e.name.size() < 19 ? e.name.size() : 19);
    putLe32(out, at + 20, uint32_t(e.data.size()));
    putLe32(out, at + 24, uint32_t(offset));
    if (!e.data.empty()) std::memcpy(&out[offset], e.data.data(), e.data.size());
    packScrambleEntry(&out[offset], e.data.size());
    offset += e.data.size();
  }
  return out;
}

// Reads in 64 KiB chunks; bytes is cleared only after the file opens, so a failed open leaves its
// old contents in place.
bool readWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes->clear();
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes->insert(bytes->end(), buffer, buffer + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Counting fclose's result makes a write that fails while buffered data is flushed also return
  // false.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

bool writeWholeFile(const std::string& path, const std::string& text) {
  return writeWholeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}
