#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/fixture.h"
#include "platform/tone_ogg.h"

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

// A file a list names that is missing or is no sound says so, one line per
// load or start; an empty name (a blank line) is no file and says nothing.
TEST_F(Sound, UnusableFilesSayWhichAndWhy) {
  const std::string junk = Write("junk.ogg", std::vector<uint8_t>(64, 7));
  const std::string missing = (dir_ / "missing.ogg").string();
  struct Case {
    bool music;
    std::string path;
    std::string line;
  } cases[] = {
      {true, missing, "music file \"" + missing + "\": missing or empty"},
      {true, junk, "music file \"" + junk + "\": cannot be decoded"},
      {false, missing, "sound file \"" + missing + "\": missing or empty"},
      {false, junk, "sound file \"" + junk + "\": cannot be decoded"},
      {true, "", ""},
      {false, "", ""},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    if (c.music) PlayMusicFile(c.path.c_str(), 3);
    else LoadSoundFile(c.path.c_str());
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (c.line.empty()) {
      EXPECT_EQ(err, "") << c.music;
    } else {
      EXPECT_EQ(err.rfind(c.line, 0), 0u) << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
  }
}

}  // namespace
