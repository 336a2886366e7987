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

// Radial light with no rim: falls smoothly to exactly 0 at the box's edge, so
// added copies and the transparent colour show no outline.
double glowLevel(double x, double y, int w, int h) {
  double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
  double d = std::sqrt(dx * dx + dy * dy);
  return d >= 1.0 ? 0.0 : (1.0 - d) * (1.0 - d);
}

// A glow of radius 0.22 w round the point (0.64 w, 0.36 h): on a full-screen
// picture it fades to nothing well inside every edge.
double spotLevel(double x, double y, int w, int h) {
  double d = std::hypot(x + 0.5 - 0.64 * w, y + 0.5 - 0.36 * h) / (0.22 * w);
  return d >= 1.0 ? 0.0 : (1.0 - d) * (1.0 - d);
}

// Soft ring at 80% of the box's half sizes.
double ringLevel(double x, double y, int w, int h) {
  double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
  double d = std::sqrt(dx * dx + dy * dy);
  double t = 1.0 - std::abs(d - 0.8) / 0.18;
  return t <= 0.0 ? 0.0 : t;
}

// How much of a tab strip its companion keeps at column x: all of it up to
// 40 pixels before its right end, then falling to nothing, so a strip that
// ends near the screen's edge fades into what lies under it.
double tabFade(int x, int w) { return std::clamp((w - x - 0.5) / 40.0, 0.0, 1.0); }

// How much of the frame's border a point is: 1 on the outer band, fading to 0
// towards the middle.
double frameLevel(double x, double y, int w, int h) {
  const double band = 28.0;
  double edge = std::min({x + 0.5, y + 0.5, w - x - 0.5, h - y - 0.5});
  return edge >= band ? 0.0 : std::min(1.0, (band - edge) / (band * 0.5));
}

// The menu frame is drawn last over the whole screen, and the menus that show
// it never clear the screen: its middle is a dark pane this opaque, so each
// frame covers all but a fifth of the one before (nothing of an older frame
// shows after a few frames) while the light sheets under it still glow
// through. Its border covers whole within a few pixels of the pane: the first
// sheet is drawn opaque, so a border that let it through would be darker over
// the sheet than beside it, with an edge where the sheet ends.
constexpr double kFramePaneCover = 0.8;
// The pane's shade, and the light sheets' floor (see sheetLevel).
constexpr double kFramePaneShade = 0.1, kSheetFloor = kFramePaneShade / 2;

// An empty plate is a shade this bright (of its colour), and its companion
// covers all of it but its edges, fading out over the last 6 pixels.
constexpr double kShadeLevel = 0.05;
double shadeLevel(int x, int y, int w, int h) {
  double edge = std::min({x + 0.5, y + 0.5, w - x - 0.5, h - y - 0.5});
  return std::clamp(edge / 6.0, 0.0, 1.0);
}

// A thin streak along the cell's height: a narrow core tapering to both ends.
// Later cells of the sheet are thinner and dimmer, so the animation fades.
double slashLevel(double x, double y, int w, int h, int index) {
  double across = (x + 0.5 - w / 2.0) / (w / 2.0), along = (y + 0.5 - h / 2.0) / (h / 2.0);
  double width = 0.28 * (1.0 - 0.15 * index);
  double core = std::exp(-0.5 * (across / width) * (across / width));
  double taper = std::max(0.0, 1.0 - along * along);
  return core * taper * (1.0 - 0.17 * index);
}

// A crescent: the part of the box's disc outside a disc shifted to the lower
// right, soft at its edges.
double bladeLevel(double x, double y, int w, int h) {
  double r = std::min(w, h) / 2.0;
  double px = x + 0.5 - w / 2.0, py = y + 0.5 - h / 2.0;
  double outer = std::clamp((r - std::hypot(px, py)) / 2.0, 0.0, 1.0);
  double inner = std::clamp((std::hypot(px - 0.3 * r, py - 0.3 * r) - 0.8 * r) / 3.0, 0.0, 1.0);
  return outer * inner;
}

// A round body of 80% of the box with a barrel from its centre to the right edge.
double turretLevel(double x, double y, int w, int h) {
  double px = x + 0.5 - w / 2.0, py = y + 0.5 - h / 2.0;
  double body = std::clamp((0.4 * std::min(w, h) - std::hypot(px, py)) / 1.5, 0.0, 1.0);
  double barrel = px >= 0 ? std::clamp((3.5 - std::abs(py)) / 1.0, 0.0, 1.0) : 0.0;
  return std::max(body, barrel);
}

// An enemy bullet: the colour over most of the ellipse that fills the box,
// fading out at its rim, and white-hot towards the centre, so that a bullet
// stands out on a background of its own colour. *white is how white the
// point is (0 to 1); the result is its brightness.
double bulletLevel(double x, double y, int w, int h, double* white) {
  double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
  double d = std::sqrt(dx * dx + dy * dy);
  *white = d < 0.5 ? std::pow(1.0 - d / 0.5, 0.6) : 0.0;
  if (d >= 1.0) return 0.0;
  return d < 0.6 ? 1.0 : std::pow((1.0 - d) / 0.4, 1.2);
}

// A small four-pointed spark: two thin rays crossing at the centre.
double glintLevel(double x, double y, int w, int h) {
  double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
  auto ray = [](double across, double along) {
    return std::exp(-0.5 * (across / 0.12) * (across / 0.12)) * std::max(0.0, 1.0 - std::abs(along));
  };
  return std::min(1.0, ray(dx, dy) + ray(dy, dx));
}

// The tension dial. Its needle turns about (81, 81) of the picture from 250
// to 380 degrees (0 pointing up, clockwise); the arc follows that sweep 72
// pixels out, so it ends inside the picture, whose right and bottom edges are
// the screen's. True for a point on the arc or on one of its ticks; *angle is
// the needle angle that points at it.
constexpr double kDialFrom = 250.0, kDialTo = 380.0, kRedZoneFrom = 337.0;
bool onDial(double x, double y, double* angle) {
  const double px = 81.0, py = 81.0, radius = 72.0, half = 3.5;
  double dx = x - px, dy = y - py, r = std::hypot(dx, dy);
  double a = std::atan2(dx, -dy) * 180.0 / 3.14159265358979;
  a += 360.0;  // from 180 to 540: the needle's range lies inside
  *angle = a;
  if (a >= kDialFrom && a <= kDialTo) {
    if (std::abs(r - radius) <= half) return true;
    // Four ticks inside the arc, splitting it in five.
    double step = (kDialTo - kDialFrom) / 5.0, k = std::round((a - kDialFrom) / step);
    double off = (a - (kDialFrom + k * step)) * 3.14159265358979 / 180.0 * r;
    return k > 0 && k < 5 && r > radius - 10.0 && r < radius - half && std::abs(off) < 0.8;
  }
  // Rounded ends.
  for (double end : {kDialFrom, kDialTo}) {
    double e = end * 3.14159265358979 / 180.0;
    if (std::hypot(x - (px + radius * std::sin(e)), y - (py - radius * std::cos(e))) <= half)
      return true;
  }
  return false;
}

bool insideHex(double x, double y, int w, int h) {
  double cx = w / 2.0, cy = h / 2.0;
  double dx = std::abs(x + 0.5 - cx) / cx, dy = std::abs(y + 0.5 - cy) / cy;
  return dy <= 1.0 && dx <= 1.0 && dy <= 1.5 - dx;  // pointy top and bottom
}

// An arrow: a triangle with a notch at the back. `along` runs from the tip (0)
// to the back (1), `across` from one side to the other (0 to 1).
bool insideArrow(double across, double along) {
  double half = 0.5 * along;
  bool body = std::abs(across - 0.5) <= half;
  bool notch = along > 0.75 && std::abs(across - 0.5) < (along - 0.75) * 1.2;
  return body && !notch;
}

// The arrow of the ship looks (tip up, right or down) at a point of the cell.
bool insideShipLook(Look look, double x, double y, int w, int h) {
  double u = x / w, v = y / h;
  if (look == Look::Arrow) return insideArrow(v, 1.0 - u);
  if (look == Look::Missile) return insideArrow(u, 1.0 - v);
  return insideArrow(u, v);
}

// Share of a pixel that the arrow covers, from 4 x 4 samples: soft edges.
double arrowCover(Look look, int x, int y, int w, int h) {
  int in = 0;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) in += insideShipLook(look, x + (i + 0.5) / 4, y + (j + 0.5) / 4, w, h);
  return in / 16.0;
}

// The light bands of the menu sheet, drawn under the menu frame's pane. Its
// first copy is drawn opaque and its second added while they drift, so
// between the bands it keeps a floor of half the pane's shade (the two
// pictures share a colour): the column it wipes and the screen beside it then
// differ by about a level, not by a visible edge.
double sheetLevel(double x, double y, int w, int h) {
  struct Band {
    double at, slope, width, phase, wave;
  };
  static const Band kBands[] = {
      {0.14, 0.10, 1.6, 0.0, 0.021}, {0.37, -0.06, 1.2, 1.7, 0.013},
      {0.58, 0.14, 1.8, 3.1, 0.017}, {0.83, -0.11, 1.4, 4.4, 0.025},
  };
  double level = 0.0;
  for (const Band& b : kBands) {
    double centre = b.at * w + b.slope * (y - h / 2.0);
    double d = (x + 0.5 - centre) / b.width;
    level += std::exp(-0.5 * d * d) * (0.55 + 0.45 * std::sin(y * b.wave * 6.2831853 + b.phase));
  }
  // The bands fade out towards the sheet's left and right ends.
  double edge = std::min(x + 0.5, w - x - 0.5) / (0.08 * w);
  return std::min(1.0, kSheetFloor + level * std::min(1.0, edge));
}

// The looks whose picture is a level per pixel: that level (0 to 1); -1 for
// the other looks.
double levelOf(Look look, int x, int y, int w, int h, int index) {
  switch (look) {
    case Look::Glow: return glowLevel(x, y, w, h);
    case Look::Spot: return spotLevel(x, y, w, h);
    case Look::Ring: return ringLevel(x, y, w, h);
    case Look::Slash: return slashLevel(x, y, w, h, index);
    case Look::Blade: return bladeLevel(x, y, w, h);
    case Look::Sheet: return sheetLevel(x, y, w, h);
    case Look::Turret: return turretLevel(x, y, w, h);
    case Look::Glint: return glintLevel(x, y, w, h);
    default: return -1.0;
  }
}

// How much more opaque than bright the companion of a level look is: faint
// looks still cover what they show.
double alphaGain(Look look) {
  switch (look) {
    case Look::Glow:
    case Look::Slash: return 2.0;
    case Look::Sheet: return 4.0;
    default: return 1.0;
  }
}

bool textual(Look look) {
  return look == Look::Text || look == Look::Plate || look == Look::Digits ||
         look == Look::Label || look == Look::Tab || look == Look::Caption;
}

// Largest text size at which the text fits the box (at least 1, at most maxScale).
int fitScale(const std::string& t, int w, int h, int maxScale) {
  int fit = std::min(w / std::max(textWidth(t), 1), h / kFontHeight);
  return std::clamp(fit, 1, maxScale);
}

// Cells whose picture is lettering: text, labels, plates, tabs, captions,
// digits and whole screens with a heading. The lettering of text, labels,
// plates and tabs is moved as the cell's text asks (a plate's frame stays).
// top is the row of the cell where the text starts, -1 to centre it.
void drawLetteredCell(Image& img, const ManifestImage& m, int cx, int cy, Rgb base, Rgb c,
                      const CellText& cell, int textScale, int top) {
  const int w = m.cellW, h = m.cellH;
  const std::string& text = cell.text;
  // The box the text is centred in: the cell less a margin, or one line high
  // from the given row.
  auto rows = [&](int margin, int* y, int* height) {
    *y = top >= 0 ? cy + top : cy + margin;
    *height = top >= 0 ? kFontHeight * textScale : h - 2 * margin;
  };
  int ty = 0, th = 0;
  switch (m.look) {
    case Look::Text:
      rows(1, &ty, &th);
      img.textInBox(cx + 1, ty, w - 2, th, text, c, textScale, Align::Centre, cell.dx, cell.dy);
      break;
    case Look::Label:
      rows(1, &ty, &th);
      img.textInBox(cx + 2, ty, w - 4, th, text, c, textScale, Align::Left, cell.dx, cell.dy);
      break;
    case Look::Tab: {
      // A strip whose right end carries a value written over it: a dark
      // plate under a bright top line, with an accent at its left end; the
      // companion fades it out towards its right end (see tabFade).
      img.fillRect(cx, cy, w, h, scaled(base, 0.25));
      img.fillRect(cx, cy, w, 1, c);
      img.fillRect(cx, cy, 2, h, c);
      rows(2, &ty, &th);
      img.textInBox(cx + 5, ty, w - 10, th, text, {255, 255, 255}, textScale, Align::Left,
                    cell.dx, cell.dy);
      break;
    }
    case Look::Plate: {
      if (text.empty()) {
        // A plate for other lettering, which may run past it on any side:
        // a dark shade with no lines, faded out at its edges by its
        // companion (see shadeLevel), that keeps what is written on it clear
        // of what lies under it.
        img.fillRect(cx, cy, w, h, scaled(base, kShadeLevel));
        break;
      }
      img.fillRect(cx, cy, w, h, scaled(base, 0.25));
      img.frameRect(cx, cy, w, h, c);
      img.textInBox(cx + 2, cy + 2, w - 4, h - 4, text, {255, 255, 255}, textScale,
                    Align::Centre, cell.dx, cell.dy);
      break;
    }
    case Look::Caption: {
      // The text over a line at the bottom; the top of the cell stays clear
      // for what is drawn over it.
      int th = kFontHeight * textScale;
      img.textInBox(cx + 2, cy + h - th - 5, w - 4, th, text, c, textScale, Align::Right);
      for (int x = 0; x < w; ++x) img.fillRect(cx + x, cy + h - 2, 1, 2, scaled(c, double(x) / w));
      break;
    }
    case Look::Digits: {
      // Glyphs as tall as the cell and two thirds as wide, so that digits
      // drawn a little less than a cell apart keep a gap between them. They
      // sit at the cell's left: a number ends a third of a cell short of the
      // point its last digit is drawn from, clear of a screen edge there.
      double gw = 0.66 * w, gh = h - 2.0;
      if (text == "+" || text == "-") {
        // Signs stand in the 5 pixels before the next cell's digit, at
        // the font's own size and level with the digits' middle.
        img.stretchedText(cx, cy + 1.0 + (gh - kFontHeight) / 2, text, c, 5.0, kFontHeight, 0.0);
        break;
      }
      img.stretchedText(cx, cy + 1.0, text, c, gw, gh, 0.0);
      break;
    }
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
    default:
      break;
  }
}

// Cells whose picture is a shape: glows, spots, rings, blades, ships, frames ...
void drawShapeCell(Image& img, const ManifestImage& m, int cx, int cy, int index, Rgb c,
                   const std::string& text) {
  const int w = m.cellW, h = m.cellH;
  // Pictures whose brightness is a level per pixel.
  auto byLevel = [&](auto level) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double l = level(x, y);
        if (l > 0) img.set(cx + x, cy + y, scaled(c, l));
      }
  };
  switch (m.look) {
    case Look::Blob:
      byLevel([&](int x, int y) {
        double l = blobLevel(x, y, w, h);
        return l > 0 ? 0.15 + 0.85 * l : 0.0;
      });
      if (!text.empty()) {
        // The name lies on a dark band across the body, so the white letters
        // read on a bright colour as well.
        int scale = fitScale(text, w, h / 3, 2);
        int top = cy + h / 3 + (h / 3 - kFontHeight * scale) / 2;
        for (int y = top - 3; y < top + kFontHeight * scale + 3; ++y)
          for (int x = cx; x < cx + w; ++x) img.set(x, y, scaled(img.get(x, y), 0.3));
        img.textInBox(cx, cy + h / 3, w, h / 3, text, {255, 255, 255}, 2);
      }
      break;
    case Look::Bullet:
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          double white = 0.0, l = bulletLevel(x, y, w, h, &white);
          if (l <= 0) continue;
          auto hot = [white](uint8_t v) { return uint8_t(std::lround(v + (255 - v) * white)); };
          img.set(cx + x, cy + y, scaled({hot(c.r), hot(c.g), hot(c.b)}, l));
        }
      break;
    case Look::Spot:
      // One colour over the disc: the companion, which follows the light,
      // fades it, so drawn blended it tints what lies under it.
      byLevel([&](int x, int y) { return spotLevel(x, y, w, h) > 0 ? 1.0 : 0.0; });
      break;
    case Look::Glow:
    case Look::Ring:
    case Look::Slash:
    case Look::Blade:
    case Look::Sheet:
    case Look::Glint:
      byLevel([&](int x, int y) { return levelOf(m.look, x, y, w, h, index); });
      break;
    case Look::Turret:
      // Lit from the upper left, with a bright muzzle.
      byLevel([&](int x, int y) {
        double l = turretLevel(x, y, w, h);
        double light = 0.55 + 0.45 * (1.0 - std::hypot(x - w * 0.35, y - h * 0.35) / w);
        return l * (x >= w - 5 ? 1.0 : light);
      });
      break;
    case Look::Bar:
    case Look::Shelf: {
      // A shelf's top rows stay clear (black) for the lettering drawn there.
      const int top = m.look == Look::Shelf ? h * 2 / 5 : 0;
      for (int x = 0; x < w; ++x) {
        Rgb col = scaled(c, 0.3 + 0.7 * (1.0 - double(x) / w));
        img.fillRect(cx + x, cy + top + 1, 1, h - top - 2, col);
      }
      img.fillRect(cx, cy + top, w, 1, c);
      break;
    }
    case Look::Strip:
      // The same in every column, so tiles side by side show no seams.
      img.fillRect(cx, cy, w, 1, scaled(c, 0.9));
      for (int y = 1; y < h; ++y) img.fillRect(cx, cy + y, w, 1, scaled(c, 0.45 - 0.3 * y / h));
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
    case Look::Ship:
    case Look::Arrow:
    case Look::Missile: {
      Rgb body = m.look == Look::Ship && index == 1 ? Rgb{255, 255, 255} : c;  // cell 1: the hit flash
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          double cover = arrowCover(m.look, x, y, w, h);
          // Lit towards the back of the arrow.
          double t = m.look == Look::Arrow ? 1.0 - double(x) / w
                     : m.look == Look::Missile ? 1.0 - double(y) / h : double(y) / h;
          if (cover > 0) img.set(cx + x, cy + y, scaled(body, cover * (0.5 + 0.5 * t)));
        }
      break;
    }
    case Look::Meter: {
      // The dial round the needle's pivot: an arc over the needle's sweep
      // with rounded ends and ticks inside it, red over the top stretch.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          int lit = 0, red = 0;
          for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
              double a = 0.0;
              if (!onDial(x + (i + 0.5) / 4, y + (j + 0.5) / 4, &a)) continue;
              ++lit;
              red += a > kRedZoneFrom;
            }
          if (lit == 0) continue;
          Rgb zone = red * 2 > lit ? Rgb{255, 60, 60} : c;
          img.set(cx + x, cy + y, scaled(zone, lit / 16.0));
        }
      // The label sits low on the right, under the score that the play
      // display writes left of x 624 and clear of the needle's sweep.
      img.textInBox(cx, cy + h - kFontHeight - 3, w - 8, kFontHeight, text, c, 1, Align::Right);
      break;
    }
    case Look::Frame:
      // A dark pane in the middle, the border lighter towards the edges.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          img.set(cx + x, cy + y, scaled(c, kFramePaneShade + 0.7 * frameLevel(x, y, w, h)));
      img.frameRect(cx + 6, cy + 6, w - 12, h - 12, c);
      break;
    case Look::Needle:
      // The hub is the needle's colour: the play display writes the score
      // over it in white.
      img.fillRect(cx + w / 2 - 1, cy + 8, 3, h / 2 - 8, c);
      img.fillRect(cx + w / 2 - 3, cy + h / 2 - 3, 7, 7, c);
      break;
    default:
      break;
  }
}

void drawCell(Image& img, const ManifestImage& m, int cx, int cy, int index,
              const CellText& cell, int textScale) {
  Rgb base = rgbOf(m.colour);
  // Cells of one sheet differ a little, so a wrong cell index shows.
  // (Text stays at full brightness, so it reads well; the slash's cells fade
  // by a rule of their own.)
  double shade = textual(m.look) || m.look == Look::Slash ? 1.0 : 1.0 - 0.12 * (index % 4);
  Rgb c = scaled(base, shade);
  if (textual(m.look) || m.look == Look::Screen) {
    int top = m.textTops ? m.textTops[index] : -1;
    drawLetteredCell(img, m, cx, cy, base, c, cell, textScale, top);
  } else {
    drawShapeCell(img, m, cx, cy, index, c, cell.text);
  }
}

// The largest text size at which the text of every cell fits: one size for
// the whole sheet.
int sheetTextScale(const ManifestImage& m, const std::vector<CellText>& cells) {
  int maxScale = m.look == Look::Label || m.look == Look::Caption ? 2 : 4;
  int scale = maxScale;
  for (const CellText& cell : cells)
    if (!cell.text.empty())
      scale = std::min(scale, fitScale(cell.text, m.cellW - 4, m.cellH - 4, maxScale));
  return scale;
}

// Opacity of a companion pixel that the picture leaves black but that lies
// within one or two pixels of a lit one: a thin dark outline that keeps text
// readable on any background and is never more than half opaque.
constexpr uint8_t kOutlineNear = 110, kOutlineFar = 40;

}  // namespace

Image renderImage(const ManifestImage& m) {
  Image img(m.across * m.cellW, m.down * m.cellH);
  std::vector<CellText> cells = cellTexts(m);
  if (m.look == Look::Screen) cells.assign(cells.size(), CellText{m.text ? m.text : ""});
  int textScale = sheetTextScale(m, cells);
  for (int i = 0; i < m.across * m.down; ++i)
    drawCell(img, m, (i % m.across) * m.cellW, (i / m.across) * m.cellH, i, cells[size_t(i)],
             textScale);
  return img;
}

Image renderAlpha(const ManifestImage& m) {
  Image img(m.across * m.cellW, m.down * m.cellH);
  auto put = [&img](int x, int y, double l) {
    uint8_t v = uint8_t(std::lround(255 * std::clamp(l, 0.0, 1.0)));
    img.set(x, y, {v, v, v});
  };
  if (m.look == Look::Tab) {
    // The plate fades; its white text stays whole.
    Image pic = renderImage(m);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        Rgb p = pic.get(x, y);
        bool text = p.r == 255 && p.g == 255 && p.b == 255;
        put(x, y, text ? 1.0 : tabFade(x % m.cellW, m.cellW));
      }
    return img;
  }
  if (textual(m.look) || m.look == Look::Bar || m.look == Look::Shelf || m.look == Look::Strip ||
      m.look == Look::Screen || m.look == Look::Hex || m.look == Look::Meter ||
      m.look == Look::Needle) {
    // Opaque wherever the picture is lit, with a soft outline round it.
    Image pic = renderImage(m);
    auto lit = [&pic](int x, int y) {
      if (x < 0 || y < 0 || x >= pic.width() || y >= pic.height()) return false;
      Rgb p = pic.get(x, y);
      return p.r != 0 || p.g != 0 || p.b != 0;
    };
    std::vector<CellText> cells = cellTexts(m);
    // Only the pixel's own cell counts: a glyph's outline must not reach
    // into the next cell, which is drawn somewhere else.
    auto near = [&lit, &m](int x, int y, int r) {
      int cx = x / m.cellW * m.cellW, cy = y / m.cellH * m.cellH;
      for (int j = std::max(y - r, cy); j <= std::min(y + r, cy + m.cellH - 1); ++j)
        for (int i = std::max(x - r, cx); i <= std::min(x + r, cx + m.cellW - 1); ++i)
          if (lit(i, j)) return true;
      return false;
    };
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const CellText& cell = cells[size_t(y / m.cellH * m.across + x / m.cellW)];
        if (m.look == Look::Plate && cell.text.empty()) {
          put(x, y, shadeLevel(x % m.cellW, y % m.cellH, m.cellW, m.cellH));
          continue;
        }
        uint8_t v = lit(x, y) ? 255 : near(x, y, 1) ? kOutlineNear : near(x, y, 2) ? kOutlineFar : 0;
        img.set(x, y, {v, v, v});
      }
    return img;
  }
  for (int i = 0; i < m.across * m.down; ++i) {
    int cx = (i % m.across) * m.cellW, cy = (i / m.across) * m.cellH;
    for (int y = 0; y < m.cellH; ++y)
      for (int x = 0; x < m.cellW; ++x) {
        const int w = m.cellW, h = m.cellH;
        double l = levelOf(m.look, x, y, w, h, i);
        if (m.look == Look::Ship || m.look == Look::Arrow || m.look == Look::Missile)
          l = arrowCover(m.look, x, y, w, h);
        else if (m.look == Look::Frame)
          l = std::min(1.0, kFramePaneCover + frameLevel(x, y, w, h));
        else if (l < 0)
          l = 2.0 * blobLevel(x, y, w, h);  // blobs, and any other look with a companion
        else
          l *= alphaGain(m.look);
        put(cx + x, cy + y, l);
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
