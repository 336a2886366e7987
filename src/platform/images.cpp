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

// What a picture may claim before any pixel memory is spent on it (the
// budget itself is in platform.h). The game's largest picture (640 x 640)
// fits the budget ten times over; a damaged header asking for more is
// refused without decoding a byte of it, and one within the budget costs a
// fraction of a second at worst.
constexpr int64_t kMaxPictureSide = 16384;
// A progressive JPEG is decoded once per scan; encoders write about ten.
constexpr int kMaxJpegScans = 100;

enum class PictureFormat { None, Bmp, Png, Jpeg };

bool sizeAllowed(int64_t w, int64_t h) {
  return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide &&
         w * h <= kMaxPicturePixels;
}

// ---- how much of a picture file its decoder uses ---------------------------------
// Each walker below is given the first `have` bytes of a file of fileSize
// bytes (have <= fileSize) and answers kRefused when they show it is no
// picture within the budget; a count up to `have` when the picture ends
// there (its decoder reads nothing after it); or a count above `have` when
// more must be read to tell, at least that many bytes.
constexpr uint64_t kRefused = 0;

// The fields of a BMP's headers that decide what it costs.
struct BmpHeader {
  int64_t pixelsAt = 0, infoSize = 0, w = 0, h = 0, bits = 0, compression = 0;
};
constexpr int64_t kBmpRle8 = 1, kBmpRle4 = 2;

// A BMP's size from its info header; false when the header is not all there
// or claims a picture beyond the budget.
bool readBmpHeader(const uint8_t* b, size_t size, BmpHeader* out) {
  if (size < 26) return false;
  BmpHeader hd;
  hd.pixelsAt = le32(b + 10);
  hd.infoSize = le32(b + 14);
  if (hd.infoSize == 12) {  // the old core header: 16-bit sizes
    hd.w = le16(b + 18);
    hd.h = le16(b + 20);
    hd.bits = le16(b + 24);
  } else if (hd.infoSize >= 40 && size >= 34) {
    hd.w = int32_t(le32(b + 18));
    hd.h = int32_t(le32(b + 22));  // negative: rows stored top-down
    hd.bits = le16(b + 28);
    hd.compression = le32(b + 30);
  } else {
    return false;
  }
  if (hd.h < 0) hd.h = -hd.h;
  if (!sizeAllowed(hd.w, hd.h) || hd.bits == 0) return false;
  *out = hd;
  return true;
}

// Where the run-length coded rows of a BMP (RLE8, or RLE4 in nibbles) end:
// just past their end mark. Like plain rows, they must all be there: the
// stream has to reach the last row (by ends of line and moves) before its
// end mark, and never go past the row after it. A stream that ends early,
// runs out of bytes first or goes on past the longest coding the picture can
// have is refused. Runs past a row's end are the decoder's to clip.
uint64_t runLengthEnd(const uint8_t* b, size_t have, uint64_t fileSize, const BmpHeader& hd) {
  // Every step of a coding covers at least a pixel or a row for at most four
  // bytes (a move), so none takes more than this.
  const uint64_t most = 4 * uint64_t(hd.w * hd.h + hd.h) + 2;
  const uint64_t limit = std::min<uint64_t>(fileSize, uint64_t(hd.pixelsAt) + most);
  const size_t end = size_t(std::min<uint64_t>(have, limit));
  const bool nibbles = hd.compression == kBmpRle4;
  uint64_t at = uint64_t(hd.pixelsAt);
  int64_t row = 0;
  while (at + 2 <= end) {
    const uint8_t count = b[at], code = b[at + 1];
    at += 2;
    if (count != 0) continue;  // a run of one index (or two nibbles)
    if (code == 0) {           // end of line
      if (++row > hd.h) return kRefused;
    } else if (code == 1) {  // end of the picture
      return row >= hd.h - 1 ? at : kRefused;
    } else if (code == 2) {  // a move right and up
      if (at + 2 > end) break;
      row += b[at + 1];
      if (row > hd.h) return kRefused;
      at += 2;
    } else {  // `code` pixels as they are, padded to an even number of bytes
      uint64_t bytes = nibbles ? (uint64_t(code) + 1) / 2 : code;
      bytes += bytes & 1;
      if (at + bytes > end) break;
      at += bytes;
    }
  }
  // Out of bytes: more to read, unless the stream has had all it may take.
  return end < limit ? std::max<uint64_t>(at, end) + 2 : kRefused;
}

uint64_t bmpBytes(const uint8_t* b, size_t have, uint64_t fileSize) {
  constexpr uint64_t kHeaderBytes = 34;  // the file header and the info header's sizes
  if (have < kHeaderBytes && have < fileSize) return std::min(kHeaderBytes, fileSize);
  BmpHeader hd;
  if (!readBmpHeader(b, have, &hd)) return kRefused;
  // Before the pixels the decoder reads the info header, colour masks that
  // may follow the shortest one (to byte 70), and a palette of up to
  // 2^bits entries after the header for 8 bits or fewer.
  const uint64_t paletteEnd = 14 + uint64_t(hd.infoSize) + (hd.bits <= 8 ? 4u << hd.bits : 0);
  const uint64_t headersEnd = std::min<uint64_t>(fileSize, std::max<uint64_t>(70, paletteEnd));
  uint64_t pixelsEnd;
  if (hd.compression == kBmpRle8 || hd.compression == kBmpRle4) {
    pixelsEnd = runLengthEnd(b, have, fileSize, hd);
    if (pixelsEnd == kRefused || pixelsEnd > have) return pixelsEnd;
  } else {
    // Plain rows, as the decoder reads every other compression.
    const int64_t rowBytes = (hd.w * hd.bits + 31) / 32 * 4;
    pixelsEnd = uint64_t(hd.pixelsAt + rowBytes * hd.h);
    if (pixelsEnd > fileSize) return kRefused;
  }
  return std::max(pixelsEnd, headersEnd);
}

// A PNG's header chunk, which must come first, with a size within the budget;
// then every chunk, each with a name of four letters and lying within the
// file, up to the end chunk (so a file that lost its end is refused too).
uint64_t pngBytes(const uint8_t* b, size_t have, uint64_t fileSize) {
  constexpr uint64_t kHeaderBytes = 33;  // signature and header chunk
  if (have < kHeaderBytes) return have < fileSize ? std::min(kHeaderBytes, fileSize) : kRefused;
  if (be32(b + 8) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0 ||
      !sizeAllowed(be32(b + 16), be32(b + 20)))
    return kRefused;
  auto letter = [](uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  uint64_t at = 8;
  for (;;) {
    if (at + 12 > fileSize) return kRefused;  // no room left for the end chunk
    if (at + 8 > have) return at + 8;
    const uint64_t length = be32(b + at);
    const uint8_t* type = b + at + 4;
    if (length > fileSize - at - 12) return kRefused;
    if (!letter(type[0]) || !letter(type[1]) || !letter(type[2]) || !letter(type[3]))
      return kRefused;
    if (std::memcmp(type, "IEND", 4) == 0) return at + 12;
    at += 12 + length;
  }
}

// A JPEG's size from its frame header, found by walking the segments; the
// walk must reach the end marker (the decoder pads a cut-off file with grey).
uint64_t jpegBytes(const uint8_t* b, size_t have, uint64_t) {
  size_t at = 2;
  bool frame = false;
  int scans = 0;
  for (;;) {
    if (at >= have) return at + 1;
    if (b[at] != 0xFF) return kRefused;
    while (at < have && b[at] == 0xFF) ++at;  // fill bytes
    if (at >= have) return at + 1;
    const uint8_t marker = b[at++];
    if (marker == 0xD9) return frame && scans > 0 ? at : kRefused;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no segment
    if (have - at < 2) return at + 2;
    const size_t length = be16(b + at);
    if (length < 2) return kRefused;
    if (length > have - at) return at + length;
    // Start of frame: every 0xCn but the Huffman table (C4), the reserved
    // C8 and the arithmetic conditioning (CC).
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (frame || length < 8) return kRefused;
      if (!sizeAllowed(be16(b + at + 5), be16(b + at + 3))) return kRefused;
      frame = true;
    }
    at += length;
    if (marker == 0xDA) {
      if (!frame || ++scans > kMaxJpegScans) return kRefused;
      // Entropy-coded data: a 0xFF in it is followed by a stuffed 0 or a restart.
      while (at + 1 < have &&
             !(b[at] == 0xFF && b[at + 1] != 0 && (b[at + 1] < 0xD0 || b[at + 1] > 0xD7)))
        ++at;
      if (at + 1 >= have) return at + 2;
    }
  }
}

// The three formats the game reads, told by their signatures.
PictureFormat signatureOf(const uint8_t* b, size_t size) {
  if (size >= 2 && b[0] == 'B' && b[1] == 'M') return PictureFormat::Bmp;
  if (size >= 8 && std::memcmp(b, "\x89PNG\r\n\x1A\n", 8) == 0) return PictureFormat::Png;
  if (size >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return PictureFormat::Jpeg;
  return PictureFormat::None;
}

SDL_Surface* decodeSurface(PictureFormat format, const void* data, int size) {
  static bool imgInit = false;
  if (!imgInit) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    imgInit = true;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data, size);
  if (!rw) return nullptr;
  SDL_Surface* surf = nullptr;
  switch (format) {
    case PictureFormat::Bmp: surf = IMG_LoadBMP_RW(rw); break;
    case PictureFormat::Png: surf = IMG_LoadPNG_RW(rw); break;
    case PictureFormat::Jpeg: surf = IMG_LoadJPG_RW(rw); break;
    case PictureFormat::None: break;
  }
  SDL_RWclose(rw);
  return surf;
}

// Decodes BMP, PNG or JPEG bytes into 0xAARRGGBB pixels. Only bytes that
// hold a whole picture within the budget, as its headers claim it, reach the
// decoders.
bool decode(const void* data, int size, int& w, int& h, std::vector<uint32_t>& px) {
  if (!data || size <= 0) return false;
  const uint64_t used = PictureBytesWanted(data, size_t(size), uint64_t(size));
  if (used == kRefused || used > uint64_t(size)) return false;
  const PictureFormat format = signatureOf(static_cast<const uint8_t*>(data), size_t(size));
  SDL_Surface* surf = decodeSurface(format, data, size);
  if (!surf) return false;
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surf);
  if (!conv) return false;
  bool ok = sizeAllowed(conv->w, conv->h);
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

uint64_t PictureBytesWanted(const void* data, size_t have, uint64_t fileSize) {
  if (!data || have == 0 || fileSize == 0 || fileSize > kMaxPictureFileBytes) return kRefused;
  if (have > fileSize) have = size_t(fileSize);
  const uint8_t* b = static_cast<const uint8_t*>(data);
  constexpr uint64_t kSignatureBytes = 8;
  if (have < kSignatureBytes && have < fileSize) return std::min(kSignatureBytes, fileSize);
  uint64_t wanted = kRefused;
  switch (signatureOf(b, have)) {
    case PictureFormat::Bmp: wanted = bmpBytes(b, have, fileSize); break;
    case PictureFormat::Png: wanted = pngBytes(b, have, fileSize); break;
    case PictureFormat::Jpeg: wanted = jpegBytes(b, have, fileSize); break;
    case PictureFormat::None: break;
  }
  // With the whole file at hand, what is still missing is missing for good.
  return wanted > have && have == fileSize ? kRefused : wanted;
}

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
  // A picture within the pixel budget is at most 16 MiB of pixels as an
  // uncompressed BMP; a file of twice that is no picture the game can show.
  constexpr size_t kMaxPictureFileBytes = size_t(32) << 20;
  std::string host = HostPath(path);
  if (host.empty()) return -1;
  FileBytes file = ReadWholeFile(host, kMaxPictureFileBytes);
  if (file.error.empty() && file.bytes.empty()) file.error = "empty";
  GraphHandle h = -1;
  if (file.error.empty()) {
    h = LoadGraphFromMemory(file.bytes.data(), static_cast<int>(file.bytes.size()), nullptr, 0,
                            1, 0);
    if (h == -1) file.error = "cannot be decoded";
  }
  // The game goes on without it; this line says which file and why.
  if (h == -1) std::fprintf(stderr, "picture file \"%s\": %s\n", host.c_str(), file.error.c_str());
  return h;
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
