// Sound effects and music through SDL2_mixer. Without an audio device the
// calls keep their bookkeeping and stay silent; nothing fails because of it.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstdio>

#include "platform/internal.h"

namespace plat {
namespace {

struct Sound {
  Mix_Chunk* chunk = nullptr;  // null when there is no audio device
  int channel = -1;            // channel of the last play
  ~Sound() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

struct Mixer {
  bool subsystem = false;
  bool open = false;
  int channels = 32;
  Mix_Music* music = nullptr;
  bool silentMusic = false;  // music "playing" with no device
  int musicVolume = 255;
};

Mixer& M() {
  static Mixer m;
  return m;
}

HandleTable<Sound>& Sounds() {
  static HandleTable<Sound> table;
  return table;
}

bool readable(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return false;
  Sint64 size = SDL_RWsize(rw);
  SDL_RWclose(rw);
  return size > 0;
}

// One line on stderr for a sound or music file that cannot be used: the game
// goes on without it, and the line says which file and why.
void reportUnusable(const char* kind, const std::string& path) {
  const bool there = readable(path);
  std::fprintf(stderr, "%s file \"%s\": %s%s\n", kind, path.c_str(),
               there ? "cannot be decoded: " : "missing or empty",
               there ? Mix_GetError() : "");
}

void stopMusic() {
  Mixer& m = M();
  if (m.music) {
    Mix_HaltMusic();
    Mix_FreeMusic(m.music);
    m.music = nullptr;
  }
  m.silentMusic = false;
}

}  // namespace

void SoundStartup(bool headless) {
  Mixer& m = M();
  if (m.open) return;
  // The headless backend never reaches a sound card: it mixes into nothing.
  if (headless) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  else SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "no audio: %s\n", SDL_GetError());
    return;
  }
  m.subsystem = true;
  // A cut-off WAV file is refused instead of played up to the cut.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MID);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::fprintf(stderr, "no audio: %s\n", Mix_GetError());
    return;
  }
  m.open = true;
  m.channels = Mix_AllocateChannels(32);
  Mix_VolumeMusic(m.musicVolume * MIX_MAX_VOLUME / 255);
}

void SoundShutdown() {
  ReleaseAllSoundsAndMusic();
  Mixer& m = M();
  if (m.open) {
    Mix_CloseAudio();
    Mix_Quit();
    m.open = false;
  }
  if (m.subsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m.subsystem = false;
  }
}

void TouchSoundState() {
  (void)M();
  (void)Sounds();
}

void ReleaseAllSoundsAndMusic() {
  if (M().open) Mix_HaltChannel(-1);
  Sounds().clear();
  stopMusic();
}

}  // namespace plat

using namespace plat;

void DeleteAllSounds() {
  if (Logging()) Log("DeleteAllSounds", {});
  if (M().open) Mix_HaltChannel(-1);
  Sounds().clear();
}

SoundHandle LoadSoundFile(const char* path) {
  std::string host = HostPath(path);
  int result = -1;
  if (!host.empty()) {
    if (M().open) {
      if (Mix_Chunk* chunk = Mix_LoadWAV(host.c_str())) {
        auto s = std::make_unique<Sound>();
        s->chunk = chunk;
        result = Sounds().add(std::move(s));
      }
    } else if (readable(host)) {
      result = Sounds().add(std::make_unique<Sound>());
    }
    if (result == -1) reportUnusable("sound", host);
  }
  if (Logging()) Log("LoadSoundFile", {double(result)}, host.c_str());
  return result;
}

void SetSoundHandleVolume(int volume, SoundHandle h) {
  if (Logging()) Log("SetSoundHandleVolume", {double(volume), double(h)});
  Sound* s = Sounds().get(h);
  if (!s || !s->chunk) return;
  // A linear gain of volume / 10000.
  Mix_VolumeChunk(s->chunk, std::clamp(volume, 0, 10000) * MIX_MAX_VOLUME / 10000);
}

void PlaySoundHandle(SoundHandle h, int playType, int fromStart) {
  if (Logging()) Log("PlaySoundHandle", {double(h), double(playType), double(fromStart)});
  Sound* s = Sounds().get(h);
  if (!s || !s->chunk) return;
  const int loops = playType == 3 ? -1 : 0;
  if (s->channel >= 0 && Mix_Playing(s->channel) && Mix_GetChunk(s->channel) == s->chunk) {
    if (!fromStart) return;
    Mix_HaltChannel(s->channel);
    if (Mix_PlayChannel(s->channel, s->chunk, loops) >= 0) return;
  }
  int ch = Mix_PlayChannel(-1, s->chunk, loops);
  if (ch < 0) {
    Mixer& m = M();
    m.channels = Mix_AllocateChannels(m.channels + 16);
    ch = Mix_PlayChannel(-1, s->chunk, loops);
  }
  s->channel = ch;
}

void PlayMusicFile(const char* path, int playType) {
  std::string host = HostPath(path);
  if (Logging()) Log("PlayMusicFile", {double(playType)}, host.c_str());
  stopMusic();
  if (host.empty()) return;
  Mixer& m = M();
  if (!m.open) {
    m.silentMusic = readable(host);
    if (!m.silentMusic) reportUnusable("music", host);
    return;
  }
  m.music = Mix_LoadMUS(host.c_str());
  if (!m.music) {
    reportUnusable("music", host);
    return;
  }
  if (Mix_PlayMusic(m.music, playType == 3 ? -1 : 1) != 0) {
    std::fprintf(stderr, "music file \"%s\": cannot be played: %s\n", host.c_str(),
                 Mix_GetError());
    Mix_FreeMusic(m.music);
    m.music = nullptr;
  }
}

void StopMusicPlayback() {
  if (Logging()) Log("StopMusicPlayback", {});
  stopMusic();
}

int IsMusicPlaying() {
  Mixer& m = M();
  if (!m.open) return m.silentMusic ? 1 : 0;
  return (m.music && Mix_PlayingMusic()) ? 1 : 0;
}

void SetMusicVolume(int volume) {
  if (Logging()) Log("SetMusicVolume", {double(volume)});
  Mixer& m = M();
  m.musicVolume = std::clamp(volume, 0, 255);
  if (m.open) Mix_VolumeMusic(m.musicVolume * MIX_MAX_VOLUME / 255);
}
