#pragma once
// Image<T>: the filters and derivatives. Included only by image.cpp.
//
// Not built yet: until they are, each does nothing and returns null (or 0),
// and nothing in the game calls them. They exist now because every virtual
// operation of ImageBase needs a body before Image can be instantiated.
#include "imgkit/image.h"

template <typename T>
ImageBase* Image<T>::filter2D(int, const float*, int, ImageBase*) const {
  return nullptr;
}

template <typename T>
void Image<T>::fillBorder(int) {}

template <typename T>
ImageBase* Image<T>::gradient2D(int, const float*, bool, ImageBase*) const {
  return nullptr;
}

template <typename T>
ImageBase* Image<T>::hessian2D(int, const float*, ImageBase*) const {
  return nullptr;
}

template <typename T>
ImageBase* Image<T>::gradient3D(int, const float*, bool, bool, ImageBase*) const {
  return nullptr;
}