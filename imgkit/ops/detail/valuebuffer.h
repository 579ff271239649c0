#pragma once
// Sizing and taking value buffers for operations whose sizes derive from file
// headers: every product is formed in 64 bits and checked before anything is
// allocated.
#include "imgkit/image/alignedalloc.h"

#include <climits>
#include <cstdint>
#include <initializer_list>

// The product of the factors, or -1 when a factor is negative or the product
// passes INT_MAX: the library counts values, and alignedAlloc bytes, in int.
inline int64_t countWithinInt(std::initializer_list<int64_t> factors) {
  int64_t product = 1;
  for (const int64_t factor : factors) {
    if (factor < 0 || (factor > 0 && product > INT_MAX / factor)) return -1;
    product *= factor;
  }
  return product;
}

// A 16-byte aligned buffer for count values of T, or null when count or its
// bytes do not fit an int or memory is exhausted.
template <typename T>
T* allocateValues(int64_t count) {
  const int64_t bytes = countWithinInt({count, static_cast<int64_t>(sizeof(T))});
  if (bytes < 0) return nullptr;
  return static_cast<T*>(alignedAlloc(static_cast<int>(bytes), 16));
}
