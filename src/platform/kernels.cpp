// Instruction-set variants of the compositor's row loops: the plain build
// and, on x86-64, AVX2 builds chosen at run time. The arithmetic is integer
// throughout, so every variant writes the same bytes.
#include "platform/kernels.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QAV2_X86 1
#endif

namespace plat::kern {

namespace base {
#define QAV2_AVX2 0
#include "platform/kernel_wide_blend.inc"
#include "platform/kernel_blit_rows.inc"
#include "platform/kernel_affine_rows.inc"
#undef QAV2_AVX2
}  // namespace base

#ifdef QAV2_X86
QAV2_TARGET_BEGIN("avx2")
namespace avx2 {
#include "platform/kernel_math.inc"
#define QAV2_AVX2 1
#include "platform/kernel_wide_blend.inc"
#include "platform/kernel_blit_rows.inc"
#include "platform/kernel_affine_rows.inc"
#undef QAV2_AVX2
}  // namespace avx2
QAV2_TARGET_END

// The AVX2 rows of scaled, rotated and quad draws again with the 32 vector
// registers of AVX-512: the bilinear row keeps its constants in registers
// instead of spilling them. Unscaled draws gain nothing from them and use the
// AVX2 copy.
QAV2_TARGET_BEGIN("avx2,avx512f,avx512vl,avx512bw")
namespace avx512 {
#include "platform/kernel_math.inc"
#define QAV2_AVX2 1
#include "platform/kernel_wide_blend.inc"
#include "platform/kernel_affine_rows.inc"
#undef QAV2_AVX2
}  // namespace avx512
QAV2_TARGET_END

namespace {
Isa Best() {
  if (!__builtin_cpu_supports("avx2")) return Isa::Plain;
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("avx512bw"))
    return Isa::Avx512;
  return Isa::Avx2;
}
const Isa kBest = Best();
// The instruction set the row loops run on: the best one, unless LimitIsa
// holds it lower.
Isa activeIsa = kBest;
}  // namespace
#endif

void LimitIsa(Isa top) {
#ifdef QAV2_X86
  activeIsa = std::min(top, kBest);
#else
  (void)top;
#endif
}

Isa ActiveIsa() {
#ifdef QAV2_X86
  return activeIsa;
#else
  return Isa::Plain;
#endif
}

void blitRowAny(const BlitRow& r, const BlendParams& p, int variant, bool keyed, bool mirror) {
#ifdef QAV2_X86
  if (activeIsa >= Isa::Avx2) return avx2::blitEntry(r, p, variant, keyed, mirror);
#endif
  base::blitEntry(r, p, variant, keyed, mirror);
}

void affineRowsAny(const AffineRows& r, const BlendParams& p, int variant, bool keyed,
                   bool bilinear) {
#ifdef QAV2_X86
  if (activeIsa == Isa::Avx512) return avx512::affineEntry(r, p, variant, keyed, bilinear);
  if (activeIsa == Isa::Avx2) return avx2::affineEntry(r, p, variant, keyed, bilinear);
#endif
  base::affineEntry(r, p, variant, keyed, bilinear);
}

}  // namespace plat::kern
