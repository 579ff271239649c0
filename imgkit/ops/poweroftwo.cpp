#include "imgkit/ops/poweroftwo.h"

#include <cstdint>

int nextPowerOfTwo(int n) {
  if (n < 0 || n > kLargestPowerOfTwo) return -1;
  // Bit by bit from the lowest set bit; 64 bits so the last doubling cannot
  // overflow on its way to 2^30.
  const uint64_t wanted = static_cast<uint64_t>(n);
  uint64_t power = wanted & (~wanted + 1);
  while (power < wanted) power <<= 1;
  return static_cast<int>(power);
}
