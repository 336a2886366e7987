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

inline std::vector<uint8_t> Solid(int w, int h, uint32_t argb, Format format = Format::Bmp24) {
  return Encode(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb), format);
}

}  // namespace testimg
