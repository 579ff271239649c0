#pragma once
#include "imgkit/image/createimage.h"
#include "imgkit/image/image.h"

#include <functional>
#include <memory>

// Test images whose values follow a formula of their position.
using VoxelFormula = std::function<float(int x, int y, int z, int c)>;

// A W x H x D image of the type code (one volume), every value set from the
// formula and its channel ranges computed.
inline std::unique_ptr<ImageBase> filledImage(int code, int W, int H, int D, int C, const VoxelFormula& value) {
  std::unique_ptr<ImageBase> image(createImage(code));
  image->initialize(W, H, D, 1, C);
  for (int z = 0; z < D; ++z) {
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        for (int c = 0; c < C; ++c) image->setValue(value(x, y, z, c), x, y, z, 0, c);
      }
    }
  }
  image->computeRange();
  return image;
}

// Channel c of voxel (x, y, z) at t = 0.
inline float valueAt(const ImageBase& image, int x, int y, int z, int c) { return image.getValue(x, y, z, 0, c); }
