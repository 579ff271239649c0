#pragma once
#include <cstdint>
#include <cstring>

// Little-endian numbers at a byte position of a message. Built from explicit
// shifts, so neither the host's byte order nor the alignment of the position
// matters; floats travel as their IEEE 754 bit patterns.
namespace wire {

inline void putUint32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint32_t getUint32(const uint8_t* at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(at[i]) << (8 * i);
  return value;
}

inline void putUint64(uint8_t* at, uint64_t value) {
  for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint64_t getUint64(const uint8_t* at) {
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value |= static_cast<uint64_t>(at[i]) << (8 * i);
  return value;
}

inline void putInt32(uint8_t* at, int32_t value) { putUint32(at, static_cast<uint32_t>(value)); }
inline int32_t getInt32(const uint8_t* at) { return static_cast<int32_t>(getUint32(at)); }

inline void putFloat(uint8_t* at, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  putUint32(at, bits);
}

inline float getFloat(const uint8_t* at) {
  const uint32_t bits = getUint32(at);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline void putDouble(uint8_t* at, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  putUint64(at, bits);
}

inline double getDouble(const uint8_t* at) {
  const uint64_t bits = getUint64(at);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace wire
