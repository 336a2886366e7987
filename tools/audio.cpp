/*
 * Turns sample buffers into file bytes and synthesizes the sounds that fill them. synthEffect
 * builds short 16-bit pitch sweeps mixed with noise for encodeWav, which writes a 44-byte RIFF
 * header followed by little-endian samples. synthMusic builds float arpeggio loops for
 * encodeOggVorbis, which runs libvorbis analysis and packs the packets into Ogg pages. The noise
 * comes from a seeded generator and the Ogg serial is fixed, so repeated runs produce the same
 * bytes.
 */
#include "audio.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

constexpr double kTau = 6.283185307179586;

// Writes the low byte first, as RIFF requires; put32 builds on it, so 0x12345678 is written as 78
// 56 34 12.
void put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
  put16(v, uint16_t(x));
  put16(v, uint16_t(x >> 16));
}

// Copies only the four letters and leaves out the literal's terminating null.
void putTag(std::vector<uint8_t>& v, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) v.push_back(uint8_t(tag[i]));
}

// Twelve semitones double the frequency, so noteHz(12) is 880 and noteHz(-9) is about 261.6 Hz.
double noteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

}  // namespace

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int rate) {
  std::vector<uint8_t> v;
  uint32_t dataBytes = uint32_t(samples.size() * 2);
  v.reserve(44 + dataBytes);
  putTag(v, "RIFF");
  // The RIFF size counts everything after this field: 36 header bytes plus the sample data.
  put32(v, 36 + dataBytes);
  putTag(v, "WAVE");
  putTag(v, "fmt ");
  put32(v, 16);
  put16(v, 1);  // PCM
  put16(v, 1);  // mono
  put32(v, uint32_t(rate));
  // Byte rate is rate times one channel of two bytes, so 22050 Hz gives 44100. The block align
  // that follows is 2.
  put32(v, uint32_t(rate * 2));
  put16(v, 2);
  put16(v, 16);
  putTag(v, "data");
  put32(v, dataBytes);
  for (int16_t s : samples) put16(v, uint16_t(s));
  return v;
}

std::vector<uint8_t> encodeOggVorbis(const std::vector<float>& samples, int rate) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // Requests one channel at VBR quality 0.1. On failure only vi has been set up, so only vi is
  // cleared, and the empty result reports the error.
  if (vorbis_encode_init_vbr(&vi, 1, rate, 0.1f) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "qav2-mkdata");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // A fixed serial number keeps the generated files the same from run to run.
  ogg_stream_init(&os, 0x51415632);

  auto append = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };

  ogg_packet header, headerComment, headerCode;
  // The three header packets must come before any audio. The flush puts them on their own pages
  // first.
  vorbis_analysis_headerout(&vd, &vc, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &headerComment);
  ogg_stream_packetin(&os, &headerCode);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) append(page);

  const size_t chunk = 1024;
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    // Feeds at most 1024 samples per pass. Once all samples are used, n is 0, and writing 0 tells
    // libvorbis the input has ended so it emits the final blocks.
    size_t n = samples.size() - pos < chunk ? samples.size() - pos : chunk;
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i) buffer[0][i] = samples[pos + i];
      vorbis_analysis_wrote(&vd, int(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        // Stops taking pages after one carries the end-of-stream flag.
        while (!eos && ogg_stream_pageout(&os, &page) != 0) {
          append(page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    // If no page carried the end-of-stream flag, a flush forces out the partial page that remains.
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&os, &page) != 0) append(page);
      eos = true;
    }
  }

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

std::vector<int16_t> synthEffect(int number) {
  // Each effect: a start and end pitch, a length, and how much noise.
  struct Shape {
    double startHz, endHz, seconds, noise, volume;
  };
  static const Shape shapes[10] = {
      {0, 0, 0.05, 0, 0},
      {880, 1320, 0.06, 0.0, 0.5},   // 1 cursor moved: short blip up
      {660, 1320, 0.18, 0.0, 0.5},   // 2 decided: rising chirp
      {700, 350, 0.15, 0.0, 0.5},    // 3 cancel: falling chirp
      {1500, 900, 0.05, 0.2, 0.3},   // 4 main shot: tiny zap
      {300, 150, 0.08, 0.6, 0.5},    // 5 hit: thud with noise
      {200, 80, 0.25, 0.7, 0.7},     // 6 damage: heavy thump
      {1200, 1600, 0.12, 0.1, 0.4},  // 7 guard: bright ping
      {180, 40, 0.9, 0.9, 0.8},      // 8 ship destroyed: long rumble
      {120, 30, 1.4, 0.9, 0.9},      // 9 boss destroyed: longer rumble
  };
  // Numbers outside 1..9 use entry 0, which is silent: 0.05 s of zeros, or 1102 samples.
  const Shape& s = shapes[number >= 1 && number <= 9 ? number : 0];
  size_t n = size_t(s.seconds * kAudioRate);
  std::vector<int16_t> out(n);
  double phase = 0.0;
  // Each number gets its own repeatable noise. Each LCG step's top 24 bits are mapped to -1..1.
  uint32_t seed = 12345u * uint32_t(number + 1);
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / double(n);
    double hz = s.startHz + (s.endHz - s.startHz) * t;
    phase += kTau * hz / kAudioRate;
    seed = seed * 1664525u + 1013904223u;
    double noise = (double(seed >> 8) / double(1u << 24)) * 2.0 - 1.0;
    double tone = std::sin(phase) > 0 ? 1.0 : -1.0;  // square: cuts through
    double v = (1.0 - s.noise) * tone * 0.6 + s.noise * noise;
    // Reaches full level after t = 0.005, then falls linearly to 0 at the end.
    double envelope = (1.0 - t) * std::min(1.0, t * 200.0);
    // With no noise, effect 1 peaks near 0.6 × 0.5 × 0.8 × 32767 ≈ 7864.
    out[i] = int16_t(std::lround(v * envelope * s.volume * 32767.0 * 0.8));
  }
  return out;
}

std::vector<float> synthMusic(int number, double seconds) {
  // A four-note arpeggio over a bass note, one key and tempo per entry.
  static const int roots[10] = {-9, -5, -2, -12, -7, -4, -9, -11, -6, -14};
  static const int pattern[2][4] = {{0, 4, 7, 12}, {0, 3, 7, 10}};
  // For example, number 3 gives root -2, the minor pattern and 0.24 s beats.
  int root = roots[number % 10];
  const int* chord = pattern[number % 2];
  double beat = 0.18 + 0.02 * (number % 4);
  size_t n = size_t(seconds * kAudioRate);
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kAudioRate;
    int step = int(t / beat);
    double within = t - step * beat;
    int bar = step / 8;
    // After every 8 beats the whole chord moves up 5 semitones, then back down.
    int shift = (bar % 2) ? 5 : 0;  // alternate between two chords
    double lead = noteHz(root + shift + chord[step % 4] + 12);
    double bass = noteHz(root + shift - 12);
    // Each beat's lead note decays from 1 to e^-8 per second of beat, which sounds plucked.
    double leadEnv = std::exp(-within * 8.0);
    double v = 0.25 * leadEnv * std::sin(kTau * lead * t) + 0.18 * std::sin(kTau * bass * t);
    out[i] = float(v);
  }
  // Short fades at both ends so the loop point does not click.
  size_t fade = size_t(0.01 * kAudioRate);
  // 0.01 s is 220 samples, ramped from 0 at each end.
  for (size_t i = 0; i < fade && i < n; ++i) {
    float g = float(i) / float(fade);
    out[i] *= g;
    out[n - 1 - i] *= g;
  }
  return out;
}
