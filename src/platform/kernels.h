// Pixel arithmetic of the compositor, written once for one pixel (uint32_t)
// and for eight at a time (GCC vector types), so that both give the same bytes.
// Two colour channels travel in one 32-bit word as 16-bit halves (0x00RR00BB),
// where every product stays below 65536.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#pragma GCC diagnostic ignored "-Wpsabi"

// The functions between QAV2_TARGET_BEGIN("isa") and QAV2_TARGET_END are
// compiled for that instruction set (lambdas included), in GCC and in clang.
#define QAV2_PRAGMA(x) _Pragma(#x)
#ifdef __clang__
#define QAV2_TARGET_BEGIN(isa) \
  QAV2_PRAGMA(clang attribute push(__attribute__((target(isa))), apply_to = function))
#define QAV2_TARGET_END QAV2_PRAGMA(clang attribute pop)
#else
#define QAV2_TARGET_BEGIN(isa) QAV2_PRAGMA(GCC push_options) QAV2_PRAGMA(GCC target(isa))
#define QAV2_TARGET_END QAV2_PRAGMA(GCC pop_options)
#endif

namespace plat::kern {

typedef uint32_t V8 __attribute__((vector_size(32)));
typedef int32_t I8 __attribute__((vector_size(32)));
typedef uint16_t H16 __attribute__((vector_size(32)));
constexpr int kLanes = 8;

#define QAV2_INLINE [[gnu::always_inline]] inline

struct BlendParams {
  uint32_t weight, br, bg, bb;
};

// The pixel arithmetic, here for every caller. kernels.cpp includes it again
// inside each instruction set's namespace: clang refuses a call that passes
// 256-bit vectors between functions built for different instruction sets,
// so every set needs a copy of its own.
#include "platform/kernel_math.inc"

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
// for AVX2 too (the affine rows also for AVX2 with AVX-512's registers); the
// choice is made once at run time. variant = mode * 2 + bright. LimitIsa caps
// the choice (tests compare the builds; the best the processor has is the
// default).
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
