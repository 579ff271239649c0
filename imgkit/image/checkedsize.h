#pragma once
#include <cstdint>
#include <initializer_list>

// Sizes from file headers multiply to anything: the product of factors in
// 64 bits, false (product 0) when it does not fit.
inline bool checkedProduct(std::initializer_list<int64_t> factors, int64_t& product) {
  int64_t result = 1;
  for (int64_t factor : factors) {
    if (__builtin_mul_overflow(result, factor, &result)) {
      product = 0;
      return false;
    }
  }
  product = result;
  return true;
}
