// Builds small image files in memory for the platform tests.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <vector>

namespace testimg {

enum class Format { Bmp24, Bmp32, Png, Jpeg };

// pixels: w * h values 0xAARRGGBB.
inline std::vector<uint8_t> Encode(int w, int h, const std::vector<uint32_t>& pixels,
                                   Format format) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = pixels[y * w + x];
  if (format == Format::Bmp24) {
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    s = rgb;
  }
  std::vector<uint8_t> buf(static_cast<size_t>(w) * h * 4 + 4096);
  SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
  int rc = -1;
  switch (format) {
    case Format::Bmp24:
    case Format::Bmp32: rc = SDL_SaveBMP_RW(s, rw, 0); break;
    case Format::Png: rc = IMG_SavePNG_RW(s, rw, 0); break;
    case Format::Jpeg: rc = IMG_SaveJPG_RW(s, rw, 0, 100); break;
  }
  Sint64 size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  if (rc != 0 || size <= 0) return {};
  buf.resize(static_cast<size_t>(size));
  return buf;
}

// ---- headers that claim more than they hold ----------------------------------

inline void PutLe(std::vector<uint8_t>& v, uint32_t x, int bytes) {
  for (int i = 0; i < bytes; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
inline void PutBe(std::vector<uint8_t>& v, uint32_t x, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) v.push_back(uint8_t(x >> (8 * i)));
}

// A BMP with a 40-byte info header claiming w x h (a 256-colour palette for
// 8 bits), followed by `pixels`.
inline std::vector<uint8_t> BmpClaiming(int32_t w, int32_t h, int bits, uint32_t compression,
                                        const std::vector<uint8_t>& pixels) {
  const uint32_t palette = bits <= 8 ? 4u << bits : 0, pixelsAt = 54 + palette;
  std::vector<uint8_t> v = {'B', 'M'};
  PutLe(v, pixelsAt + uint32_t(pixels.size()), 4);
  PutLe(v, 0, 4);
  PutLe(v, pixelsAt, 4);
  for (uint32_t x : {40u, uint32_t(w), uint32_t(h)}) PutLe(v, x, 4);
  PutLe(v, 1, 2);
  PutLe(v, uint32_t(bits), 2);
  for (uint32_t x : {compression, uint32_t(pixels.size()), 2835u, 2835u, 0u, 0u}) PutLe(v, x, 4);
  v.resize(v.size() + palette, 0);
  v.insert(v.end(), pixels.begin(), pixels.end());
  return v;
}

// Run-length coded rows (RLE8 or RLE4) that give no pixel: moves of up to
// 255 rows that reach the last of `rows` rows, then the end mark.
inline std::vector<uint8_t> RleMovingToLastRow(int rows) {
  std::vector<uint8_t> v;
  for (int row = 0; row < rows - 1;) {
    const int step = rows - 1 - row < 255 ? rows - 1 - row : 255;
    v.insert(v.end(), {0, 2, 0, uint8_t(step)});
    row += step;
  }
  v.insert(v.end(), {0, 1});
  return v;
}

// A PNG of w x h RGBA whose only data chunk holds an empty zlib stream and
// says it is `idatLength` bytes long (its true length when 0).
inline std::vector<uint8_t> PngClaiming(uint32_t w, uint32_t h, uint32_t idatLength = 0) {
  auto crc = [](const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
      c ^= p[i];
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
  };
  std::vector<uint8_t> v = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&](const char* type, const std::vector<uint8_t>& data, uint32_t length) {
    PutBe(v, length, 4);
    size_t from = v.size();
    v.insert(v.end(), type, type + 4);
    v.insert(v.end(), data.begin(), data.end());
    PutBe(v, crc(&v[from], v.size() - from), 4);
  };
  std::vector<uint8_t> header;
  PutBe(header, w, 4);
  PutBe(header, h, 4);
  header.insert(header.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", header, 13);
  const std::vector<uint8_t> emptyZlib = {0x78, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0, 0, 0, 1};
  chunk("IDAT", emptyZlib, idatLength ? idatLength : uint32_t(emptyZlib.size()));
  chunk("IEND", {}, 0);
  return v;
}

// A grey JPEG claiming w x h with tables and scans but no coded data: one
// baseline scan, or a progressive frame of `scans` scans.
inline std::vector<uint8_t> JpegClaiming(int w, int h, int scans = 1) {
  std::vector<uint8_t> v = {0xFF, 0xD8};
  auto segment = [&](uint8_t marker, const std::vector<uint8_t>& data) {
    v.insert(v.end(), {0xFF, marker});
    PutBe(v, uint32_t(data.size() + 2), 2);
    v.insert(v.end(), data.begin(), data.end());
  };
  std::vector<uint8_t> quant(65, 1);
  quant[0] = 0;
  segment(0xDB, quant);
  std::vector<uint8_t> frame = {8};
  PutBe(frame, uint32_t(h), 2);
  PutBe(frame, uint32_t(w), 2);
  frame.insert(frame.end(), {1, 1, 0x11, 0});
  segment(scans > 1 ? 0xC2 : 0xC0, frame);
  std::vector<uint8_t> tables;  // one-code DC and AC tables
  for (uint8_t cls : {0x00, 0x10}) {
    tables.push_back(cls);
    tables.push_back(1);
    tables.insert(tables.end(), 15, 0);
    tables.push_back(0);
  }
  segment(0xC4, tables);
  segment(0xDA, {1, 1, 0x00, 0, uint8_t(scans > 1 ? 0 : 63), 0});
  for (int i = 1; i < scans; ++i) segment(0xDA, {1, 1, 0x00, 1, 63, 0});
  v.insert(v.end(), {0xFF, 0xD9});
  return v;
}

inline std::vector<uint8_t> Solid(int w, int h, uint32_t argb, Format format = Format::Bmp24) {
  return Encode(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb), format);
}

}  // namespace testimg
