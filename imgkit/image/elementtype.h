#pragma once

// Element type codes of the image library. They are the OpenGL type values, so
// that an image's type can be handed to OpenGL as is; they are spelled out here
// because the library includes no GL header.
constexpr int kTypeByte = 5120;           // signed char
constexpr int kTypeUnsignedByte = 5121;   // unsigned char
constexpr int kTypeShort = 5122;          // short
constexpr int kTypeUnsignedShort = 5123;  // unsigned short
constexpr int kTypeInt = 5124;            // int
constexpr int kTypeUnsignedInt = 5125;    // unsigned int
constexpr int kTypeFloat = 5126;          // float
constexpr int kTypeDouble = 5130;         // double

// The code of an element type; only the eight image element types have one.
template <typename T>
struct ElementCode;

template <> struct ElementCode<signed char> { static constexpr int value = kTypeByte; };
template <> struct ElementCode<unsigned char> { static constexpr int value = kTypeUnsignedByte; };
template <> struct ElementCode<short> { static constexpr int value = kTypeShort; };
template <> struct ElementCode<unsigned short> { static constexpr int value = kTypeUnsignedShort; };
template <> struct ElementCode<int> { static constexpr int value = kTypeInt; };
template <> struct ElementCode<unsigned int> { static constexpr int value = kTypeUnsignedInt; };
template <> struct ElementCode<float> { static constexpr int value = kTypeFloat; };
template <> struct ElementCode<double> { static constexpr int value = kTypeDouble; };
