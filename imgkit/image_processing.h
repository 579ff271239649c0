#pragma once
// Image<T>: the processing and sampling operations. Included only by image.cpp.
//
// Not built yet: until they are, each does nothing and returns null (or 0),
// and nothing in the game calls them. They exist now because every virtual
// operation of ImageBase needs a body before Image can be instantiated.
#include "imgkit/image.h"

template <typename T>
ImageBase* Image<T>::downsample(int, int, int, int, bool) {
  return nullptr;
}

template <typename T>
void Image<T>::rotate90(int) {}

template <typename T>
void Image<T>::padToPowerOfTwo() {}

template <typename T>
void Image<T>::invert() {}

template <typename T>
void Image<T>::applyWindowLevel(bool) {}

template <typename T>
void Image<T>::getTrilinear(float*, float, float, float) const {}

template <typename T>
float Image<T>::getTrilinearValue(float, float, float) const {
  return 0.0f;
}

template <typename T>
void Image<T>::getTricubic(float*, float, float, float) const {}

template <typename T>
float Image<T>::getTricubicValue(float, float, float) const {
  return 0.0f;
}

template <typename T>
void Image<T>::flip(bool, bool, bool, bool) {}

template <typename T>
unsigned char* Image<T>::toTexture8(unsigned char*, bool) const {
  return nullptr;
}

template <typename T>
unsigned short* Image<T>::toTexture16(unsigned short*, bool) const {
  return nullptr;
}

template <typename T>
unsigned char* Image<T>::getSlice8(unsigned char*, int, int, bool) const {
  return nullptr;
}

template <typename T>
ImagePoint Image<T>::centerOfMass() const {
  return ImagePoint();
}
