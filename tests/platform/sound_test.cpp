#include <ogg/ogg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/fixture.h"
#include "platform/tone_ogg.h"
#include "audio.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> MakeWav(int samples) {
  auto le = [](std::vector<uint8_t>& v, uint32_t x, int n) {
    for (int i = 0; i < n; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
  };
  std::vector<uint8_t> v = {'R', 'I', 'F', 'F'};
  le(v, 36 + samples * 2, 4);
  for (char c : std::string("WAVEfmt ")) v.push_back(static_cast<uint8_t>(c));
  le(v, 16, 4);
  le(v, 1, 2);         // PCM
  le(v, 1, 2);         // mono
  le(v, 8000, 4);      // rate
  le(v, 16000, 4);     // bytes per second
  le(v, 2, 2);         // block
  le(v, 16, 2);        // bits
  for (char c : std::string("data")) v.push_back(static_cast<uint8_t>(c));
  le(v, samples * 2, 4);
  for (int i = 0; i < samples; ++i)
    le(v, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.3))), 2);
  return v;
}

class Sound : public Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    dir_ = fs::temp_directory_path() / ("qav2_snd_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    Headless::TearDown();
    fs::remove_all(dir_);
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p.string();
  }
  std::vector<uint8_t> Ogg() {
    return std::vector<uint8_t>(std::begin(testsound::kToneOgg), std::end(testsound::kToneOgg));
  }
  fs::path dir_;
};

TEST_F(Sound, WavAndOggLoadAndPlayOnTheDummyDevice) {
  headless::EnableLog(true);
  SoundHandle wav = LoadSoundFile(Write("shot.wav", MakeWav(4000)).c_str());
  SoundHandle ogg = LoadSoundFile(Write("hit.ogg", Ogg()).c_str());
  ASSERT_GT(wav, 0);
  ASSERT_GT(ogg, 0);
  SetSoundHandleVolume(5000, wav);
  SetSoundHandleVolume(-20, ogg);
  PlaySoundHandle(wav, 1, 1);
  PlaySoundHandle(wav, 1, 1);  // restarts the same handle
  PlaySoundHandle(ogg, 1, 1);
  int plays = 0;
  for (const auto& c : headless::Log()) plays += c.op == "PlaySoundHandle";
  EXPECT_EQ(plays, 3);
  DeleteAllSounds();
  PlaySoundHandle(wav, 1, 1);  // gone: harmless
  PlaySoundHandle(0, 1, 1);
  PlaySoundHandle(-1, 1, 1);
  SetSoundHandleVolume(100, -1);
  EXPECT_GT(LoadSoundFile(Write("again.wav", MakeWav(100)).c_str()), 0);
}

TEST_F(Sound, DamagedSoundFilesGiveMinusOne) {
  std::mt19937 rng(9);
  for (const auto& good : {MakeWav(4000), Ogg()}) {
    std::vector<uint8_t> noise(good.size());
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    const std::vector<std::vector<uint8_t>> bad = {
        {}, std::vector<uint8_t>(good.begin(), good.begin() + 30),
        std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 3), noise};
    for (const auto& b : bad) EXPECT_EQ(LoadSoundFile(Write("bad", b).c_str()), -1) << b.size();
  }
  EXPECT_EQ(LoadSoundFile((dir_ / "missing.wav").c_str()), -1);
  EXPECT_EQ(LoadSoundFile(""), -1);
}

TEST_F(Sound, MusicLoopsStopsAndIgnoresBadPaths) {
  std::string path = Write("stage.ogg", Ogg());
  EXPECT_EQ(IsMusicPlaying(), 0);
  PlayMusicFile(path.c_str(), 3);
  EXPECT_EQ(IsMusicPlaying(), 1);
  SetMusicVolume(-5);
  SetMusicVolume(900);
  PlayMusicFile("", 3);  // stops the old one, plays nothing
  EXPECT_EQ(IsMusicPlaying(), 0);
  PlayMusicFile(path.c_str(), 3);
  PlayMusicFile(Write("junk.ogg", {1, 2, 3, 4}).c_str(), 3);
  EXPECT_EQ(IsMusicPlaying(), 0);
  PlayMusicFile(path.c_str(), 3);
  StopMusicPlayback();
  EXPECT_EQ(IsMusicPlaying(), 0);
  PlayMusicFile((dir_ / "missing.ogg").c_str(), 3);
  EXPECT_EQ(IsMusicPlaying(), 0);
}

// An Ogg Vorbis file whose identification header gives another rate, with
// that page's checksum made good again.
std::vector<uint8_t> WithRate(std::vector<uint8_t> ogg, uint32_t rate) {
  const size_t body = 27 + ogg[26];
  for (int i = 0; i < 4; ++i) ogg[body + 12 + i] = static_cast<uint8_t>(rate >> (8 * i));
  ogg_page page;
  page.header = ogg.data();
  page.header_len = long(body);
  page.body = ogg.data() + body;
  page.body_len = 30;
  ogg_page_checksum_set(&page);
  return ogg;
}

// A file a list names that is missing or is no sound says so, one line per
// load or start, and is refused at once: nothing that is not a regular file
// within its bound is read, so a FIFO or an endless device cannot stall the
// game or fill its memory. An empty name (a blank line) is no file and says
// nothing.
TEST_F(Sound, UnusableFilesSayWhichAndWhy) {
  const std::string junk = Write("junk.ogg", std::vector<uint8_t>(64, 7));
  const std::string empty = Write("empty.ogg", {});
  const std::string missing = (dir_ / "missing.ogg").string();
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = (dir_ / "zero.wav").string();
  fs::create_symlink("/dev/zero", zero);
  const std::string folder = (dir_ / "folder").string();
  fs::create_directory(folder);
  // Just past each bound, as holes that cost nothing.
  const std::string bigSound = Write("big.wav", MakeWav(100));
  fs::resize_file(bigSound, (8u << 20) + 1);
  const std::string bigMusic = Write("big.ogg", Ogg());
  fs::resize_file(bigMusic, (64u << 20) + 1);
  // Chunks that claim more than the file holds: the readers would set aside
  // what they claim (4 GB) before finding out.
  std::vector<uint8_t> wav = MakeWav(100);
  wav[40] = wav[41] = wav[42] = wav[43] = 0xFF;  // the sound data's length
  const std::string longData = Write("long_data.wav", wav);
  wav = MakeWav(100);
  const uint8_t list[] = {'L', 'I', 'S', 'T', 0xF0, 0xFF, 0xFF, 0xFF, 'I', 'N', 'F', 'O'};
  wav.insert(wav.begin() + 36, std::begin(list), std::end(list));
  const std::string longList = Write("long_list.wav", wav);
  // Headers the mixer's music readers divide by (a channel count of 0, or of
  // 256 cut to a byte) or overflow on (a rate of 2 GHz), in a WAV file and in
  // an Ogg Vorbis one; and formats other than WAV and Ogg Vorbis: a damaged
  // AIFF file of no channels stopped the game.
  std::vector<std::string> damagedMusic;
  for (int channels : {0, 256}) {
    wav = MakeWav(100);
    wav[22] = uint8_t(channels);
    wav[23] = uint8_t(channels >> 8);
    damagedMusic.push_back(Write("channels" + std::to_string(channels) + ".wav", wav));
  }
  wav = MakeWav(100);
  wav[27] = 0x7F;  // rate 0x7F001F40
  damagedMusic.push_back(Write("rate.wav", wav));
  damagedMusic.push_back(Write("rate.ogg", WithRate(Ogg(), 0x7FFF30D5)));
  const std::vector<uint8_t> aiff = {'F', 'O', 'R', 'M', 0, 0, 0, 30, 'A', 'I', 'F', 'F', 'C', 'O',
                                     'M', 'M', 0, 0, 0, 18, 0, 0, 0, 0, 1, 100, 0, 8, 0x40, 0x0B,
                                     0xFE, 0, 0, 0, 0, 0, 0, 0};
  const std::string aiffMusic = Write("music.aiff", aiff);
  std::vector<uint8_t> opus = Ogg();
  std::memcpy(opus.data() + 28, "OpusHead", 8);
  const std::string opusMusic = Write("music.opus", opus);
  struct Case {
    bool music;
    std::string path;
    std::string why;
  } cases[] = {
      {true, missing, "missing"},
      {true, empty, "empty"},
      {true, junk, "cannot be decoded"},
      {true, fifo, "not a regular file"},
      {true, "/dev/zero", "not a regular file"},
      {true, folder, "not a regular file"},
      {true, bigMusic, "larger than 67108864 bytes"},
      {true, longList, "cannot be decoded: no WAVE sound data"},
      {true, damagedMusic[0], "cannot be decoded: no channels or rate it can play"},
      {true, damagedMusic[1], "cannot be decoded: no channels or rate it can play"},
      {true, damagedMusic[2], "cannot be decoded: no channels or rate it can play"},
      {true, damagedMusic[3], "cannot be decoded: no channels or rate it can play"},
      {false, damagedMusic[0], "cannot be decoded: no channels or rate it can play"},
      {false, damagedMusic[2], "cannot be decoded: no channels or rate it can play"},
      {false, damagedMusic[3], "cannot be decoded: no channels or rate it can play"},
      {true, aiffMusic, "cannot be decoded: not a WAV or Ogg Vorbis file"},
      {true, opusMusic, "cannot be decoded: no Ogg Vorbis stream"},
      {false, aiffMusic, "cannot be decoded: not a WAV or Ogg Vorbis file"},
      {false, opusMusic, "cannot be decoded: no Ogg Vorbis stream"},
      {false, missing, "missing"},
      {false, empty, "empty"},
      {false, junk, "cannot be decoded"},
      {false, fifo, "not a regular file"},
      {false, zero, "not a regular file"},
      {false, "/dev/urandom", "not a regular file"},
      {false, folder, "not a regular file"},
      {false, bigSound, "larger than 8388608 bytes"},
      {false, longData, "cannot be decoded: WAVE sound data cut short"},
      {true, "", ""},
      {false, "", ""},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    if (c.music) {
      PlayMusicFile(c.path.c_str(), 3);
      EXPECT_EQ(IsMusicPlaying(), 0) << c.path;
    } else {
      EXPECT_EQ(LoadSoundFile(c.path.c_str()), -1) << c.path;
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (c.why.empty()) {
      EXPECT_EQ(err, "") << c.music;
    } else {
      const std::string line = std::string(c.music ? "music" : "sound") + " file \"" + c.path +
                               "\": " + c.why;
      EXPECT_EQ(err.rfind(line, 0), 0u) << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
  }
}

// A WAV file's other chunks never reach the mixer's music reader, which
// trusts their counts (a sampler chunk's loops were read far past its end and
// stopped the game, a second format chunk replaced the first): it is given
// the format and the sound data alone, and the music plays.
TEST_F(Sound, WavMusicPlaysWithoutItsOtherChunks) {
  std::vector<uint8_t> wav = MakeWav(4000);
  std::vector<uint8_t> extra = {'s', 'm', 'p', 'l', 36, 0, 0, 0};
  extra.resize(8 + 28, 0);
  for (int i = 0; i < 4; ++i) extra.push_back(0xFF);  // loops: 4 billion, none held
  extra.resize(8 + 36, 0);
  std::vector<uint8_t> format(wav.begin() + 12, wav.begin() + 36);
  format[10] = 0;  // no channels
  extra.insert(extra.end(), format.begin(), format.end());
  wav.insert(wav.begin() + 36, extra.begin(), extra.end());
  PlayMusicFile(Write("chunks.wav", wav).c_str(), 3);
  EXPECT_EQ(IsMusicPlaying(), 1);
  StopMusicPlayback();
}

// 8-bit mono WAV of a rate and a length: each byte a sample frame.
std::vector<uint8_t> MakeLowRateWav(uint32_t rate, uint32_t frames) {
  std::vector<uint8_t> v = MakeWav(0);
  auto put = [&v](size_t at, uint32_t x, int n) {
    for (int i = 0; i < n; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
  };
  put(4, 36 + frames, 4);
  put(24, rate, 4);
  put(28, rate, 4);  // bytes per second
  put(32, 1, 2);     // block
  put(34, 8, 2);     // bits
  put(40, frames, 4);
  v.resize(44 + frames, 0x80);
  return v;
}

// Rewrites the granule position (the length the encoder claims) of every
// page of an Ogg file, with each page's checksum made good again.
std::vector<uint8_t> WithClaimedLength(std::vector<uint8_t> ogg, int64_t granule) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, long(ogg.size()));
  std::copy(ogg.begin(), ogg.end(), buffer);
  ogg_sync_wrote(&sync, long(ogg.size()));
  std::vector<uint8_t> out;
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    if (ogg_page_granulepos(&page) > granule) {
      for (int i = 0; i < 8; ++i)
        page.header[6 + i] = static_cast<unsigned char>(granule >> (8 * i));
      ogg_page_checksum_set(&page);
    }
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  }
  ogg_sync_clear(&sync);
  return out;
}

// An effect is decoded whole and converted to 44.1 kHz stereo, so a small
// file that plays for long (a low rate, silence that compresses to nothing)
// would take hundreds of MB: one that plays longer than a minute is refused
// before any of it is decoded, however long its header says it is.
TEST_F(Sound, EffectsPlayingLongerThanAMinuteAreRefusedUndecoded) {
  const std::vector<float> silence(8000 * 61, 0.0f);
  const std::vector<uint8_t> longOgg = encodeOggVorbis(silence, 8000);
  ASSERT_FALSE(longOgg.empty());
  const std::vector<uint8_t> shortOgg =
      encodeOggVorbis(std::vector<float>(8000 * 59, 0.0f), 8000);
  std::vector<uint8_t> flac = {'f', 'L', 'a', 'C'};
  flac.resize(200, 0);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* why;  // null: it loads
  } cases[] = {
      {"59 s at 1 kHz", MakeLowRateWav(1000, 59000), nullptr},
      {"61 s at 1 kHz", MakeLowRateWav(1000, 61000), "plays longer than 60 seconds"},
      {"2 MB at 1 kHz", MakeLowRateWav(1000, 2000000), "plays longer than 60 seconds"},
      {"59 s of Ogg silence", shortOgg, nullptr},
      {"61 s of Ogg silence", longOgg, "plays longer than 60 seconds"},
      {"61 s of Ogg silence claiming 1 s", WithClaimedLength(longOgg, 8000),
       "plays longer than 60 seconds"},
      {"not a WAV or Ogg Vorbis file", flac, "cannot be decoded: not a WAV or Ogg Vorbis file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Write("effect", c.bytes);
    ::testing::internal::CaptureStderr();
    const SoundHandle h = LoadSoundFile(path.c_str());
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (!c.why) {
      EXPECT_GT(h, 0) << err;
      EXPECT_EQ(err, "");
    } else {
      EXPECT_EQ(h, -1);
      EXPECT_EQ(err, "sound file \"" + path + "\": " + c.why + "\n");
    }
  }
  // Music is decoded as it plays, never whole: its length does not matter.
  PlayMusicFile(Write("long.ogg", longOgg).c_str(), 3);
  EXPECT_EQ(IsMusicPlaying(), 1);
  StopMusicPlayback();
}

}  // namespace
