// Truncation of a double to int32 for drawing positions, sizes and scores.
#pragma once

#include <cstdint>

// Truncation toward zero that stays defined for any double: values beyond the
// int32 range saturate and NaN gives 0.
inline int32_t truncInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}
