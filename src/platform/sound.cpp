// Sound effects and music through SDL2_mixer. Without an audio device the
// calls keep their bookkeeping and stay silent; nothing fails because of it.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <vorbis/codec.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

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
  std::vector<uint8_t> musicBytes;  // what music streams from, while it plays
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

// What a sound or music file may take: each is read whole into memory, so
// each has a bound far above what the game's own files need (a few tens of KB
// apiece). An effect may hold a minute of 44.1 kHz 16-bit mono WAV; while it
// is converted it takes up to about twelve times its size for a moment. Music
// may hold six minutes of CD-quality WAV or an hour of Ogg Vorbis.
constexpr size_t kMaxSoundFileBytes = size_t(8) << 20;
constexpr size_t kMaxMusicFileBytes = size_t(64) << 20;
// An effect is decoded whole and converted to the device's rate and channels
// (44.1 kHz stereo: 10.6 MB a minute), and a small file can claim hours of
// sound (a low rate, silence that compresses to nothing), so an effect that
// would play longer than this is refused before any of it is decoded.
constexpr int64_t kMaxSoundSeconds = 60;
// Logical streams an Ogg file may have open at once (one is usual).
constexpr int kMaxOggStreams = 8;

std::string tooLong() {
  return "plays longer than " + std::to_string(kMaxSoundSeconds) + " seconds";
}

// Where a WAV file (RIFF WAVE) keeps its format and its sound: the chunks
// are walked as the effect decoder walks them (the first format chunk counts,
// then the first sound data after it; chunks are padded to even sizes), and
// each of the two must lie within the file, since a decoder sets aside the
// length a chunk claims before it reads it.
struct WavChunks {
  size_t fmtAt = 0, fmtSize = 0;    // the format chunk's header, and its length
  size_t dataAt = 0, dataSize = 0;  // the same for the sound data
};

std::string findWavChunks(const uint8_t* b, size_t size, WavChunks* out) {
  bool fmt = false;
  for (uint64_t at = 12; at + 8 <= size;) {
    const uint64_t length = le32(b + at + 4);
    const bool within = at + 8 + length <= size;
    if (!fmt && std::memcmp(b + at, "fmt ", 4) == 0) {
      if (!within) return "cannot be decoded: WAVE format chunk cut short";
      if (length < 16) break;
      fmt = true;
      out->fmtAt = size_t(at);
      out->fmtSize = size_t(length);
    } else if (std::memcmp(b + at, "data", 4) == 0) {
      if (!fmt) break;  // sound before its format
      if (!within) return "cannot be decoded: WAVE sound data cut short";
      out->dataAt = size_t(at);
      out->dataSize = size_t(length);
      return {};
    }
    at += 8 + length + (length & 1);
  }
  return std::string("cannot be decoded: ") +
         (fmt ? "no WAVE sound data" : "no WAVE format chunk");
}

// A format the mixer can convert: up to 8 channels (its music readers cut
// the count to a byte and divide by it, so none, or 256, stops the game), and
// a rate its resampler can work out sizes for (a rate of 2 GHz overflows them).
constexpr uint64_t kMaxChannels = 8;
constexpr uint64_t kMaxRate = 384000;
bool formatPlayable(uint64_t channels, uint64_t rate) {
  return channels >= 1 && channels <= kMaxChannels && rate >= 1 && rate <= kMaxRate;
}
constexpr const char* kUnplayableFormat = "cannot be decoded: no channels or rate it can play";

// The length of a WAV file from its header: the sample frames follow from
// the format and the data's length.
std::string wavRefusal(const uint8_t* b, size_t size) {
  WavChunks chunks;
  const std::string why = findWavChunks(b, size, &chunks);
  if (!why.empty()) return why;
  const uint8_t* fmt = b + chunks.fmtAt + 8;
  const uint64_t fmtSize = chunks.fmtSize, dataBytes = chunks.dataSize;
  uint32_t code = le16(fmt);
  const uint64_t channels = le16(fmt + 2), rate = le32(fmt + 4), blockAlign = le16(fmt + 12),
                 bits = le16(fmt + 14);
  constexpr uint32_t kExtensible = 0xFFFE;
  if (code == kExtensible && fmtSize >= 26) code = le16(fmt + 24);  // the sub-format's code
  if (!formatPlayable(channels, rate)) return kUnplayableFormat;
  if (blockAlign == 0) return "cannot be decoded: damaged WAVE format chunk";
  uint64_t frames;
  switch (code) {
    case 1: case 3: case 6: case 7:  // integer and float PCM, A-law, mu-law
      frames = dataBytes * 8 / (channels * std::clamp<uint64_t>(bits, 8, 32));
      break;
    case 2: case 0x11: {  // the two ADPCMs: blocks of a few header frames and packed samples
      // As many frames as the block's bits can hold, or as its header claims.
      const uint64_t fits = blockAlign * 8 / (channels * std::clamp<uint64_t>(bits, 2, 4)) + 2;
      const uint64_t claimed = fmtSize >= 20 ? le16(fmt + 18) : 0;
      frames = (dataBytes / blockAlign + 1) * std::max(fits, claimed);
      break;
    }
    default:
      return "cannot be decoded: WAVE format " + std::to_string(code) + " is not played";
  }
  return frames > uint64_t(kMaxSoundSeconds) * rate ? tooLong() : std::string();
}

// Calls page(ogg_page*) for every page of an Ogg file in order, as long as it
// returns true. Bytes between pages are skipped, as decoders skip them.
template <class F>
void forEachOggPage(const uint8_t* data, size_t size, F page) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  size_t fed = 0;
  while (true) {
    ogg_page p;
    const int got = ogg_sync_pageout(&sync, &p);
    if (got < 0) continue;
    if (got > 0) {
      if (!page(&p)) break;
      continue;
    }
    if (fed == size) break;
    const size_t n = std::min<size_t>(size - fed, 65536);
    char* buffer = ogg_sync_buffer(&sync, long(n));
    if (!buffer) break;
    std::memcpy(buffer, data + fed, n);
    ogg_sync_wrote(&sync, long(n));
    fed += n;
  }
  ogg_sync_clear(&sync);
}

// One logical stream of an Ogg file while its length is counted.
struct OggStream {
  bool used = false;
  bool vorbis = true;  // false once its first packets are not Vorbis headers
  int serial = 0;
  int headers = 0;
  long previousBlock = 0;
  int64_t frames = 0;
  ogg_stream_state os;
  vorbis_info info;
  vorbis_comment comment;

  void start(int serialNo) {
    used = vorbis = true;
    serial = serialNo;
    headers = 0;
    previousBlock = 0;
    frames = 0;
    ogg_stream_init(&os, serialNo);
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  // The seconds counted so far.
  double seconds() const {
    return used && vorbis && headers == 3 ? double(frames) / double(info.rate) : 0.0;
  }
  // The seconds this stream decodes to; the slot is free again.
  double finish() {
    const double counted = seconds();
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ogg_stream_clear(&os);
    used = false;
    return counted;
  }
  void take(ogg_packet* op) {
    if (!vorbis) return;
    if (headers < 3) {
      if (vorbis_synthesis_headerin(&info, &comment, op) == 0) ++headers;
      else vorbis = false;
      return;
    }
    // Each audio packet decodes to the overlap of its window with the one
    // before: a quarter of each block. A damaged packet decodes to nothing.
    const long block = vorbis_packet_blocksize(&info, op);
    if (block <= 0) return;
    if (previousBlock > 0) frames += previousBlock / 4 + block / 4;
    previousBlock = block;
  }
};

// The length of an Ogg Vorbis file, counted from the block size of every
// audio packet without decoding one: the granule positions are written by the
// encoder and may claim any length, the packets are what the decoder turns
// into sound. Every Vorbis stream of the file counts.
std::string oggRefusal(const uint8_t* data, size_t size) {
  OggStream streams[kMaxOggStreams];
  double seconds = 0;
  bool anyVorbis = false, tooMany = false, unplayable = false;
  auto finish = [&](OggStream& s) {
    anyVorbis = anyVorbis || (s.vorbis && s.headers == 3);
    seconds += s.finish();
  };
  // Counting stops as soon as the streams pass the budget.
  auto pastBudget = [&] {
    double total = seconds;
    for (const OggStream& s : streams) total += s.seconds();
    return total > double(kMaxSoundSeconds);
  };
  forEachOggPage(data, size, [&](ogg_page* page) {
    const int serial = ogg_page_serialno(page);
    OggStream* s = nullptr;
    for (OggStream& c : streams)
      if (c.used && c.serial == serial) s = &c;
    if (ogg_page_bos(page)) {
      if (s) finish(*s);  // a new stream that reuses the number
      s = nullptr;
      for (OggStream& c : streams)
        if (!c.used && !s) s = &c;
      if (!s) {
        tooMany = true;
        return false;
      }
      s->start(serial);
    }
    if (!s) return true;  // a page of no stream that began
    if (s->vorbis && ogg_stream_pagein(&s->os, page) == 0) {
      ogg_packet packet;
      int out;
      while ((out = ogg_stream_packetout(&s->os, &packet)) != 0)
        if (out > 0) s->take(&packet);
    }
    if (s->vorbis && s->headers > 0 &&
        !formatPlayable(uint64_t(s->info.channels), uint64_t(s->info.rate))) {
      unplayable = true;
      return false;
    }
    if (ogg_page_eos(page)) finish(*s);
    return !pastBudget();
  });
  const bool past = pastBudget();
  for (OggStream& s : streams)
    if (s.used) finish(s);
  if (tooMany)
    return "cannot be decoded: more than " + std::to_string(kMaxOggStreams) + " Ogg streams at once";
  if (unplayable) return kUnplayableFormat;
  if (past) return tooLong();
  if (!anyVorbis) return "cannot be decoded: no Ogg Vorbis stream";
  return {};
}

constexpr const char* kNotWavOrOgg = "cannot be decoded: not a WAV or Ogg Vorbis file";

bool isWav(const std::vector<uint8_t>& b) {
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 &&
         std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

bool isOgg(const std::vector<uint8_t>& b) {
  return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0;
}

// Why a piece of music is refused before it is opened. Music streams as it
// plays, so its length does not matter, but only the two formats whose
// headers are checked here are played: other readers of the mixer fall over
// on damaged headers (an AIFF file of no channels stopped the game). The
// mixer's WAV music reader also trusts the counts of the chunks it reads
// (a sampler chunk's loops are read past its end), so a WAV file is handed
// to it as its format and its sound data alone, rewritten in place.
std::string musicRefusal(std::vector<uint8_t>* bytes) {
  uint8_t* b = bytes->data();
  const size_t size = bytes->size();
  if (isOgg(*bytes)) {
    // Every stream begins with a page of its identification header alone;
    // the mixer reads each Vorbis stream of the file in turn.
    std::string why = "cannot be decoded: no Ogg Vorbis stream";
    forEachOggPage(b, size, [&](ogg_page* page) {
      if (!ogg_page_bos(page)) return true;
      const uint8_t* id = page->body;
      if (page->body_len < 16 || std::memcmp(id, "\x01vorbis", 7) != 0) {
        why = "cannot be decoded: no Ogg Vorbis stream";
        return false;
      }
      why = formatPlayable(id[11], le32(id + 12)) ? "" : kUnplayableFormat;
      return why.empty();
    });
    return why;
  }
  if (!isWav(*bytes)) return kNotWavOrOgg;
  WavChunks chunks;
  const std::string why = findWavChunks(b, size, &chunks);
  if (!why.empty()) return why;
  if (!formatPlayable(le16(b + chunks.fmtAt + 10), le32(b + chunks.fmtAt + 12)))
    return kUnplayableFormat;
  // Each chunk moves to a place no later than its own, the format first. The
  // format is made of even length, so readers that skip padding and readers
  // that do not find the sound data at the same place.
  auto putLe32 = [](uint8_t* p, size_t x) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(x >> (8 * i));
  };
  std::memmove(b + 12, b + chunks.fmtAt, 8 + chunks.fmtSize);
  size_t end = 20 + chunks.fmtSize;
  if (chunks.fmtSize & 1) {
    b[end++] = 0;
    putLe32(b + 16, chunks.fmtSize + 1);
  }
  std::memmove(b + end, b + chunks.dataAt, 8 + chunks.dataSize);
  end += 8 + chunks.dataSize;
  putLe32(b + 4, end - 8);
  bytes->resize(end);
  return {};
}

// Why an effect is refused before it is decoded: a format whose length cannot
// be known beforehand, or one that plays too long. Empty when it may be loaded.
std::string effectRefusal(const std::vector<uint8_t>& bytes) {
  if (isWav(bytes)) return wavRefusal(bytes.data(), bytes.size());
  if (isOgg(bytes)) return oggRefusal(bytes.data(), bytes.size());
  return kNotWavOrOgg;
}

// A sound or music file's bytes, or why there are none (an empty file is of no use).
FileBytes readSoundFile(const std::string& path, size_t maxBytes) {
  FileBytes file = ReadWholeFile(path, maxBytes);
  if (file.error.empty() && file.bytes.empty()) file.error = "empty";
  return file;
}

// One line on stderr for a sound or music file that cannot be used: the game
// goes on without it, and the line says which file and why.
void reportUnusable(const char* kind, const std::string& path, const std::string& why) {
  std::fprintf(stderr, "%s file \"%s\": %s\n", kind, path.c_str(), why.c_str());
}

void stopMusic() {
  Mixer& m = M();
  if (m.music) {
    Mix_HaltMusic();
    Mix_FreeMusic(m.music);
    m.music = nullptr;
  }
  std::vector<uint8_t>().swap(m.musicBytes);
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
    FileBytes file = readSoundFile(host, kMaxSoundFileBytes);
    std::string why = file.error.empty() ? effectRefusal(file.bytes) : file.error;
    if (why.empty()) {
      auto s = std::make_unique<Sound>();
      if (M().open) {
        SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), int(file.bytes.size()));
        s->chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!s->chunk) why = std::string("cannot be decoded: ") + Mix_GetError();
      }
      if (why.empty()) {
        result = Sounds().add(std::move(s));
        if (result == -1) why = "too many sounds loaded";
      }
    }
    if (result == -1) reportUnusable("sound", host, why);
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
  FileBytes file = readSoundFile(host, kMaxMusicFileBytes);
  if (file.error.empty()) file.error = musicRefusal(&file.bytes);
  if (!file.error.empty()) {
    reportUnusable("music", host, file.error);
    return;
  }
  Mixer& m = M();
  if (!m.open) {
    m.silentMusic = true;
    return;
  }
  // Music is decoded as it plays, from the bytes kept until it stops.
  m.musicBytes = std::move(file.bytes);
  SDL_RWops* rw = SDL_RWFromConstMem(m.musicBytes.data(), int(m.musicBytes.size()));
  m.music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!m.music) {
    reportUnusable("music", host, std::string("cannot be decoded: ") + Mix_GetError());
    stopMusic();
    return;
  }
  if (Mix_PlayMusic(m.music, playType == 3 ? -1 : 1) != 0) {
    reportUnusable("music", host, std::string("cannot be played: ") + Mix_GetError());
    stopMusic();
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
