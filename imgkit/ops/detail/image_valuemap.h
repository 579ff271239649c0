#pragma once
// Image<T>: values mapped through the channel ranges in place. Included only
// by image.cpp.
#include "imgkit/image/detail/valueconversion.h"
#include "imgkit/image/image.h"
#include "imgkit/ops/detail/refusal.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <type_traits>
#include <vector>

// A window bound as an element. Integer types truncate it toward zero, and
// clamp it to the type first, so that a window reaching past the type (-5.5 on
// unsigned char) clips at the type's end instead of wrapping to 251; NaN gives
// 0. float keeps it, double widens it.
template <typename T>
T windowBound(float bound) {
  if constexpr (std::is_floating_point_v<T>) {
    return bound;
  } else {
    constexpr T kLowest = std::numeric_limits<T>::lowest();
    constexpr T kHighest = std::numeric_limits<T>::max();
    if (std::isnan(bound)) return 0;
    if (bound <= static_cast<float>(kLowest)) return kLowest;
    if (bound >= static_cast<float>(kHighest)) return kHighest;
    return static_cast<T>(bound);
  }
}

template <typename T>
void Image<T>::invert() {
  if (!m_data) {
    reportRefusal("invert", missingValuesReason(m_channels));
    return;
  }
  // min + max of each channel, formed first as the sum min + max - v is.
  std::vector<float> mirror(static_cast<size_t>(m_channels));
  for (int c = 0; c < m_channels; ++c) mirror[c] = getMin(c) + getMax(c);
  for (T* voxel = m_data; voxel < m_data + m_image_size; voxel += m_channels) {
    for (int c = 0; c < m_channels; ++c) voxel[c] = elementFromFloat<T>(mirror[c] - elementToFloat(voxel[c]));
  }
}

template <typename T>
void Image<T>::applyWindowLevel(bool inverse) {
  if (!m_data) {
    reportRefusal("applyWindowLevel", missingValuesReason(m_channels));
    return;
  }
  const T min = windowBound<T>(getMin(0));
  const T max = windowBound<T>(getMax(0));
  for (T* value = m_data; value < m_data + m_image_size; ++value) {
    T v = *value;
    if (v < min) v = min;
    if (v > max) v = max;
    if constexpr (std::is_floating_point_v<T>) {
      *value = inverse ? max - v : v - min;
    } else {
      // An integer difference that wraps into T: a signed char window
      // [-100, 100] maps 100 to -56.
      *value = elementFromInteger<T>(inverse ? int64_t{max} - v : int64_t{v} - min);
    }
  }
  if (m_verbose) std::cout << "Window/Level setting applied" << std::endl;
}
