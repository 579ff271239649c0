#pragma once
// Image<T>: mirroring, quarter turns and padding to powers of two. Each moves
// whole voxels into a new buffer and keeps the old one when that fails.
// Included only by image.cpp.
#include "imgkit/image/image.h"
#include "imgkit/ops/detail/refusal.h"
#include "imgkit/ops/detail/valuebuffer.h"
#include "imgkit/ops/detail/voxelplacement.h"
#include "imgkit/ops/poweroftwo.h"

#include <iostream>

// Where x, y, z and t go in a quarter turn about each axis: about x a voxel
// (x, y, z) lands at (x, z, H-1-y), about y at (D-1-z, y, x), about z at
// (y, W-1-x, z). Every volume turns alike.
constexpr AxisMove kQuarterTurns[3][4] = {
    {{0, false}, {2, true}, {1, false}, {3, false}},
    {{2, false}, {1, false}, {0, true}, {3, false}},
    {{1, true}, {0, false}, {2, false}, {3, false}},
};

template <typename T>
void Image<T>::flip(bool flipX, bool flipY, bool flipZ, bool flipT) {
  if (!m_data) {
    reportRefusal("flip", missingValuesReason(m_channels));
    return;
  }
  const bool isFlipped[4] = {flipX, flipY, flipZ, flipT};
  AxisMove moves[4];
  for (int axis = 0; axis < 4; ++axis) moves[axis] = {axis, isFlipped[axis]};
  T* moved =
      placedCopy("flip", m_data, m_dim, m_channels, m_image_size, placeVoxels(m_dim, m_dim, m_channels, moves));
  if (moved) setData(moved);
}

template <typename T>
void Image<T>::rotate90(int axis) {
  if (axis < 0 || axis > 2) {
    reportRefusal("rotate90", "the axis must be 0, 1 or 2");
    return;
  }
  if (!m_data) {
    reportRefusal("rotate90", missingValuesReason(m_channels));
    return;
  }
  const AxisMove* moves = kQuarterTurns[axis];
  int turnedDim[4];
  float turnedSpacing[4];
  for (int a = 0; a < 4; ++a) {
    turnedDim[moves[a].to] = m_dim[a];
    turnedSpacing[moves[a].to] = m_spacing[a];
  }
  T* moved = placedCopy("rotate90", m_data, m_dim, m_channels, m_image_size,
                        placeVoxels(m_dim, turnedDim, m_channels, moves));
  if (!moved) return;
  setData(moved);
  setGeometry(turnedDim);
  setSpacing(turnedSpacing[0], turnedSpacing[1], turnedSpacing[2], turnedSpacing[3]);
  if (m_verbose) std::cout << "Rotated image around axis " << axis << std::endl;
}

template <typename T>
void Image<T>::padToPowerOfTwo() {
  if (!m_data) return;
  const int paddedDim[4] = {nextPowerOfTwo(m_dim[0]), nextPowerOfTwo(m_dim[1]), m_dim[2], m_dim[3]};
  const int64_t count = countWithinInt({paddedDim[0], paddedDim[1], paddedDim[2], paddedDim[3], m_channels});
  if (count < 0) {  // a size nextPowerOfTwo refuses (-1) fails the count too
    reportRefusal("padToPowerOfTwo", kTooLarge);
    return;
  }
  T* padded = placedCopy("padToPowerOfTwo", m_data, m_dim, m_channels, count,
                         placeVoxels(m_dim, paddedDim, m_channels, kUnmoved));
  if (!padded) return;
  setData(padded);
  setGeometry(paddedDim);
  if (m_verbose) {
    std::cout << "Scaled to power of two, new width = " << m_dim[0] << ", height = " << m_dim[1] << std::endl;
  }
}
