#include "data_set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "audio.h"
#include "shell/archive.h"
#include "shell/save_file.h"

const char* const kDataSetStamp = ".qav2-data-stamp";

namespace {

namespace fs = std::filesystem;

Rgb rgbOf(uint32_t c) { return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)}; }
Rgb scaled(Rgb c, double f) {
  auto s = [f](uint8_t v) { return uint8_t(std::clamp(std::lround(v * f), 0L, 255L)); };
  return {s(c.r), s(c.g), s(c.b)};
}

// Soft ellipse filling the box: 1 at the centre, 0 at the edge.
double blobLevel(double x, double y, int w, int h) {
  double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
  double d = std::sqrt(dx * dx + dy * dy);
  return d >= 1.0 ? 0.0 : std::pow(1.0 - d, 0.8);
}

// Soft ring at 80% of the box's half sizes.
double ringLevel(double x, double y, int w, int h) {
  double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
  double d = std::sqrt(dx * dx + dy * dy);
  double t = 1.0 - std::abs(d - 0.8) / 0.18;
  return t <= 0.0 ? 0.0 : t;
}

// How much of the frame's border a point is: 1 on the outer band, fading to 0
// towards the open middle.
double frameLevel(double x, double y, int w, int h) {
  const double band = 28.0;
  double edge = std::min({x + 0.5, y + 0.5, w - x - 0.5, h - y - 0.5});
  return edge >= band ? 0.0 : std::min(1.0, (band - edge) / (band * 0.5));
}

bool insideHex(double x, double y, int w, int h) {
  double cx = w / 2.0, cy = h / 2.0;
  double dx = std::abs(x + 0.5 - cx) / cx, dy = std::abs(y + 0.5 - cy) / cy;
  return dy <= 1.0 && dx <= 1.0 && dy <= 1.5 - dx;  // pointy top and bottom
}

bool insideShip(double x, double y, int w, int h) {
  // An arrow pointing up: a triangle with a notch at the back.
  double u = (x + 0.5) / w, v = (y + 0.5) / h;
  double half = 0.5 * v;
  bool body = std::abs(u - 0.5) <= half;
  bool notch = v > 0.75 && std::abs(u - 0.5) < (v - 0.75) * 1.2;
  return body && !notch;
}

void drawCell(Image& img, const ManifestImage& m, int cx, int cy, int index,
              const std::string& text, int textScale) {
  const int w = m.cellW, h = m.cellH;
  Rgb base = rgbOf(m.colour);
  // Cells of one sheet differ a little, so a wrong cell index shows.
  // (Text stays at full brightness, so it reads well.)
  bool textual = m.look == Look::Text || m.look == Look::Plate || m.look == Look::Digits;
  double shade = textual ? 1.0 : 1.0 - 0.12 * (index % 4);
  Rgb c = scaled(base, shade);
  switch (m.look) {
    case Look::Text:
      img.textInBox(cx + 1, cy + 1, w - 2, h - 2, text, c, textScale);
      break;
    case Look::Plate: {
      img.fillRect(cx, cy, w, h, scaled(base, 0.25));
      img.frameRect(cx, cy, w, h, c);
      img.textInBox(cx + 2, cy + 2, w - 4, h - 4, text, {255, 255, 255}, textScale);
      break;
    }
    case Look::Blob:
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          double l = blobLevel(x, y, w, h);
          if (l > 0) img.set(cx + x, cy + y, scaled(c, 0.15 + 0.85 * l));
        }
      if (!text.empty()) img.textInBox(cx, cy + h / 3, w, h / 3, text, {255, 255, 255}, 2);
      break;
    case Look::Ring:
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          double l = ringLevel(x, y, w, h);
          if (l > 0) img.set(cx + x, cy + y, scaled(c, l));
        }
      break;
    case Look::Digits:
      img.textInBox(cx, cy, w, h, text, c, textScale);
      break;
    case Look::Screen: {
      for (int y = 0; y < h; ++y) img.fillRect(cx, cy + y, w, 1, scaled(base, 0.05 + 0.2 * y / h));
      img.frameRect(cx + 4, cy + 4, w - 8, h - 8, scaled(base, 0.6));
      // Heading and an optional second line, from the '|' parts of the text.
      std::string first = text, second;
      if (size_t bar = text.find('|'); bar != std::string::npos) {
        first = text.substr(0, bar);
        second = text.substr(bar + 1);
      }
      if (!first.empty()) img.textInBox(cx, cy + h / 4, w, h / 3, first, c, 8);
      if (!second.empty()) img.textInBox(cx, cy + h * 2 / 3, w, h / 6, second, {255, 255, 255}, 2);
      break;
    }
    case Look::Bar:
      for (int x = 0; x < w; ++x) {
        Rgb col = scaled(c, 0.3 + 0.7 * (1.0 - double(x) / w));
        img.fillRect(cx + x, cy + 1, 1, h - 2, col);
      }
      img.fillRect(cx, cy, w, 1, c);
      break;
    case Look::Hex:
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          bool in = insideHex(x, y, w, h);
          bool edge = in && (!insideHex(x - 2, y, w, h) || !insideHex(x + 2, y, w, h) ||
                             !insideHex(x, y - 2, w, h) || !insideHex(x, y + 2, w, h));
          if (edge) img.set(cx + x, cy + y, c);
          else if (in) img.set(cx + x, cy + y, scaled(c, 0.3));
        }
      break;
    case Look::Ship: {
      Rgb body = index == 1 ? Rgb{255, 255, 255} : c;  // cell 1: the hit flash
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (insideShip(x, y, w, h)) img.set(cx + x, cy + y, scaled(body, 0.5 + 0.5 * y / h));
      break;
    }
    case Look::Meter: {
      // A quarter dial around (81, 81): red zone to the right.
      double px = 81, py = 81;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          double r = std::hypot(x - px, y - py);
          if (r > 70 && r < 78 && y < py && x < px + 40) {
            double a = std::atan2(y - py, x - px) * 180.0 / 3.14159265358979;
            img.set(cx + x, cy + y, a > -70 ? Rgb{255, 60, 60} : c);
          }
        }
      img.textInBox(cx + 10, cy + 90, 100, 16, text, c, 2);
      break;
    }
    case Look::Frame:
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          double l = frameLevel(x, y, w, h);
          if (l > 0) img.set(cx + x, cy + y, scaled(c, 0.2 + 0.6 * l));
        }
      img.frameRect(cx + 6, cy + 6, w - 12, h - 12, c);
      break;
    case Look::Needle:
      img.fillRect(cx + w / 2 - 1, cy + 8, 3, h / 2 - 8, c);
      img.fillRect(cx + w / 2 - 3, cy + h / 2 - 3, 7, 7, {255, 255, 255});
      break;
  }
}

}  // namespace

Image renderImage(const ManifestImage& m) {
  Image img(m.across * m.cellW, m.down * m.cellH);
  std::vector<std::string> texts = cellTexts(m);
  if (m.look == Look::Screen) texts.assign(texts.size(), m.text ? m.text : "");
  // One text size for the whole sheet: the largest at which every cell fits.
  int textScale = 4;
  for (const std::string& t : texts) {
    if (t.empty()) continue;
    int fit = std::min((m.cellW - 4) / std::max(textWidth(t), 1), (m.cellH - 4) / kFontHeight);
    textScale = std::min(textScale, std::max(fit, 1));
  }
  for (int i = 0; i < m.across * m.down; ++i)
    drawCell(img, m, (i % m.across) * m.cellW, (i / m.across) * m.cellH, i, texts[size_t(i)],
             textScale);
  return img;
}

Image renderAlpha(const ManifestImage& m) {
  Image img(m.across * m.cellW, m.down * m.cellH);
  for (int i = 0; i < m.across * m.down; ++i) {
    int cx = (i % m.across) * m.cellW, cy = (i / m.across) * m.cellH;
    for (int y = 0; y < m.cellH; ++y)
      for (int x = 0; x < m.cellW; ++x) {
        double l;
        switch (m.look) {
          case Look::Ring: l = ringLevel(x, y, m.cellW, m.cellH); break;
          case Look::Ship: l = insideShip(x, y, m.cellW, m.cellH) ? 1.0 : 0.0; break;
          case Look::Frame: l = frameLevel(x, y, m.cellW, m.cellH); break;
          default: l = std::min(1.0, 2.0 * blobLevel(x, y, m.cellW, m.cellH)); break;
        }
        uint8_t v = uint8_t(std::lround(255 * l));
        img.set(cx + x, cy + y, {v, v, v});
      }
  }
  return img;
}

std::vector<PackFileEntry> buildPackEntries() {
  std::vector<PackFileEntry> entries;
  for (const ManifestImage& m : imageManifest()) {
    entries.push_back({m.name, renderImage(m).toBmp()});
    if (m.alpha) {
      char companion[20];
      packCompanionName(m.name, companion);
      if (companion[0]) entries.push_back({companion, renderAlpha(m).toBmp()});
    }
  }
  return entries;
}

std::vector<uint8_t> firstSaveFile() {
  uint32_t words[SaveWord::Count] = {};
  words[SaveWord::DifficultySetting] = 2;
  words[SaveWord::BgmVolume] = 10000;
  words[SaveWord::SeVolume] = 10000;
  std::vector<uint8_t> bytes(kSaveFileBytes);
  encodeSaveWords(words, bytes.data());
  return bytes;
}

namespace {

Image makeQrPicture() {
  // A code-like pattern: three finder squares and a fixed scatter of modules.
  const int modules = 25, px = 5, quiet = 4;
  const int size = (modules + 2 * quiet) * px;
  Image img(size, size, {255, 255, 255});
  uint32_t seed = 0x2D2D2D2Du;
  for (int y = 0; y < modules; ++y)
    for (int x = 0; x < modules; ++x) {
      seed = seed * 1664525u + 1013904223u;
      if (seed >> 31) img.fillRect((quiet + x) * px, (quiet + y) * px, px, px, {0, 0, 0});
    }
  auto finder = [&](int mx, int my) {
    int x0 = (quiet + mx) * px, y0 = (quiet + my) * px;
    img.fillRect(x0 - px, y0 - px, 9 * px, 9 * px, {255, 255, 255});
    img.fillRect(x0, y0, 7 * px, 7 * px, {0, 0, 0});
    img.fillRect(x0 + px, y0 + px, 5 * px, 5 * px, {255, 255, 255});
    img.fillRect(x0 + 2 * px, y0 + 2 * px, 3 * px, 3 * px, {0, 0, 0});
  };
  finder(0, 0);
  finder(modules - 7, 0);
  finder(0, modules - 7);
  return img;
}

}  // namespace

bool makeDataSet(const std::string& dir, bool force, bool* skipped, std::string* error) {
  *skipped = false;
  std::error_code ec;
  fs::create_directories(fs::path(dir) / "music", ec);
  fs::create_directories(fs::path(dir) / "sound", ec);
  if (ec) {
    *error = "cannot create folders in " + dir + ": " + ec.message();
    return false;
  }
  auto at = [&dir](const std::string& name) { return (fs::path(dir) / name).string(); };
  std::string stamp = std::to_string(manifestFingerprint()) + "\n";

  std::vector<std::string> made = {"pack.dat", "QR.bmp", "music/music.txt", "sound/sound.txt"};
  for (const char* m : kMusicManifest) made.push_back(std::string("music/") + m + ".ogg");
  for (const char* s : kSoundManifest) made.push_back(std::string("sound/") + s + ".wav");

  if (!force) {
    std::vector<uint8_t> old;
    bool upToDate = readWholeFile(at(kDataSetStamp), &old) &&
                    std::string(old.begin(), old.end()) == stamp &&
                    fs::exists(at("save.dat")) && fs::exists(at("key.conf"));
    for (const std::string& f : made) upToDate = upToDate && fs::exists(at(f));
    if (upToDate) {
      *skipped = true;
      return true;
    }
  }

  auto fail = [error](const std::string& what) {
    *error = "cannot write " + what;
    return false;
  };
  if (!writeWholeFile(at("pack.dat"), buildPack(buildPackEntries()))) return fail("pack.dat");
  if (!fs::exists(at("save.dat")) && !writeWholeFile(at("save.dat"), firstSaveFile()))
    return fail("save.dat");
  // Pad 1 then pad 2: C, X, Z, V on buttons 0 to 3; up, down, right, left on the stick.
  if (!fs::exists(at("key.conf")) &&
      !writeWholeFile(at("key.conf"), std::string("16 32 64 128 8 1 4 2 16 32 64 128 8 1 4 2\n")))
    return fail("key.conf");

  std::string musicList;
  for (int i = 0; i < 10; ++i) {
    std::string rel = std::string("music/") + kMusicManifest[i] + ".ogg";
    std::vector<uint8_t> ogg = encodeOggVorbis(synthMusic(i, 8.0));
    if (ogg.empty() || !writeWholeFile(at(rel), ogg)) return fail(rel);
    musicList += rel + "\n";
  }
  if (!writeWholeFile(at("music/music.txt"), musicList)) return fail("music/music.txt");

  std::string soundList;
  for (int i = 0; i < 9; ++i) {
    std::string rel = std::string("sound/") + kSoundManifest[i] + ".wav";
    if (!writeWholeFile(at(rel), encodeWav(synthEffect(i + 1)))) return fail(rel);
    soundList += rel + "\n";
  }
  if (!writeWholeFile(at("sound/sound.txt"), soundList)) return fail("sound/sound.txt");

  if (!writeWholeFile(at("QR.bmp"), makeQrPicture().toBmp())) return fail("QR.bmp");
  if (!writeWholeFile(at(kDataSetStamp), stamp)) return fail(kDataSetStamp);
  return true;
}
