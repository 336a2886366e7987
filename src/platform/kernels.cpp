// Instruction-set variants of the compositor's row loops: the plain build
// and, on x86-64, an AVX2 build chosen at run time. The arithmetic is integer
// throughout, so every variant writes the same bytes.
#include "platform/kernels.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QAV2_X86 1
#endif

namespace plat::kern {

namespace base {
#define QAV2_GATHER 0
#include "platform/kernel_rows.inc"
#undef QAV2_GATHER
}  // namespace base

#ifdef QAV2_X86
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
#define QAV2_GATHER 1
#include "platform/kernel_rows.inc"
#undef QAV2_GATHER
}  // namespace avx2
#pragma GCC pop_options

namespace {
const bool kHasAvx2 = __builtin_cpu_supports("avx2");
bool kAvx2 = kHasAvx2;
}  // namespace
#endif

void AllowAvx2(bool on) {
#ifdef QAV2_X86
  kAvx2 = on && kHasAvx2;
#else
  (void)on;
#endif
}

bool Avx2Active() {
#ifdef QAV2_X86
  return kAvx2;
#else
  return false;
#endif
}

void blitRowAny(const BlitRow& r, const BlendParams& p, int variant, bool keyed, bool mirror) {
#ifdef QAV2_X86
  if (kAvx2) return avx2::blitEntry(r, p, variant, keyed, mirror);
#endif
  base::blitEntry(r, p, variant, keyed, mirror);
}

void affineRowsAny(const AffineRows& r, const BlendParams& p, int variant, bool keyed,
                   bool bilinear) {
#ifdef QAV2_X86
  if (kAvx2) return avx2::affineEntry(r, p, variant, keyed, bilinear);
#endif
  base::affineEntry(r, p, variant, keyed, bilinear);
}

}  // namespace plat::kern
