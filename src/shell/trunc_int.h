// Truncation of a double to int32 for drawing positions, sizes and scores.
#pragma once

#include <cstdint>

// Truncation toward zero that stays defined for any double: values beyond the
// int32 range saturate and NaN gives 0. (One comparison per side on the common
// path: it runs for every shot and effect drawn.)
inline int32_t truncInt(double v) {
  if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(v);
}
