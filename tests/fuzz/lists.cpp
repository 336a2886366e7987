// Fuzzes the music and sound lists with the files they name, as the game
// reads them: readMusicList and the start of every entry, loadSoundList of
// all nine lines.
//
// Input: the list's text (both lists get it) up to the first NUL; after it,
// up to four files named by their number ("0" to "3") that lines may name,
// each a 16-bit little-endian length and that many bytes (or what is left).
// The folder also holds what must never stall or fill the game: "fifo" (a
// FIFO with no writer), "zero" and "random" (links to /dev/zero and
// /dev/urandom), "folder", and "big" (a file past every bound, as a hole).
// Folder separators in the lines are replaced, so no line leaves the folder.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "shell/shell.h"

namespace {

constexpr int kFiles = 4;

std::string at(const std::string& name) { return fuzz::scratchFolder() + "/" + name; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startLibrary();
  namespace fs = std::filesystem;
  fs::create_directories(at("music"));
  fs::create_directories(at("sound"));
  fs::create_directories(at("folder"));
  if (::mkfifo(at("fifo").c_str(), 0600) != 0) std::abort();
  fs::create_symlink("/dev/zero", at("zero"));
  fs::create_symlink("/dev/urandom", at("random"));
  fuzz::writeFile(at("big"), reinterpret_cast<const uint8_t*>("OggS"), 4, uint64_t(1) << 30);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* end = data + size;
  const uint8_t* cut = std::find(data, end, uint8_t(0));
  std::string list(data, cut);
  std::replace(list.begin(), list.end(), '/', '_');
  std::replace(list.begin(), list.end(), '\\', '_');
  const auto bytes = reinterpret_cast<const uint8_t*>(list.data());
  fuzz::writeFile(at("music/music.txt"), bytes, list.size());
  fuzz::writeFile(at("sound/sound.txt"), bytes, list.size());
  // The files of this input only: none is left from the one before.
  const uint8_t* next = cut == end ? end : cut + 1;
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = at(std::to_string(i));
    if (end - next < 2) {
      std::remove(name.c_str());
      continue;
    }
    const size_t length = std::min<size_t>(next[0] | next[1] << 8, size_t(end - next - 2));
    fuzz::writeFile(name, next + 2, length);
    next += 2 + length;
  }

  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(fuzz::scratchFolder());
  std::memset(musicFileNames, 0, sizeof musicFileNames);
  readMusicList();
  for (int entry = 0; entry < 10; ++entry) playMusicEntry(entry);
  StopMusicPlayback();
  SoundHandle handles[9];
  loadSoundList(1, 9, handles);
  DeleteAllSounds();
  std::filesystem::current_path(previous);
  return 0;
}
