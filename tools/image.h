// A small RGB canvas for the placeholder pictures, written out as 24-bit BMP.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// Where text sits across its box.
enum class Align { Left, Centre, Right };

class Image {
 public:
  Image(int width, int height, Rgb fill = {});
  int width() const { return w_; }
  int height() const { return h_; }
  Rgb get(int x, int y) const;
  void set(int x, int y, Rgb c);
  void fillRect(int x, int y, int w, int h, Rgb c);
  void frameRect(int x, int y, int w, int h, Rgb c);
  // A filled disc whose colour fades from `centre` to `edge` at radius r.
  void radial(double cx, double cy, double r, Rgb centre, Rgb edge);
  // Text in the built-in 5 x 7 font, `scale` pixels per font dot.
  void text(int x, int y, const std::string& s, Rgb c, int scale = 1);
  // Text in the box, scaled as large as fits (at least 1), centred
  // vertically and placed across by align, then moved by (dx, dy) as far as
  // it stays inside the box.
  void textInBox(int x, int y, int w, int h, const std::string& s, Rgb c, int maxScale = 4,
                 Align align = Align::Centre, int dx = 0, int dy = 0);
  // Text stretched to glyphs of gw x gh pixels (5 x 7 dots each) with the
  // first glyph's top-left corner at (x, y) and `advance` pixels per glyph.
  void stretchedText(double x, double y, const std::string& s, Rgb c, double gw, double gh,
                     double advance);
  std::vector<uint8_t> toBmp() const;

 private:
  int w_, h_;
  std::vector<Rgb> pixels_;
};

// Width in pixels of s at scale 1 (6 per character, less the last gap).
int textWidth(const std::string& s);
constexpr int kFontHeight = 7;
