#include "shell/save_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/platform.h"
#include "shell/shell.h"

namespace {

constexpr uint32_t kSaveMask = 0x5A3CE1B7u;
constexpr const char* kCannotOpenMessage = "セーブデータが開けませんでした";
constexpr const char* kInvalidMessage = "セーブデータが不正です";

uint32_t checkOf(const uint32_t words[SaveWord::Count]) {
  uint32_t x = 0;
  for (int i = 0; i < SaveWord::Check; ++i) x ^= words[i];
  return x;
}

}  // namespace

std::string saveWordName(int word) {
  static const char* const singles[] = {
      "bestMaxCombo",   "bestBonus",     "bestHitRate",      "bestScore",
      "bestStageTotal", "bestCourseTotal", "unlockFlags",    "bestGradesLow",
      "bestGradesHigh", "difficultySetting", "bgmVolume",    "seVolume"};
  if (word < 0 || word >= SaveWord::Count) return "?";
  if (word < SaveWord::BestMaxCombo) return "filler[" + std::to_string(word) + "]";
  if (word < SaveWord::PluginLevels) return singles[word - SaveWord::BestMaxCombo];
  if (word < SaveWord::PluginUseCounts)
    return "pluginLevels[" + std::to_string(word - SaveWord::PluginLevels) + "]";
  if (word < SaveWord::Check)
    return "pluginUseCounts[" + std::to_string(word - SaveWord::PluginUseCounts) + "]";
  return "check";
}

uint32_t saveMaskWord(uint32_t value) { return value ^ kSaveMask; }

void encodeSaveWords(const uint32_t words[SaveWord::Count], uint8_t out[kSaveFileBytes]) {
  for (int i = 0; i < SaveWord::Count; ++i) {
    uint32_t v = saveMaskWord(i == SaveWord::Check ? checkOf(words) : words[i]);
    for (int b = 0; b < 4; ++b) out[4 * i + b] = uint8_t(v >> (8 * b));
  }
}

bool decodeSaveWords(const uint8_t in[kSaveFileBytes], uint32_t words[SaveWord::Count]) {
  for (int i = 0; i < SaveWord::Count; ++i) {
    const uint8_t* p = in + 4 * i;
    uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                 uint32_t(p[3]) << 24;
    words[i] = saveMaskWord(v);
  }
  return words[SaveWord::Check] == checkOf(words);
}

bool replaceFileAtomically(const char* path, const uint8_t* data, size_t size) {
  std::string temp = std::string(path) + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  bool ok = done == size && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

bool SaveFile::open() {
  if (isOpen) return true;
  // Read and write access, as the writing screens need; the file is never created.
  FILE* f = std::fopen(path.c_str(), "r+b");
  if (!f) {
    MessageBoxA(GetMainWindow(), kCannotOpenMessage, nullptr, kMessageIconError);
    return false;
  }
  uint8_t bytes[kSaveFileBytes];
  size_t got = std::fread(bytes, 1, sizeof bytes, f);
  std::fclose(f);
  // A short file fails the check like a wrong check word.
  bool valid = got == sizeof bytes && decodeSaveWords(bytes, words);
  if (!valid) {
    std::memset(words, 0, sizeof words);
    MessageBoxA(GetMainWindow(), kInvalidMessage, nullptr, kMessageIconError);
    return false;
  }
  isOpen = 1;
  dirty = 0;
  return true;
}

bool SaveFile::verify() { return words[SaveWord::Check] == checkOf(words); }

bool SaveFile::wordRange(int count, int byteOffset, int* first) const {
  if (!isOpen || count < 0 || byteOffset < 0 || byteOffset % 4 != 0) return false;
  int w = byteOffset / 4;
  if (w > SaveWord::Count - count) return false;
  *first = w;
  return true;
}

void SaveFile::readWord(int* value, int byteOffset) { readWords(value, 1, byteOffset); }

void SaveFile::readWords(int* values, int count, int byteOffset) {
  int w;
  if (!wordRange(count, byteOffset, &w)) return;
  for (int i = 0; i < count; ++i) values[i] = int(words[w + i]);
}

void SaveFile::writeWord(int value, int byteOffset) { writeWords(&value, 1, byteOffset); }

void SaveFile::writeWords(const int* values, int count, int byteOffset) {
  int w;
  if (!wordRange(count, byteOffset, &w)) return;
  for (int i = 0; i < count; ++i) words[w + i] = uint32_t(values[i]);
  dirty = 1;
}

void SaveFile::writeFiller() {
  if (!isOpen) return;
  for (int i = 0; i < SaveWord::FillerCount; ++i) words[SaveWord::FillerFirst + i] = 0;
}

void SaveFile::writeCheckWord() {
  if (!isOpen) return;
  words[SaveWord::Check] = checkOf(words);
  dirty = 1;
}

void SaveFile::close() {
  if (!isOpen) return;
  if (dirty) {
    writeFiller();
    writeCheckWord();
    uint8_t bytes[kSaveFileBytes];
    encodeSaveWords(words, bytes);
    replaceFileAtomically(path.c_str(), bytes, sizeof bytes);
  }
  isOpen = 0;
  dirty = 0;
}

void readSavedState(SaveFile& file) {
  int v = 0;
  uint32_t* singles[] = {&bestMaxCombo,   &bestBonus,       &bestHitRate,    &bestScore,
                         &bestStageTotal, &bestCourseTotal, &unlockFlags,    &bestGradesLow,
                         &bestGradesHigh};
  for (int i = 0; i < 9; ++i) {
    v = 0;
    file.readWord(&v, 4 * (SaveWord::BestMaxCombo + i));
    *singles[i] = uint32_t(v);
  }
  v = 0;
  file.readWord(&v, 4 * SaveWord::DifficultySetting);
  difficultySetting = v;
  v = 0;
  file.readWord(&v, 4 * SaveWord::BgmVolume);
  bgmVolume = uint32_t(v);
  v = 0;
  file.readWord(&v, 4 * SaveWord::SeVolume);
  seVolume = uint32_t(v);
  file.readWords(pluginLevels, 11, 4 * SaveWord::PluginLevels);
  file.readWords(pluginUseCounts, 11, 4 * SaveWord::PluginUseCounts);
  clampSavedState();
}

void clampSavedState() {
  difficultySetting = std::clamp(difficultySetting, 2, 5);
  bgmVolume = std::min<uint32_t>(bgmVolume, 10000);
  seVolume = std::min<uint32_t>(seVolume, 10000);
  for (int& level : pluginLevels) level = std::clamp(level, 0, 5);
}
