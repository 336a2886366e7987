// A small RGB canvas for the placeholder pictures, written out as 24-bit BMP.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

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
  // Text centred in the box, scaled as large as fits (at least 1).
  void textInBox(int x, int y, int w, int h, const std::string& s, Rgb c, int maxScale = 4);
  std::vector<uint8_t> toBmp() const;

 private:
  int w_, h_;
  std::vector<Rgb> pixels_;
};

// Width in pixels of s at scale 1 (6 per character, less the last gap).
int textWidth(const std::string& s);
constexpr int kFontHeight = 7;
