// Pixel arithmetic of the compositor, written once for one pixel (uint32_t)
// and for eight at a time (GCC vector types), so that both give the same bytes.
// Two colour channels travel in one 32-bit word as 16-bit halves (0x00RR00BB),
// where every product stays below 65536.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>


#pragma GCC diagnostic ignored "-Wpsabi"

namespace plat::kern {

typedef uint32_t V8 __attribute__((vector_size(32)));
typedef int32_t I8 __attribute__((vector_size(32)));
constexpr int kLanes = 8;

#define QAV2_INLINE [[gnu::always_inline]] inline

template <class T>
QAV2_INLINE T splat(uint32_t v) {
  if constexpr (std::is_same_v<T, uint32_t>) {
    return v;
  } else {
    return T{} + v;
  }
}

typedef uint16_t H16 __attribute__((vector_size(32)));

// x * w on both 16-bit halves of each word (w <= 256 and each half's product
// below 65536): a 16-bit multiply on vectors, the plain product on one word.
template <class T>
QAV2_INLINE T mulPair(T x, T w) {
  if constexpr (std::is_same_v<T, uint32_t>) {
    return x * w;
  } else {
    const T wr = w | (w << 16);
    return reinterpret_cast<T>(reinterpret_cast<H16>(x) * reinterpret_cast<H16>(wr));
  }
}
// a * b for values and product below 65536.
template <class T>
QAV2_INLINE T mulLow(T a, T b) {
  if constexpr (std::is_same_v<T, uint32_t>) {
    return a * b;
  } else {
    return reinterpret_cast<T>(reinterpret_cast<H16>(a) * reinterpret_cast<H16>(b));
  }
}

// x / 255 rounded, exact for x <= 65279.
template <class T>
QAV2_INLINE T div255(T x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}
// The same on the two halves 0x00RR00BB-style of each word.
template <class T>
QAV2_INLINE T div255x2(T x) {
  x += 0x800080;
  return ((x + ((x >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
}

struct BlendParams {
  uint32_t weight, br, bg, bb;
};

// One pixel: s is 0xAARRGGBB (alpha 0 draws nothing), d is the back buffer's
// 0x00RRGGBB. Brightness multiplies the colour, then mode 0 and 1 mix by
// alpha (mode 1 also by the weight) and mode 2 adds colour x alpha x weight,
// saturating at 255. Mode 3 is mode 2 where alpha and weight are both 255
// and brightness is off: the colour itself is added.
template <int Mode, bool Bright, class T>
QAV2_INLINE T blend(T d, T s, const BlendParams& p) {
  if constexpr (Mode == 3) {
    static_assert(!Bright);
    return blend<2, false>(d, s | splat<T>(0xFF000000u), BlendParams{255, 255, 255, 255});
  }
  T a = s >> 24;
  T c = s & 0xFFFFFF;
  if constexpr (Bright) {
    T r = div255(mulLow((s >> 16) & 0xFF, splat<T>(p.br)));
    T g = div255(mulLow((s >> 8) & 0xFF, splat<T>(p.bg)));
    T b = div255(mulLow(s & 0xFF, splat<T>(p.bb)));
    c = (r << 16) | (g << 8) | b;
  }
  if constexpr (Mode == 2) {
    // With full weight the factor is the alpha itself (x * 255 / 255 is exact).
    T f = p.weight == 255 ? a : div255(mulLow(a, splat<T>(p.weight)));
    T rb = (d & 0xFF00FF) + div255x2(mulPair(c & 0xFF00FF, f));
    T over = rb & 0x1000100;
    rb = (rb | (over - (over >> 8))) & 0xFF00FF;
    T g = ((d >> 8) & 0xFF) + div255(mulLow((c >> 8) & 0xFF, f));
    g = g > 255u ? splat<T>(255) : g;
    T res = rb | (g << 8);
    return f == 0u ? d : res;
  } else {
    if constexpr (Mode == 1) {
      if (p.weight != 255) a = div255(mulLow(a, splat<T>(p.weight)));
    }
    T ia = 255u - a;
    T rb = div255x2(mulPair(c & 0xFF00FF, a) + mulPair(d & 0xFF00FF, ia));
    T g = div255(mulLow((c >> 8) & 0xFF, a) + mulLow((d >> 8) & 0xFF, ia));
    T res = rb | (g << 8);
    return a == 0u ? d : res;
  }
}

// The colour key (pure black) as alpha 0.
template <class T>
QAV2_INLINE T keyOut(T s) {
  return (s & 0xFFFFFF) == 0u ? splat<T>(0) : s;
}

// Bilinear mix of four texels with 8-bit fractions; the weights sum to 256.
template <class T>
QAV2_INLINE T bilinear(T p00, T p10, T p01, T p11, T fx, T fy) {
  T w11 = mulLow(fx, fy) >> 8, w10 = fx - w11, w01 = fy - w11, w00 = 256u - fx - fy + w11;
  T rb = ((mulPair(p00 & 0xFF00FF, w00) + mulPair(p10 & 0xFF00FF, w10) +
           mulPair(p01 & 0xFF00FF, w01) + mulPair(p11 & 0xFF00FF, w11)) >> 8) & 0xFF00FF;
  T ag = (mulPair((p00 >> 8) & 0xFF00FF, w00) + mulPair((p10 >> 8) & 0xFF00FF, w10) +
          mulPair((p01 >> 8) & 0xFF00FF, w01) + mulPair((p11 >> 8) & 0xFF00FF, w11)) & 0xFF00FF00;
  return rb | ag;
}

QAV2_INLINE V8 load8(const uint32_t* p) {
  V8 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
QAV2_INLINE void store8(uint32_t* p, V8 v) { std::memcpy(p, &v, sizeof v); }

// Rows of an unscaled draw: n pixels a row from s (walking backwards when
// mirrored), rows apart by the two pitches.
struct BlitRow {
  uint32_t* d;
  const uint32_t* s;  // first source pixel (the rightmost one when mirrored)
  int n;
  int rows = 1;
  int dPitch = 0, sPitch = 0;
};

// A row of a scaled, rotated or quad draw: n pixels whose image coordinates
// start at (u, v) and step by (du, dv), all 16.16 fixed point.
struct AffineRow {
  uint32_t* d;
  int n;
  int32_t u, v, du, dv;
  const uint32_t* px;   // nearest: the image; bilinear: the framed copy
  int w, h, pitch;      // image size; pitch of px
};

// Where one row of a draw starts and how long it is.
struct AffineSpan {
  uint32_t* d;
  int n;
  int32_t u, v;
};
// All rows of one draw: they share the steps and the image.
struct AffineRows {
  const AffineSpan* spans;
  int count;
  int32_t du, dv;
  const uint32_t* px;
  int w, h, pitch;
  AffineRow row(const AffineSpan& s) const { return {s.d, s.n, s.u, s.v, du, dv, px, w, h, pitch}; }
};

// Entry points, each built for the plain instruction set and, on x86-64,
// for AVX2 (and AVX2 with AVX-512's registers) too; the choice is made once
// at run time. variant = mode * 2 + bright. LimitIsa caps the choice (tests
// compare the builds; the best the processor has is the default).
enum class Isa { Plain, Avx2, Avx512 };
// The blit variant for additive drawing at full weight, brightness off, of
// an image whose every alpha is 255.
constexpr int kAddOpaque = 6;
void LimitIsa(Isa top);
Isa ActiveIsa();
void blitRowAny(const BlitRow& r, const BlendParams& p, int variant, bool keyed, bool mirror);
void affineRowsAny(const AffineRows& r, const BlendParams& p, int variant, bool keyed,
                   bool bilinear);

}  // namespace plat::kern
