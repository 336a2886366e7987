// Generated placeholder sounds: short WAV effects and Ogg Vorbis music loops.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kAudioRate = 22050;

// Mono 16-bit samples as a WAV file.
std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int rate = kAudioRate);
// Mono samples (-1..1) as an Ogg Vorbis file; empty on failure.
std::vector<uint8_t> encodeOggVorbis(const std::vector<float>& samples, int rate = kAudioRate);

// Effect number 1..9 of the sound list, a fraction of a second long.
std::vector<int16_t> synthEffect(int number);
// Music loop number 0..9: a few bars of a simple tune, `seconds` long.
std::vector<float> synthMusic(int number, double seconds);
