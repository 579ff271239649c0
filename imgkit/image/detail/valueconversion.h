#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

// Conversions between the floats that image access exchanges and the element
// types.

// The low sizeof(T) bytes of an integer, as the integer element type T:
// 200 as signed char is -56, -1 as unsigned short is 65535.
template <typename T>
T elementFromInteger(int64_t whole) {
  static_assert(std::is_integral_v<T>);
  using Unsigned = std::make_unsigned_t<T>;
  const Unsigned lowBits = static_cast<Unsigned>(static_cast<uint64_t>(whole));
  T element;
  std::memcpy(&element, &lowBits, sizeof element);
  return element;
}

// A float stored as T. Integer types: truncated toward zero to 64 bits, then
// the low sizeof(T) bytes, so values wrap (300.7 -> 44 in unsigned char, -1 ->
// 255). A value with no 64-bit integer (NaN, infinity, |v| >= 2^63) stores 0,
// where a direct cast would be undefined. float is stored as is, double
// widened exactly.
template <typename T>
T elementFromFloat(float value) {
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(value);
  } else {
    int64_t whole = 0;
    if (value >= -0x1p63f && value < 0x1p63f) whole = static_cast<int64_t>(value);
    return elementFromInteger<T>(whole);
  }
}

// The nearest float to an element: exact for 8- and 16-bit types, rounded for
// large 32-bit integers; a double beyond the float range becomes an infinity.
template <typename T>
float elementToFloat(T element) {
  if constexpr (std::is_same_v<T, double>) {
    // From half a step above the largest float on, the nearest float is infinity.
    constexpr double kOverflow = 0x1p128 - 0x1p103;
    if (std::isnan(element)) return std::numeric_limits<float>::quiet_NaN();
    if (element >= kOverflow) return std::numeric_limits<float>::infinity();
    if (element <= -kOverflow) return -std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(element);
}
