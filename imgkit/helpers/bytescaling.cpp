/*
 * Turns floats into display bytes, either by limiting them or by keeping the low bits of their
 * whole part.
 */
#include "imgkit/helpers/detail/bytescaling.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace imgkit {

unsigned char clampedByte(float v) {
  // Written negated so that NaN also gives 0 and never reaches the cast.
  if (!(v > 0.0f)) return 0;
  if (v > 255.0f) return 255;
  return static_cast<unsigned char>(v);
}

unsigned char lowByte(float v) {
  int64_t whole = 0;
  if (v >= 0x1p63f) {
    whole = std::numeric_limits<int64_t>::max();
  } else if (v < -0x1p63f) {
    whole = std::numeric_limits<int64_t>::min();
  } else if (!std::isnan(v)) {
    whole = static_cast<int64_t>(v);
  }
  return static_cast<unsigned char>(static_cast<uint64_t>(whole));
}

}  // namespace imgkit
