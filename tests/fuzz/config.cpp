// Fuzzes the configuration text files: the sixteen numbers of key.conf, the
// lines of the music list (readLine) and the sound list (loadSoundList,
// which also loads the files its lines name).
#include <algorithm>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "shell/shell.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startLibrary();
  std::filesystem::create_directories(fuzz::scratchFolder() + "/sound");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  int32_t masks[16] = {};
  parseKeyConf(text.c_str(), masks);

  if (size > 0) {
    FILE* list = fmemopen(const_cast<char*>(text.data()), size, "r");
    if (!list) std::abort();
    char entries[10][264] = {};
    for (auto& entry : entries) readLine(entry, 260, list);
    std::fclose(list);
  }

  // The sound list names files to load: kept inside the scratch folder (no
  // folder separators), so no line reaches a device or another file.
  std::string sounds = text;
  std::replace(sounds.begin(), sounds.end(), '/', '_');
  std::replace(sounds.begin(), sounds.end(), '\\', '_');
  fuzz::writeFile(fuzz::scratchFolder() + "/sound/sound.txt",
                  reinterpret_cast<const uint8_t*>(sounds.data()), sounds.size());
  // The list is read from the working folder, as the game reads it.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(fuzz::scratchFolder());
  SoundHandle handles[9];
  loadSoundList(1, 9, handles);
  std::filesystem::current_path(previous);
  return 0;
}
