// Fuzzes save.dat through SaveFile as the game uses it: open and check, read
// the saved state, write a word and close (which rewrites the file). A file
// that was written must open again with the word written.
#include "fuzz_support.h"
#include "shell/save_file.h"
#include "shell/shell.h"

namespace {
std::string savePath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startLibrary();
  savePath = fuzz::scratchFolder() + "/save.dat";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::writeFile(savePath, data, size);
  {
    SaveFile save(savePath.c_str());
    if (!save.open()) return 0;
    readSavedState(save);
    save.writeWord(int(bgmVolume ^ 1), 4 * SaveWord::BgmVolume);
    save.close();
  }
  SaveFile again(savePath.c_str());
  int volume = -1;
  if (!again.open()) __builtin_trap();
  again.readWord(&volume, 4 * SaveWord::BgmVolume);
  if (uint32_t(volume) != (bgmVolume ^ 1)) __builtin_trap();
  return 0;
}
