#pragma once
// Image<T>: the value-weighted centre of the first volume. Included only by
// image.cpp.
#include "imgkit/image/detail/valueconversion.h"
#include "imgkit/image/image.h"
#include "imgkit/ops/detail/refusal.h"
#include "imgkit/ops/detail/volumeview.h"

#include <limits>

// Weights are channel 0 above the channel's minimum, summed in double, z
// outermost. Weights that sum to 0 give no centre: NaN or infinite
// coordinates, as the division says. The quotients are narrowed as double
// values are, so one beyond the float range becomes an infinity.
template <typename T>
ImagePoint Image<T>::centerOfMass() const {
  const VolumeView<T> volume(*this);
  if (!volume.values) {
    reportRefusal("centerOfMass", missingValuesReason(volume.channels));
    constexpr float kNoCentre = std::numeric_limits<float>::quiet_NaN();
    return {kNoCentre, kNoCentre, kNoCentre};
  }
  const double min = getMin(0);
  double sum = 0.0, sumX = 0.0, sumY = 0.0, sumZ = 0.0;
  for (int64_t z = 0; z < volume.dim[2]; ++z) {
    for (int64_t y = 0; y < volume.dim[1]; ++y) {
      const T* value = volume.voxel(0, y, z);
      for (int64_t x = 0; x < volume.dim[0]; ++x, value += volume.channels) {
        const double weight = static_cast<double>(elementToFloat(*value)) - min;
        sum += weight;
        sumX += weight * static_cast<double>(x);
        sumY += weight * static_cast<double>(y);
        sumZ += weight * static_cast<double>(z);
      }
    }
  }
  return {elementToFloat(sumX / sum), elementToFloat(sumY / sum), elementToFloat(sumZ / sum)};
}
