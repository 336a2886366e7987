// Fuzzes the sound and music files as the game loads them: read whole from a
// file, refused or measured before decoding, decoded from memory as an effect
// (LoadSoundFile) and opened as music (PlayMusicFile), then released.
//
// Input: the file's bytes.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startLibrary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::scratchFolder() + "/sound.bin";
  fuzz::writeFile(path, data, size);
  const SoundHandle h = LoadSoundFile(path.c_str());
  if (h > 0) {
    SetSoundHandleVolume(5000, h);
    PlaySoundHandle(h, 1, 1);
  }
  PlayMusicFile(path.c_str(), 3);
  IsMusicPlaying();
  StopMusicPlayback();
  DeleteAllSounds();
  return 0;
}
