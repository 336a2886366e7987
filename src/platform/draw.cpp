// The software compositor: every draw lands in the 640 x 480 back buffer with
// integer blend arithmetic, so a frame is the same bytes on every machine.
// Geometry of scaled, rotated and quad draws is worked out per row in double
// precision and then stepped across the row in 16.16 fixed point.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/internal.h"
#include "platform/kernels.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QAV2_X86 1
#endif

namespace plat {
namespace {

// One pixel of a line or rectangle: an opaque colour s (alpha 255) blended
// the way kern::blend does it, with everything that depends on s alone
// worked out once per call.
template <int Mode>
struct Op {
  uint32_t addRB = 0, addG = 0;  // additive: what each channel gains
  uint32_t cRB = 0, cG = 0, ia = 0;  // alpha: colour x alpha, and 255 - alpha
  Op(const kern::BlendParams& p, bool bright, uint32_t s) {
    uint32_t c = s & 0xFFFFFF;
    if (bright) {
      const uint32_t r = kern::div255(((s >> 16) & 0xFF) * p.br);
      const uint32_t g = kern::div255(((s >> 8) & 0xFF) * p.bg);
      const uint32_t b = kern::div255((s & 0xFF) * p.bb);
      c = (r << 16) | (g << 8) | b;
    }
    if constexpr (Mode == 2) {
      const uint32_t f = p.weight == 255 ? 255 : kern::div255(255 * p.weight);
      addRB = kern::div255x2((c & 0xFF00FF) * f);
      addG = kern::div255(((c >> 8) & 0xFF) * f);
    } else {
      uint32_t a = 255;
      if (Mode == 1 && p.weight != 255) a = kern::div255(255 * p.weight);
      cRB = (c & 0xFF00FF) * a;
      cG = ((c >> 8) & 0xFF) * a;
      ia = 255 - a;
    }
  }
  inline void operator()(uint32_t* dp, uint32_t) const {
    const uint32_t d = *dp;
    if constexpr (Mode == 2) {
      uint32_t rb = (d & 0xFF00FF) + addRB;
      const uint32_t over = rb & 0x1000100;
      rb = (rb | (over - (over >> 8))) & 0xFF00FF;
      uint32_t g = ((d >> 8) & 0xFF) + addG;
      g = g > 255u ? 255u : g;
      *dp = rb | (g << 8);
    } else {
      const uint32_t rb = kern::div255x2(cRB + (d & 0xFF00FF) * ia);
      const uint32_t g = kern::div255(cG + ((d >> 8) & 0xFF) * ia);
      *dp = rb | (g << 8);
    }
  }
};

kern::BlendParams currentParams() {
  const DrawState& st = S().draw;
  return {static_cast<uint32_t>(st.blendWeight), static_cast<uint32_t>(st.bright[0]),
          static_cast<uint32_t>(st.bright[1]), static_cast<uint32_t>(st.bright[2])};
}

// The blend variant (mode * 2 + brightness on), or -1 when the state draws
// nothing (alpha or additive with weight 0).
int currentVariant() {
  const DrawState& st = S().draw;
  if (st.blendMode != 0 && st.blendWeight == 0) return -1;
  const bool bright = !(st.bright[0] == 255 && st.bright[1] == 255 && st.bright[2] == 255);
  return st.blendMode * 2 + (bright ? 1 : 0);
}

// Calls f with the pixel operation of the current blend state for the
// opaque colour s; false when the state draws nothing (alpha or additive
// with weight 0).
template <class F>
bool withOp(uint32_t s, F&& f) {
  const kern::BlendParams p = currentParams();
  const int variant = currentVariant();
  if (variant < 0) return false;
  const bool bright = (variant & 1) != 0;
  switch (variant >> 1) {
    case 0: f(Op<0>(p, bright, s)); break;
    case 1: f(Op<1>(p, bright, s)); break;
    default: f(Op<2>(p, bright, s)); break;
  }
  return true;
}

bool plainCopyState() {
  const DrawState& st = S().draw;
  return st.blendMode == 0 && st.bright[0] == 255 && st.bright[1] == 255 && st.bright[2] == 255;
}

bool isOpaque(Image& img) {
  if (img.opaque < 0) {
    img.opaque = 1;
    for (uint32_t p : img.px)
      if ((p >> 24) != 255) {
        img.opaque = 0;
        break;
      }
  }
  return img.opaque == 1;
}

// Unscaled, unrotated draw of the source rectangle (srcX, srcY, w, h) with its
// top-left corner at (dstX, dstY); mirror flips it horizontally. Pixels outside
// the image or the screen are skipped.
void blit(Image& img, int64_t dstX, int64_t dstY, int64_t srcX, int64_t srcY, int64_t w,
          int64_t h, bool keyed, bool mirror) {
  if (w <= 0 || h <= 0) return;
  int64_t i0 = std::max<int64_t>(0, -dstX), i1 = std::min<int64_t>(w, kScreenW - dstX);
  if (!mirror) {
    i0 = std::max(i0, -srcX);
    i1 = std::min(i1, img.w - srcX);
  } else {
    i0 = std::max(i0, srcX + w - img.w);
    i1 = std::min(i1, srcX + w);
  }
  int64_t j0 = std::max<int64_t>({0, -dstY, -srcY});
  int64_t j1 = std::min<int64_t>({h, kScreenH - dstY, img.h - srcY});
  if (i0 >= i1 || j0 >= j1) return;
  uint32_t* back = S().back;
  const int n = static_cast<int>(i1 - i0);
  if (!keyed && !mirror && plainCopyState() && isOpaque(img)) {
    for (int64_t j = j0; j < j1; ++j) {
      uint32_t* d = back + (dstY + j) * kScreenW + dstX + i0;
      const uint32_t* s = img.px.data() + (srcY + j) * img.w + srcX + i0;
      for (int i = 0; i < n; ++i) d[i] = s[i] & 0xFFFFFF;
    }
    return;
  }
  int variant = currentVariant();
  if (variant < 0) return;
  const kern::BlendParams p = currentParams();
  if (variant == 4 && p.weight == 255 && isOpaque(img)) variant = kern::kAddOpaque;
  const uint32_t* row = img.px.data() + (srcY + j0) * img.w;
  kern::BlitRow r;
  r.d = back + (dstY + j0) * kScreenW + dstX + i0;
  r.s = mirror ? row + srcX + w - 1 - i0 : row + srcX + i0;
  r.n = n;
  r.rows = static_cast<int>(j1 - j0);
  r.dPitch = kScreenW;
  r.sPitch = img.w;
  kern::blitRowAny(r, p, variant, keyed, mirror);
}

// An affine map from screen to image: u = au X + bu Y + cu, v likewise, with
// (X, Y) the centre of a pixel. A pixel is drawn when (u, v) falls inside
// [0, w) x [0, h) and, for a quad's triangles, on its side of the diagonal.
struct Affine {
  double au, bu, cu, av, bv, cv;
};

// e2(x, y) = ex (2x + 1) + ey (2y + 1) + ec2: twice the edge function at a
// pixel centre, exact in integers. The triangle keeps e2 >= 0 when
// positive, e2 < 0 otherwise, so two triangles on one diagonal never share a pixel.
struct Diagonal {
  bool on = false;
  int64_t ex = 0, ey = 0, ec2 = 0;
  bool positive = true;
};

constexpr double kBig = 1e9;

// floor, ceil and round-half-away for values well inside the int64 range,
// without a library call per row.
inline int64_t floorInt(double x) {
  int64_t t = static_cast<int64_t>(x);
  return t - (static_cast<double>(t) > x ? 1 : 0);
}
inline int64_t ceilInt(double x) {
  int64_t t = static_cast<int64_t>(x);
  return t + (static_cast<double>(t) < x ? 1 : 0);
}
inline int64_t roundInt(double x) {
  x = std::clamp(x, -4e18, 4e18);
  return x < 0 ? -floorInt(0.5 - x) : floorInt(x + 0.5);
}

// Narrows [xmin, xmax] to the x where lo <= A x + B < hi.
[[gnu::always_inline]] inline void narrow(double A, double B, double lo, double hi, int64_t& xmin,
                                         int64_t& xmax) {
  if (A == 0.0) {
    if (!(B >= lo && B < hi)) xmax = xmin - 1;
    return;
  }
  const double t1 = std::clamp((lo - B) / A, -kBig, kBig);
  const double t2 = std::clamp((hi - B) / A, -kBig, kBig);
  if (A > 0) {
    xmin = std::max(xmin, ceilInt(t1));
    xmax = std::min(xmax, ceilInt(t2) - 1);
  } else {
    xmax = std::min(xmax, floorInt(t1));
    xmin = std::max(xmin, floorInt(t2) + 1);
  }
}

// A limit that only has to keep every pixel that could draw: it leaves out
// x only where lo <= A x + B < hi clearly fails. A slope too small to take a
// reciprocal of leaves the row as it is.
struct LooseLimit {
  bool on = false;
  double A = 0, inv = 0, lo = 0, hi = 0;
  LooseLimit() = default;
  LooseLimit(double a, double l, double h) : A(a), lo(l), hi(h) {
    inv = 1.0 / A;
    on = std::fabs(A) > 1e-12 && std::isfinite(inv);
  }
  [[gnu::always_inline]] void apply(double B, int64_t& xmin, int64_t& xmax) const {
    if (!on) return;
    const double t1 = std::clamp((lo - B) * inv, -kBig, kBig);
    const double t2 = std::clamp((hi - B) * inv, -kBig, kBig);
    if (A > 0) {
      xmin = std::max(xmin, floorInt(t1));
      xmax = std::min(xmax, ceilInt(t2));
    } else {
      xmax = std::min(xmax, ceilInt(t1));
      xmin = std::max(xmin, floorInt(t2));
    }
  }
};

int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Narrows [xmin, xmax] to the side of the diagonal on row y.
void narrowDiagonal(const Diagonal& dg, int y, int64_t& xmin, int64_t& xmax) {
  // e2 = 2 ex x + K
  const int64_t A = 2 * dg.ex, K = dg.ex + dg.ey * (2 * static_cast<int64_t>(y) + 1) + dg.ec2;
  if (dg.positive) {  // A x + K >= 0
    if (A == 0) {
      if (K < 0) xmax = xmin - 1;
    } else if (A > 0) {
      xmin = std::max(xmin, -floorDiv(K, A));  // x >= ceil(-K / A)
    } else {
      xmax = std::min(xmax, floorDiv(K, -A));  // x <= floor(K / -A)
    }
  } else {  // A x + K < 0
    if (A == 0) {
      if (K >= 0) xmax = xmin - 1;
    } else if (A > 0) {
      xmax = std::min(xmax, -floorDiv(K, A) - 1);  // x < ceil(-K / A)
    } else {
      xmin = std::max(xmin, floorDiv(K, -A) + 1);  // x > floor(K / -A)
    }
  }
}

// Narrows the rows [y0, y1) to those that can meet the octagon of ext grown
// by reach (and held to the image): the image-to-screen map takes its
// corners to screen points, and rows beyond their highest and lowest plus
// a row of slack cannot reach it.
void rowsOfOctagon(const Affine& m, const Image::Extent& ext, double reach, double W, double H,
                   int& y0, int& y1) {
  const double det = m.au * m.bv - m.bu * m.av;
  if (!(std::fabs(det) > 1e-12)) return;
  // The octagon as a polygon: the box clipped by the two diagonal bands.
  double poly[2][12][2];
  int n = 4;
  const double uLo = std::max(0.0, ext.uLo - reach), uHi = std::min(W, ext.uHi + reach);
  const double vLo = std::max(0.0, ext.vLo - reach), vHi = std::min(H, ext.vHi + reach);
  const double box[4][2] = {{uLo, vLo}, {uHi, vLo}, {uHi, vHi}, {uLo, vHi}};
  std::memcpy(poly[0], box, sizeof box);
  int cur = 0;
  // Keeps the part where k (su u + sv v) >= c.
  auto clip = [&](double su, double sv, double k, double c) {
    const double(*in)[2] = poly[cur];
    double(*out)[2] = poly[cur ^ 1];
    int m2 = 0;
    for (int i = 0; i < n; ++i) {
      const double* a = in[i];
      const double* b = in[(i + 1) % n];
      const double fa = k * (su * a[0] + sv * a[1]) - c, fb = k * (su * b[0] + sv * b[1]) - c;
      if (fa >= 0) {
        out[m2][0] = a[0];
        out[m2][1] = a[1];
        ++m2;
      }
      if ((fa >= 0) != (fb >= 0)) {
        const double t = fa / (fa - fb);
        out[m2][0] = a[0] + t * (b[0] - a[0]);
        out[m2][1] = a[1] + t * (b[1] - a[1]);
        ++m2;
      }
    }
    n = m2;
    cur ^= 1;
  };
  clip(1, 1, 1, ext.sLo - 2 * reach);
  clip(1, 1, -1, -(ext.sHi + 2 * reach));
  clip(1, -1, 1, ext.tLo - 2 * reach);
  clip(1, -1, -1, -(ext.tHi + 2 * reach));
  if (n == 0) {
    y1 = y0;
    return;
  }
  // Screen Y of an image point: the second row of the inverse map.
  double lo = kBig, hi = -kBig;
  for (int i = 0; i < n; ++i) {
    const double du = poly[cur][i][0] - m.cu, dv = poly[cur][i][1] - m.cv;
    const double Y = (m.au * dv - m.av * du) / det;
    lo = std::min(lo, Y);
    hi = std::max(hi, Y);
  }
  if (!std::isfinite(lo) || !std::isfinite(hi)) return;
  // Row y has its pixel centres at y + 0.5.
  y0 = std::max(y0, static_cast<int>(std::clamp(std::floor(lo - 0.5) - 1, -1.0, double(kScreenH))));
  y1 = std::min(y1, static_cast<int>(std::clamp(std::ceil(hi - 0.5) + 2, -1.0, double(kScreenH))));
}

// What the rows of one draw share while their spans are worked out.
struct RowSetup {
  const Affine* m;
  double W, H;
  int64_t dU, dV;
  LooseLimit lim[4];  // on u, v, u + v and u - v
  uint32_t* back;
};

// A row keeps to 32-bit coordinates when its two ends do: inside the span
// they stay within the image, and a row where rounding says otherwise is
// left out.
inline bool fitsRow(int64_t U, int64_t V, int64_t steps, int64_t dU, int64_t dV) {
  const int64_t lim = int64_t(1) << 30;
  if (std::llabs(U) > lim || std::llabs(V) > lim) return false;
  if (steps == 0) return true;
  if (std::llabs(dU) > lim * 2 || std::llabs(dV) > lim * 2) return false;
  return std::llabs(U + steps * dU) <= lim && std::llabs(V + steps * dV) <= lim;
}

// The spans of rows [y0, y1), one row at a time.
int rowSpans(const RowSetup& r, const Diagonal& dg, int y0, int y1, kern::AffineSpan* spans) {
  const Affine& m = *r.m;
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    const double Y = y + 0.5;
    const double bu = m.bu * Y + m.cu + m.au * 0.5;  // u(x) = au x + bu
    const double bv = m.bv * Y + m.cv + m.av * 0.5;
    int64_t xmin = 0, xmax = kScreenW - 1;
    narrow(m.au, bu, 0.0, r.W, xmin, xmax);
    narrow(m.av, bv, 0.0, r.H, xmin, xmax);
    if (dg.on) narrowDiagonal(dg, y, xmin, xmax);
    if (xmin > xmax) continue;
    const int64_t U = roundInt((m.au * static_cast<double>(xmin) + bu) * 65536.0);
    const int64_t V = roundInt((m.av * static_cast<double>(xmin) + bv) * 65536.0);
    if (!fitsRow(U, V, xmax - xmin, r.dU, r.dV)) continue;
    // The trimmed row keeps the coordinates the whole row steps to.
    int64_t first = xmin, last = xmax;
    r.lim[0].apply(bu, first, last);
    r.lim[1].apply(bv, first, last);
    r.lim[2].apply(bu + bv, first, last);
    r.lim[3].apply(bu - bv, first, last);
    if (first > last) continue;
    const int64_t skip = first - xmin;
    spans[count++] = {r.back + y * kScreenW + first, static_cast<int>(last - first + 1),
                      static_cast<int32_t>(U + skip * r.dU), static_cast<int32_t>(V + skip * r.dV)};
  }
  return count;
}

#ifdef QAV2_X86
// rowSpans() four rows at a time on AVX2, for draws with no diagonal and
// neither slope 0: every lane takes the same double-precision steps, so the
// spans are the same.
QAV2_TARGET_BEGIN("avx2")
int rowSpansAvx2(const RowSetup& r, int y0, int y1, kern::AffineSpan* spans) {
  const Affine& m = *r.m;
  auto set = [](double x) __attribute__((always_inline)) { return _mm256_set1_pd(x); };
  const __m256d big = set(kBig), nbig = set(-kBig), zero = _mm256_setzero_pd();
  auto clampBig = [&](__m256d x) __attribute__((always_inline)) {
    return _mm256_min_pd(_mm256_max_pd(x, nbig), big);
  };
  // lo <= A x + B < hi on [xmin, xmax].
  auto narrowV = [&](double A, __m256d B, double lo, double hi, __m256d& xmin, __m256d& xmax)
                     __attribute__((always_inline)) {
    const __m256d a = set(A);
    const __m256d t1 = clampBig(_mm256_div_pd(_mm256_sub_pd(set(lo), B), a));
    const __m256d t2 = clampBig(_mm256_div_pd(_mm256_sub_pd(set(hi), B), a));
    if (A > 0) {
      xmin = _mm256_max_pd(xmin, _mm256_ceil_pd(t1));
      xmax = _mm256_min_pd(xmax, _mm256_sub_pd(_mm256_ceil_pd(t2), set(1)));
    } else {
      xmax = _mm256_min_pd(xmax, _mm256_floor_pd(t1));
      xmin = _mm256_max_pd(xmin, _mm256_add_pd(_mm256_floor_pd(t2), set(1)));
    }
  };
  auto loose = [&](const LooseLimit& l, __m256d B, __m256d& first, __m256d& last)
                   __attribute__((always_inline)) {
    if (!l.on) return;
    const __m256d inv = set(l.inv);
    const __m256d t1 = clampBig(_mm256_mul_pd(_mm256_sub_pd(set(l.lo), B), inv));
    const __m256d t2 = clampBig(_mm256_mul_pd(_mm256_sub_pd(set(l.hi), B), inv));
    if (l.A > 0) {
      first = _mm256_max_pd(first, _mm256_floor_pd(t1));
      last = _mm256_min_pd(last, _mm256_ceil_pd(t2));
    } else {
      last = _mm256_min_pd(last, _mm256_ceil_pd(t1));
      first = _mm256_max_pd(first, _mm256_floor_pd(t2));
    }
  };
  // Half away from zero, as roundInt().
  auto round = [&](__m256d x) __attribute__((always_inline)) {
    const __m256d half = set(0.5);
    const __m256d up = _mm256_floor_pd(_mm256_add_pd(x, half));
    const __m256d down = _mm256_sub_pd(zero, _mm256_floor_pd(_mm256_sub_pd(half, x)));
    return _mm256_blendv_pd(up, down, _mm256_cmp_pd(x, zero, _CMP_LT_OQ));
  };
  const double lim = double(int64_t(1) << 30);
  auto within = [&](__m256d x) __attribute__((always_inline)) {
    return _mm256_and_pd(_mm256_cmp_pd(x, set(lim), _CMP_LE_OQ),
                         _mm256_cmp_pd(x, set(-lim), _CMP_GE_OQ));
  };
  const __m256d lane = _mm256_setr_pd(0.5, 1.5, 2.5, 3.5);
  const __m256d dU = set(static_cast<double>(r.dU)), dV = set(static_cast<double>(r.dV));
  const __m256d scale = set(65536.0), au = set(m.au), av = set(m.av);
  int count = 0;
  for (int y = y0; y < y1; y += 4) {
    const __m256d Y = _mm256_add_pd(set(y), lane);
    const __m256d bu = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(set(m.bu), Y), set(m.cu)),
                                     set(m.au * 0.5));
    const __m256d bv = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(set(m.bv), Y), set(m.cv)),
                                     set(m.av * 0.5));
    __m256d xmin = zero, xmax = set(kScreenW - 1);
    narrowV(m.au, bu, 0.0, r.W, xmin, xmax);
    narrowV(m.av, bv, 0.0, r.H, xmin, xmax);
    const __m256d U = round(_mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(au, xmin), bu), scale));
    const __m256d V = round(_mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(av, xmin), bv), scale));
    const __m256d steps = _mm256_sub_pd(xmax, xmin);
    __m256d keep = _mm256_and_pd(_mm256_and_pd(within(U), within(V)),
                                 _mm256_and_pd(within(_mm256_add_pd(U, _mm256_mul_pd(steps, dU))),
                                               within(_mm256_add_pd(V, _mm256_mul_pd(steps, dV)))));
    __m256d first = xmin, last = xmax;
    loose(r.lim[0], bu, first, last);
    loose(r.lim[1], bv, first, last);
    loose(r.lim[2], _mm256_add_pd(bu, bv), first, last);
    loose(r.lim[3], _mm256_sub_pd(bu, bv), first, last);
    keep = _mm256_and_pd(keep, _mm256_cmp_pd(xmin, xmax, _CMP_LE_OQ));
    keep = _mm256_and_pd(keep, _mm256_cmp_pd(first, last, _CMP_LE_OQ));
    int bits = _mm256_movemask_pd(keep);
    if (y + 4 > y1) bits &= (1 << (y1 - y)) - 1;
    if (!bits) continue;
    alignas(32) double f[4], l[4], x0[4], u[4], v[4];
    _mm256_store_pd(f, first);
    _mm256_store_pd(l, last);
    _mm256_store_pd(x0, xmin);
    _mm256_store_pd(u, U);
    _mm256_store_pd(v, V);
    for (; bits; bits &= bits - 1) {
      const int k = __builtin_ctz(bits);
      const int64_t a = static_cast<int64_t>(f[k]), skip = a - static_cast<int64_t>(x0[k]);
      spans[count++] = {r.back + (y + k) * kScreenW + a, static_cast<int>(l[k]) - static_cast<int>(a) + 1,
                        static_cast<int32_t>(static_cast<int64_t>(u[k]) + skip * r.dU),
                        static_cast<int32_t>(static_cast<int64_t>(v[k]) + skip * r.dV)};
    }
  }
  return count;
}
QAV2_TARGET_END
#endif

void drawAffine(Image& img, const Affine& m, double yLo, double yHi, bool keyed,
                bool bilinear, const Diagonal& dg) {
  if (!std::isfinite(m.au) || !std::isfinite(m.bu) || !std::isfinite(m.cu) ||
      !std::isfinite(m.av) || !std::isfinite(m.bv) || !std::isfinite(m.cv) ||
      !std::isfinite(yLo) || !std::isfinite(yHi))
    return;
  int y0 = static_cast<int>(std::clamp(std::floor(yLo) - 1, 0.0, double(kScreenH)));
  int y1 = static_cast<int>(std::clamp(std::ceil(yHi) + 1, 0.0, double(kScreenH)));
  if (y0 >= y1) return;
  if (!img.padValid) img.buildPadded();
  const Image::Extent& ext = keyed ? img.extentKeyed : img.extentPlain;
  if (ext.empty) return;  // every pixel fully transparent
  const int W = img.w, H = img.h, PW = W + 2;
  const uint32_t* pad = keyed ? img.padKeyed.data() : img.padPlain.data();
  uint32_t* back = S().back;
  const int variant = currentVariant();
  if (variant < 0) return;
  const kern::BlendParams p = currentParams();
  const int64_t dU = roundInt(m.au * 65536.0), dV = roundInt(m.av * 65536.0);
  // Pixels whose image point is more than a texel from every texel that is
  // not fully transparent blend nothing (the filter reads at most one texel
  // away): rows are trimmed to the octagon around those texels, with a
  // quarter texel to spare for the fixed-point stepping. Sides that trim
  // nothing are left out.
  const double kReach = 1.25;
  RowSetup rs{&m, double(W), double(H), dU, dV, {}, back};
  if (ext.uLo - kReach > 0 || ext.uHi + kReach < W)
    rs.lim[0] = LooseLimit(m.au, ext.uLo - kReach, ext.uHi + kReach);
  if (ext.vLo - kReach > 0 || ext.vHi + kReach < H)
    rs.lim[1] = LooseLimit(m.av, ext.vLo - kReach, ext.vHi + kReach);
  if (ext.sLo - 2 * kReach > 0 || ext.sHi + 2 * kReach < W + H)
    rs.lim[2] = LooseLimit(m.au + m.av, ext.sLo - 2 * kReach, ext.sHi + 2 * kReach);
  if (ext.tLo - 2 * kReach > -H || ext.tHi + 2 * kReach < W)
    rs.lim[3] = LooseLimit(m.au - m.av, ext.tLo - 2 * kReach, ext.tHi + 2 * kReach);
  rowsOfOctagon(m, ext, kReach, W, H, y0, y1);
  kern::AffineSpan spans[kScreenH];
  int count;
#ifdef QAV2_X86
  if (!dg.on && m.au != 0.0 && m.av != 0.0 && kern::ActiveIsa() >= kern::Isa::Avx2)
    count = rowSpansAvx2(rs, y0, y1, spans);
  else
#endif
    count = rowSpans(rs, dg, y0, y1, spans);
  if (count == 0) return;
  kern::AffineRows rows;
  rows.spans = spans;
  rows.count = count;
  rows.du = static_cast<int32_t>(dU);
  rows.dv = static_cast<int32_t>(dV);
  rows.px = bilinear ? pad : img.px.data();
  rows.w = W;
  rows.h = H;
  rows.pitch = bilinear ? PW : W;
  kern::affineRowsAny(rows, p, variant, keyed, bilinear);
}

// One triangle of a quad: screen corners P0, P1, P2 carry image points Q0, Q1, Q2.
void drawTriangle(Image& img, const int64_t P[3][2], const double Q[3][2], bool keyed,
                  bool bilinear, const Diagonal& dg) {
  const int64_t d1x = P[1][0] - P[0][0], d1y = P[1][1] - P[0][1];
  const int64_t d2x = P[2][0] - P[0][0], d2y = P[2][1] - P[0][1];
  const int64_t det = d1x * d2y - d1y * d2x;
  if (det == 0) return;
  const double id = 1.0 / static_cast<double>(det);
  // alpha = (d2y dx - d2x dy) / det, beta = (-d1y dx + d1x dy) / det, d = X - P0
  const double aX = d2y * id, aY = -d2x * id, bX = -d1y * id, bY = d1x * id;
  const double aC = -(aX * P[0][0] + aY * P[0][1]), bC = -(bX * P[0][0] + bY * P[0][1]);
  const double du1 = Q[1][0] - Q[0][0], du2 = Q[2][0] - Q[0][0];
  const double dv1 = Q[1][1] - Q[0][1], dv2 = Q[2][1] - Q[0][1];
  Affine m;
  m.au = du1 * aX + du2 * bX;
  m.bu = du1 * aY + du2 * bY;
  m.cu = Q[0][0] + du1 * aC + du2 * bC;
  m.av = dv1 * aX + dv2 * bX;
  m.bv = dv1 * aY + dv2 * bY;
  m.cv = Q[0][1] + dv1 * aC + dv2 * bC;
  const double yLo = static_cast<double>(std::min({P[0][1], P[1][1], P[2][1]}));
  const double yHi = static_cast<double>(std::max({P[0][1], P[1][1], P[2][1]}));
  drawAffine(img, m, yLo, yHi, keyed, bilinear, dg);
}

void putPixel(uint32_t* back, int64_t x, int64_t y, uint32_t s, const auto& op) {
  if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) return;
  op(back + y * kScreenW + x, s);
}

void fillRect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t s, const auto& op) {
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, kScreenW);
  y1 = std::min<int64_t>(y1, kScreenH);
  uint32_t* back = S().back;
  for (int64_t y = y0; y < y1; ++y)
    for (int64_t x = x0; x < x1; ++x) op(back + y * kScreenW + x, s);
}

}  // namespace

void ResetDrawState() { S().draw = DrawState{}; }

}  // namespace plat

using namespace plat;

void ClearScreen() {
  if (Logging()) Log("ClearScreen", {});
  std::memset(S().back, 0, sizeof(S().back));
}

void SetBlendMode(int mode, int weight) {
  DrawState& st = S().draw;
  st.blendMode = (mode >= 0 && mode <= 2) ? mode : 0;
  st.blendWeight = std::clamp(weight, 0, 255);
}

void SetDrawBrightness(int r, int g, int b) {
  DrawState& st = S().draw;
  st.bright[0] = std::clamp(r, 0, 255);
  st.bright[1] = std::clamp(g, 0, 255);
  st.bright[2] = std::clamp(b, 0, 255);
}

unsigned int ScreenColorFromRgb(int r, int g, int b) {
  return (static_cast<unsigned>(std::clamp(r, 0, 255)) << 16) |
         (static_cast<unsigned>(std::clamp(g, 0, 255)) << 8) |
         static_cast<unsigned>(std::clamp(b, 0, 255));
}

int DrawGraphAt(int x, int y, GraphHandle h, int trans) {
  if (Logging()) Log("DrawGraphAt", {double(x), double(y), double(h), double(trans)});
  Image* img = GetImage(h);
  if (!img) return -1;
  blit(*img, x, y, 0, 0, img->w, img->h, trans != 0, false);
  return 0;
}

int DrawGraphMirrored(int x, int y, GraphHandle h, int trans) {
  if (Logging()) Log("DrawGraphMirrored", {double(x), double(y), double(h), double(trans)});
  Image* img = GetImage(h);
  if (!img) return -1;
  blit(*img, x, y, 0, 0, img->w, img->h, trans != 0, true);
  return 0;
}

int DrawGraphPart(int x, int y, int srcX, int srcY, int width, int height, GraphHandle h,
                  int trans, int mirror) {
  if (Logging())
    Log("DrawGraphPart", {double(x), double(y), double(srcX), double(srcY), double(width),
                          double(height), double(h), double(trans), double(mirror)});
  Image* img = GetImage(h);
  if (!img) return -1;
  blit(*img, x, y, srcX, srcY, width, height, trans != 0, mirror != 0);
  return 0;
}

int DrawGraphRotated(int cx, int cy, double scale, double angle, GraphHandle h, int trans,
                     int mirror) {
  if (Logging())
    Log("DrawGraphRotated",
        {double(cx), double(cy), scale, angle, double(h), double(trans), double(mirror)});
  Image* img = GetImage(h);
  if (!img) return -1;
  // Below 1/4096 the image covers no pixel; NaN and infinity draw nothing.
  if (!(scale >= 1.0 / 4096) || !std::isfinite(scale) || !std::isfinite(angle)) return 0;
  if (scale == 1.0 && angle == 0.0) {
    blit(*img, int64_t(cx) - img->w / 2, int64_t(cy) - img->h / 2, 0, 0, img->w, img->h,
         trans != 0, mirror != 0);
    return 0;
  }
  const double c = std::cos(angle), s = std::sin(angle);
  const double W = img->w, H = img->h;
  // Screen to image: rotate back by the angle, undo the scale, move to the
  // pivot. The pivot is the image point (w / 2, h / 2) in whole pixels, the
  // one the unrotated draw above puts on (cx, cy), so an odd-sized image does
  // not jump by a pixel when it starts to turn.
  const double px = img->w / 2, py = img->h / 2;
  Affine m;
  m.au = c / scale;
  m.bu = s / scale;
  m.cu = px - (c * cx + s * cy) / scale;
  m.av = -s / scale;
  m.bv = c / scale;
  m.cv = py - (-s * cx + c * cy) / scale;
  if (mirror) {
    m.au = -m.au;
    m.bu = -m.bu;
    m.cu = W - m.cu;
  }
  const double hy = (std::fabs(s) * W + std::fabs(c) * H) / 2 * scale;
  drawAffine(*img, m, cy - hy, cy + hy, trans != 0, S().draw.filter == 1, Diagonal{});
  return 0;
}

int DrawGraphQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                  GraphHandle h, int trans) {
  if (Logging())
    Log("DrawGraphQuad", {double(x1), double(y1), double(x2), double(y2), double(x3),
                          double(y3), double(x4), double(y4), double(h), double(trans)});
  Image* img = GetImage(h);
  if (!img) return -1;
  const int64_t lim = 1 << 22;
  for (int v : {x1, y1, x2, y2, x3, y3, x4, y4})
    if (v < -lim || v > lim) return 0;
  const double W = img->w, H = img->h;
  // Two triangles on the diagonal from top-right to bottom-left.
  const int64_t tl[2] = {x1, y1}, tr[2] = {x2, y2}, br[2] = {x3, y3}, bl[2] = {x4, y4};
  Diagonal dg;
  dg.on = true;
  dg.ex = -(bl[1] - tr[1]);
  dg.ey = bl[0] - tr[0];
  dg.ec2 = 2 * (-(dg.ex * tr[0]) - dg.ey * tr[1]);
  auto side = [&](const int64_t p[2]) {
    return dg.ex * (2 * p[0]) + dg.ey * (2 * p[1]) + dg.ec2;
  };
  const bool filter = S().draw.filter == 1;
  const int64_t sTL = side(tl), sBR = side(br);
  if (sTL != 0) {
    Diagonal d1 = dg;
    d1.positive = sTL > 0;
    const int64_t P[3][2] = {{tl[0], tl[1]}, {tr[0], tr[1]}, {bl[0], bl[1]}};
    const double Q[3][2] = {{0, 0}, {W, 0}, {0, H}};
    drawTriangle(*img, P, Q, trans != 0, filter, d1);
  }
  if (sBR != 0) {
    Diagonal d2 = dg;
    // On a convex quad the opposite side of the first triangle's.
    d2.positive = sBR > 0;
    const int64_t P[3][2] = {{br[0], br[1]}, {bl[0], bl[1]}, {tr[0], tr[1]}};
    const double Q[3][2] = {{W, H}, {0, H}, {W, 0}};
    drawTriangle(*img, P, Q, trans != 0, filter, d2);
  }
  return 0;
}

int DrawLineSegment(int x1, int y1, int x2, int y2, unsigned int colour) {
  if (Logging())
    Log("DrawLineSegment", {double(x1), double(y1), double(x2), double(y2), double(colour)});
  const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const int64_t n = std::max(adx, ady);
  if (n == 0) return 0;  // the end point is never drawn
  const uint32_t s = 0xFF000000u | (colour & 0xFFFFFF);
  uint32_t* back = S().back;
  const bool xMajor = adx >= ady;
  const int64_t mStart = xMajor ? x1 : y1, mStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int64_t mLimit = xMajor ? kScreenW : kScreenH;
  const int64_t minorStart = xMajor ? y1 : x1, minorD = xMajor ? dy : dx;
  const int64_t aMinor = minorD < 0 ? -minorD : minorD, minorStep = minorD < 0 ? -1 : 1;
  // Steps i in [0, n) whose major coordinate lies on the screen.
  int64_t i0, i1;
  if (mStep > 0) {
    i0 = std::max<int64_t>(0, -mStart);
    i1 = std::min<int64_t>(n, mLimit - mStart);
  } else {
    i0 = std::max<int64_t>(0, mStart - (mLimit - 1));
    i1 = std::min<int64_t>(n, mStart + 1);
  }
  if (i0 >= i1) return 0;
  // The minor offset of step i is (2 i aMinor + n) / (2 n), rounded down:
  // divided once at i0, then carried along as quotient and remainder.
  const int64_t den = 2 * n, stepQ = (2 * aMinor) / den, stepR = (2 * aMinor) % den;
  const __int128 num0 = static_cast<__int128>(2 * i0) * aMinor + n;
  const int64_t off0 = static_cast<int64_t>(num0 / den), rem0 = static_cast<int64_t>(num0 % den);
  withOp(s, [&](const auto& op) {
    int64_t off = off0, rem = rem0;
    for (int64_t i = i0; i < i1; ++i) {
      const int64_t major = mStart + i * mStep;
      const int64_t minor = minorStart + off * minorStep;
      off += stepQ;
      rem += stepR;
      if (rem >= den) {
        rem -= den;
        ++off;
      }
      if (xMajor)
        putPixel(back, major, minor, s, op);
      else
        putPixel(back, minor, major, s, op);
    }
  });
  return 0;
}

int DrawRectangle(int x1, int y1, int x2, int y2, unsigned int colour, int filled) {
  if (Logging())
    Log("DrawRectangle",
        {double(x1), double(y1), double(x2), double(y2), double(colour), double(filled)});
  int64_t l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
  if (l == r || t == b) return 0;
  const uint32_t s = 0xFF000000u | (colour & 0xFFFFFF);
  withOp(s, [&](const auto& op) {
    if (filled) {
      fillRect(l, t, r, b, s, op);
      return;
    }
    // Each pixel of the outline once, so blended outlines have even corners.
    fillRect(l, t, r, t + 1, s, op);
    if (b - 1 > t) fillRect(l, b - 1, r, b, s, op);
    fillRect(l, t + 1, l + 1, b - 1, s, op);
    if (r - 1 > l) fillRect(r - 1, t + 1, r, b - 1, s, op);
  });
  return 0;
}
