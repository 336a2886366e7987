// qav2-save: writes a first valid save.dat, or shows every word of one.
//   qav2-save [save.dat]          difficulty 2, both volumes 10000, the rest 0
//   qav2-save --show save.dat     every word by name and whether the check holds
#include <cstdio>
#include <cstring>
#include <string>

#include "data_set.h"
#include "pack_writer.h"
#include "shell/save_file.h"

namespace {

int show(const char* path) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, &bytes)) {
    std::fprintf(stderr, "qav2-save: cannot read %s\n", path);
    return 1;
  }
  // Files shorter than kSaveFileBytes are rejected before decodeSaveWords reads kSaveFileBytes
  // bytes from the buffer.
  if (bytes.size() < size_t(kSaveFileBytes)) {
    std::printf("%s: %zu bytes, shorter than %d: not valid\n", path, bytes.size(), kSaveFileBytes);
    return 1;
  }
  uint32_t words[SaveWord::Count];
  bool valid = decodeSaveWords(bytes.data(), words);
  // The expected check word is the XOR of every word before SaveWord::Check; for example, words 1,
  // 2 and 4 give 7. It is printed only when the file is not valid.
  uint32_t expected = 0;
  for (int i = 0; i < SaveWord::Check; ++i) expected ^= words[i];
  for (int i = 0; i < SaveWord::Count; ++i) {
    // Each row shows the word's index, its byte offset (4 bytes per word), its name, and its value
    // as unsigned, signed and hexadecimal.
    std::printf("%2d  %3d  %-20s %10u  (%d, 0x%08X)\n", i, 4 * i, saveWordName(i).c_str(),
                words[i], int32_t(words[i]), words[i]);
  }
  if (bytes.size() > size_t(kSaveFileBytes))
    std::printf("(%zu bytes past the 45 words are ignored)\n", bytes.size() - kSaveFileBytes);
  if (valid) std::printf("check word holds: valid\n");
  else std::printf("check word wrong (expected 0x%08X): not valid\n", expected);
  return valid ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--show") == 0) return show(argv[2]);
  // No argument writes save.dat in the current folder; one argument not beginning with '-' is
  // taken as the path; anything else gets the usage text.
  if (argc <= 2 && (argc == 1 || argv[1][0] != '-')) {
    const char* path = argc == 2 ? argv[1] : "save.dat";
    if (!writeWholeFile(path, firstSaveFile())) {
      std::fprintf(stderr, "qav2-save: cannot write %s\n", path);
      return 1;
    }
    std::printf("qav2-save: wrote %s\n", path);
    return 0;
  }
  std::fprintf(stderr, "usage: qav2-save [save.dat]\n       qav2-save --show save.dat\n");
  return 2;
}
