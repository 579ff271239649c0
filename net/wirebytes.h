#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Little-endian numbers at a byte position of a message. Built from explicit
// shifts, so neither the host's byte order nor the alignment of the position
// matters; floats travel as their IEEE 754 bit patterns.
namespace wire {

template <typename Bits>
void putBits(uint8_t* at, Bits value) {
  for (std::size_t i = 0; i < sizeof(Bits); ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

template <typename Bits>
Bits getBits(const uint8_t* at) {
  Bits value = 0;
  for (std::size_t i = 0; i < sizeof(Bits); ++i) value |= static_cast<Bits>(at[i]) << (8 * i);
  return value;
}

// A float or double by its bit pattern, an unsigned integer of its size.
template <typename Real, typename Bits>
void putReal(uint8_t* at, Real value) {
  static_assert(sizeof(Real) == sizeof(Bits), "a real travels as an integer of its size");
  Bits bits;
  std::memcpy(&bits, &value, sizeof bits);
  putBits(at, bits);
}

template <typename Real, typename Bits>
Real getReal(const uint8_t* at) {
  static_assert(sizeof(Real) == sizeof(Bits), "a real travels as an integer of its size");
  const Bits bits = getBits<Bits>(at);
  Real value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline void putInt32(uint8_t* at, int32_t value) { putBits(at, static_cast<uint32_t>(value)); }
inline int32_t getInt32(const uint8_t* at) { return static_cast<int32_t>(getBits<uint32_t>(at)); }
inline void putFloat(uint8_t* at, float value) { putReal<float, uint32_t>(at, value); }
inline float getFloat(const uint8_t* at) { return getReal<float, uint32_t>(at); }
inline void putDouble(uint8_t* at, double value) { putReal<double, uint64_t>(at, value); }
inline double getDouble(const uint8_t* at) { return getReal<double, uint64_t>(at); }

}  // namespace wire
