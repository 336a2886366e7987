// Image handles: decoding through SDL2_image, alpha companions, divided
// sheets, blank images and copies of the screen.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/internal.h"

namespace plat {

HandleTable<Image>& Images() {
  static HandleTable<Image> table;
  return table;
}

Image* GetImage(int handle) { return Images().get(handle); }

void Image::buildPadded() {
  // The frame repeats the edge texels, so filtered edges stay as hard as the
  // unfiltered ones and tiles placed side by side show no seams.
  const int pw = w + 2, ph = h + 2;
  padPlain.assign(static_cast<size_t>(pw) * ph, 0);
  padKeyed.assign(static_cast<size_t>(pw) * ph, 0);
  for (int y = 0; y < ph; ++y) {
    const int sy = std::clamp(y - 1, 0, h - 1);
    for (int x = 0; x < pw; ++x) {
      const int sx = std::clamp(x - 1, 0, w - 1);
      uint32_t p = px[static_cast<size_t>(sy) * w + sx];
      size_t i = static_cast<size_t>(y) * pw + x;
      padPlain[i] = p;
      padKeyed[i] = (p & 0xFFFFFF) == 0 ? 0 : p;
    }
  }
  extentPlain = extentKeyed = Extent{};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = px[static_cast<size_t>(y) * w + x];
      if ((p >> 24) == 0) continue;
      extentPlain.add(x + 0.5, y + 0.5);
      if ((p & 0xFFFFFF) != 0) extentKeyed.add(x + 0.5, y + 0.5);
    }
  padValid = true;
}

void Image::Extent::add(double u, double v) {
  if (empty) {
    empty = false;
    uLo = uHi = u;
    vLo = vHi = v;
    sLo = sHi = u + v;
    tLo = tHi = u - v;
    return;
  }
  uLo = std::min(uLo, u);
  uHi = std::max(uHi, u);
  vLo = std::min(vLo, v);
  vHi = std::max(vHi, v);
  sLo = std::min(sLo, u + v);
  sHi = std::max(sHi, u + v);
  tLo = std::min(tLo, u - v);
  tHi = std::max(tHi, u - v);
}

namespace {

// The decoders make a picture of a cut-off JPEG (filling the rest grey) and
// of a PNG that lacks its end chunk; a file that lost its end is refused here.
bool endsWhole(const uint8_t* b, int size) {
  // tag, followed by at least `after` bytes, within the last `within` bytes
  auto tailHas = [&](const char* tag, int len, int after, int within) {
    for (int i = std::max(0, size - within); i + len + after <= size; ++i)
      if (std::memcmp(b + i, tag, len) == 0) return true;
    return false;
  };
  if (size >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return tailHas("\xFF\xD9", 2, 0, 64);
  if (size >= 8 && std::memcmp(b, "\x89PNG", 4) == 0) return tailHas("IEND", 4, 4, 12 + 64);  // and its CRC
  return true;
}

// Decodes BMP, PNG or JPEG bytes into 0xAARRGGBB pixels.
bool decode(const void* data, int size, int& w, int& h, std::vector<uint32_t>& px) {
  if (!data || size <= 0) return false;
  if (!endsWhole(static_cast<const uint8_t*>(data), size)) return false;
  static bool imgInit = false;
  if (!imgInit) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    imgInit = true;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data, size);
  if (!rw) return false;
  SDL_Surface* surf = IMG_Load_RW(rw, 1);
  if (!surf) return false;
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surf);
  if (!conv) return false;
  bool ok = conv->w > 0 && conv->h > 0 && conv->w <= 16384 && conv->h <= 16384;
  if (ok) {
    w = conv->w;
    h = conv->h;
    px.resize(static_cast<size_t>(w) * h);
    SDL_LockSurface(conv);
    for (int y = 0; y < h; ++y) {
      std::memcpy(&px[static_cast<size_t>(y) * w],
                  static_cast<const uint8_t*>(conv->pixels) + static_cast<size_t>(y) * conv->pitch,
                  static_cast<size_t>(w) * 4);
    }
    SDL_UnlockSurface(conv);
  }
  SDL_FreeSurface(conv);
  return ok;
}

// Replaces the alpha of every pixel by the brightness of the companion's
// pixel at the same place; pixels the companion does not cover stay opaque.
void applyCompanion(int w, int h, std::vector<uint32_t>& px, const void* alpha, int alphaSize) {
  int aw = 0, ah = 0;
  std::vector<uint32_t> apx;
  if (!decode(alpha, alphaSize, aw, ah, apx)) return;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t& p = px[static_cast<size_t>(y) * w + x];
      uint32_t a = 255;
      if (x < aw && y < ah) {
        uint32_t q = apx[static_cast<size_t>(y) * aw + x];
        uint32_t r = (q >> 16) & 0xFF, g = (q >> 8) & 0xFF, b = q & 0xFF;
        a = (r * 77 + g * 151 + b * 28) >> 8;
      }
      p = (p & 0xFFFFFF) | (a << 24);
    }
  }
}

void mirrorRows(int w, int h, std::vector<uint32_t>& px) {
  for (int y = 0; y < h; ++y) std::reverse(px.begin() + static_cast<size_t>(y) * w,
                                           px.begin() + static_cast<size_t>(y + 1) * w);
}

bool loadPixels(const void* data, int size, const void* alpha, int alphaSize, int mirror,
                int& w, int& h, std::vector<uint32_t>& px) {
  if (!decode(data, size, w, h, px)) return false;
  if (alpha && alphaSize > 0) applyCompanion(w, h, px, alpha, alphaSize);
  if (mirror) mirrorRows(w, h, px);
  return true;
}

int addImage(int w, int h, std::vector<uint32_t> px) {
  auto img = std::make_unique<Image>();
  img->w = w;
  img->h = h;
  img->px = std::move(px);
  return Images().add(std::move(img));
}

}  // namespace
}  // namespace plat

using namespace plat;

GraphHandle LoadGraphFromMemory(const void* data, int size, const void* alpha, int alphaSize,
                                int, int mirror) {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  if (!loadPixels(data, size, alpha, alphaSize, mirror, w, h, px)) return -1;
  return addImage(w, h, std::move(px));
}

int LoadDividedGraphsFromMemory(const void* data, int size, int count, int xCount, int yCount,
                                int cellW, int cellH, int* handles, int, int mirror,
                                const void* alpha, int alphaSize) {
  if (!handles || count <= 0) return -1;
  for (int i = 0; i < count; ++i) handles[i] = -1;
  if (xCount <= 0 || yCount <= 0 || cellW <= 0 || cellH <= 0) return -1;
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  if (!loadPixels(data, size, alpha, alphaSize, 0, w, h, px)) return -1;
  for (int i = 0; i < count; ++i) {
    int cx = i % xCount, cy = i / xCount;
    if (cy >= yCount) break;
    int64_t x0 = static_cast<int64_t>(cx) * cellW, y0 = static_cast<int64_t>(cy) * cellH;
    if (x0 + cellW > w || y0 + cellH > h) continue;
    std::vector<uint32_t> cell(static_cast<size_t>(cellW) * cellH);
    for (int y = 0; y < cellH; ++y)
      std::memcpy(&cell[static_cast<size_t>(y) * cellW],
                  &px[static_cast<size_t>(y0 + y) * w + x0], static_cast<size_t>(cellW) * 4);
    if (mirror) mirrorRows(cellW, cellH, cell);
    handles[i] = addImage(cellW, cellH, std::move(cell));
  }
  return 0;
}

GraphHandle LoadGraphFile(const char* path) {
  std::string host = HostPath(path);
  if (host.empty()) return -1;
  SDL_RWops* rw = SDL_RWFromFile(host.c_str(), "rb");
  if (!rw) return -1;
  Sint64 size = SDL_RWsize(rw);
  std::vector<uint8_t> bytes;
  if (size > 0 && size < (1 << 28)) {
    bytes.resize(static_cast<size_t>(size));
    if (SDL_RWread(rw, bytes.data(), 1, bytes.size()) != bytes.size()) bytes.clear();
  }
  SDL_RWclose(rw);
  if (bytes.empty()) return -1;
  return LoadGraphFromMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, 0, 1, 0);
}

GraphHandle CreateBlankGraph(int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return -1;
  return addImage(width, height,
                  std::vector<uint32_t>(static_cast<size_t>(width) * height, 0xFF000000u));
}

int CopyScreenToGraph(int x1, int y1, int x2, int y2, GraphHandle target, int) {
  Image* img = GetImage(target);
  if (!img) return -1;
  const uint32_t* back = S().back;
  int sx0 = std::max(x1, 0), sy0 = std::max(y1, 0);
  int sx1 = std::min({x2, kScreenW, x1 + img->w}), sy1 = std::min({y2, kScreenH, y1 + img->h});
  for (int y = sy0; y < sy1; ++y)
    for (int x = sx0; x < sx1; ++x)
      img->px[static_cast<size_t>(y - y1) * img->w + (x - x1)] =
          0xFF000000u | back[y * kScreenW + x];
  img->invalidate();
  return 0;
}

int GetGraphDimensions(GraphHandle h, int* width, int* height) {
  Image* img = GetImage(h);
  if (!img) return -1;
  if (width) *width = img->w;
  if (height) *height = img->h;
  return 0;
}

int ReleaseGraph(GraphHandle h) { return Images().release(h) ? 0 : -1; }

void ReleaseAllGraphs() { Images().clear(); }
