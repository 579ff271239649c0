/*
 * Computes reference results for image operations one value at a time. Those that return an image
 * allocate it with imageLike and pass ownership to the caller; the mirror and the quarter turn
 * share moved, which copies each value to where a callable puts it. Only invert changes the image
 * it is given. Float sums round at each step, so loop order and the grouping of products are part
 * of the result.
 */
#pragma once
// The processing operations written the straightforward way: one virtual
// call per value (getValue, setValue, putNext) in the order each operation
// defines. The typed operations of the library must give the same bits; the
// benchmarks measure how much slower these are, and the tests compare.
#include "imgkit/image/createimage.h"
#include "imgkit/image/image.h"
#include "imgkit/ops/interpolation.h"
#include "imgkit/ops/texturelevel.h"

#include <memory>
#include <vector>

namespace naive {

// Takes over data type and channel count only; the caller fills in the values, and no range is set
// here.
inline std::unique_ptr<ImageBase> imageLike(const ImageBase& image, const int dim[4]) {
  std::unique_ptr<ImageBase> result(createImage(image.getDataType()));
  result->initialize(dim[0], dim[1], dim[2], dim[3], image.getChannels());
  return result;
}

inline std::unique_ptr<ImageBase> downsample(const ImageBase& image, const int factor[4]) {
  int size[4];
  // Integer division drops an incomplete block at the end: 5 columns by a factor of 2 give 2, and
  // column 4 is not read. Factors must be at least 1.
  for (int a = 0; a < 4; ++a) size[a] = image.getDim(a) / factor[a];
  std::unique_ptr<ImageBase> result = imageLike(image, size);
  // putNext takes no coordinates, so the cursor must start at the first value and the loops must
  // follow its order, channels innermost.
  result->resetCursor();
  const float blockSize = static_cast<float>(factor[0] * factor[1] * factor[2] * factor[3]);
  for (int tt = 0; tt < size[3]; ++tt)
    for (int zz = 0; zz < size[2]; ++zz)
      for (int yy = 0; yy < size[1]; ++yy)
        for (int xx = 0; xx < size[0]; ++xx)
          for (int c = 0; c < image.getChannels(); ++c) {
            float sum = 0.0f;
            for (int l = 0; l < factor[3]; ++l)
              for (int k = 0; k < factor[2]; ++k)
                for (int j = 0; j < factor[1]; ++j)
                  for (int i = 0; i < factor[0]; ++i) {
                    sum += image.getValue(factor[0] * xx + i, factor[1] * yy + j, factor[2] * zz + k,
                                          factor[3] * tt + l, c);
                  }
            result->putNext(sum / blockSize);
          }
  return result;
}

// Every value copied to the place that to(x, y, z, dim) gives it in a new
// image of sizes newDim.
template <typename Place>
std::unique_ptr<ImageBase> moved(const ImageBase& image, const int newDim[4], Place to) {
  const int dim[4] = {image.getDim(0), image.getDim(1), image.getDim(2), image.getDim(3)};
  std::unique_ptr<ImageBase> result = imageLike(image, newDim);
  for (int t = 0; t < dim[3]; ++t)
    for (int z = 0; z < dim[2]; ++z)
      for (int y = 0; y < dim[1]; ++y)
        for (int x = 0; x < dim[0]; ++x)
          for (int c = 0; c < image.getChannels(); ++c) {
            // The callable gets the source sizes, not newDim, and sets x, y and z; t and c stay.
            // It must give each value a place of its own.
            int place[3];
            to(x, y, z, dim, place);
            result->setValue(image.getValue(x, y, z, t, c), place[0], place[1], place[2], t, c);
          }
  return result;
}

// Mirrors along x and y.
inline std::unique_ptr<ImageBase> flipXY(const ImageBase& image) {
  const int dim[4] = {image.getDim(0), image.getDim(1), image.getDim(2), image.getDim(3)};
  return moved(image, dim, [](int x, int y, int z, const int* size, int* place) {
    place[0] = size[0] - 1 - x;
    place[1] = size[1] - 1 - y;
    place[2] = z;
  });
}

// A quarter turn about z: (x, y, z) goes to (y, W - 1 - x, z).
inline std::unique_ptr<ImageBase> rotateAboutZ(const ImageBase& image) {
  // Width and height change places: 4 wide and 2 high becomes 2 wide and 4 high, and (3, 1, z)
  // lands at (1, 0, z).
  const int turned[4] = {image.getDim(1), image.getDim(0), image.getDim(2), image.getDim(3)};
  return moved(image, turned, [](int x, int y, int z, const int* size, int* place) {
    place[0] = y;
    place[1] = size[0] - 1 - x;
    place[2] = z;
  });
}

inline void invert(ImageBase& image) {
  image.resetCursor();
  float value = 0.0f;
  // getNext steps past the value it reads and setPrevious writes back to that one, so the calls
  // must stay paired. Channels alternate, so i % channels picks the range. With a range of 100 to
  // 3000, 500 becomes 2600.
  for (int i = 0; image.getNext(&value); ++i) {
    const int c = i % image.getChannels();
    image.setPrevious(image.getMin(c) + image.getMax(c) - value);
  }
}

// toTexture8 and toTexture16 without padding.
template <typename Out>
std::vector<Out> texture(const ImageBase& image, double scale) {
  const int channels = image.getChannels();
  std::vector<Out> texels;
  texels.reserve(static_cast<size_t>(image.getDim(0)) * image.getDim(1) * image.getDim(2) * channels);
  for (int z = 0; z < image.getDim(2); ++z)
    for (int y = 0; y < image.getDim(1); ++y)
      for (int x = 0; x < image.getDim(0); ++x)
        for (int m = 0; m < channels; ++m) {
          // Each channel is scaled by its own range, and only time step 0 is read.
          texels.push_back(levelOf<Out>(image.getValue(x, y, z, 0, m), image.getMin(m), image.getMax(m), scale));
        }
  return texels;
}

inline std::vector<unsigned char> slice8(const ImageBase& image, int slice, int k) {
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<size_t>(image.getDim(0)) * image.getDim(1));
  for (int y = 0; y < image.getDim(1); ++y)
    for (int x = 0; x < image.getDim(0); ++x) {
      const float value = image.getValue(x, y, slice, 0, k);
      bytes.push_back(levelOf<unsigned char>(value, image.getMin(k), image.getMax(k), 255.0));
    }
  return bytes;
}

inline ImagePoint centerOfMass(const ImageBase& image) {
  double sum = 0.0, sumX = 0.0, sumY = 0.0, sumZ = 0.0;
  for (int z = 0; z < image.getDim(2); ++z)
    for (int y = 0; y < image.getDim(1); ++y)
      for (int x = 0; x < image.getDim(0); ++x) {
        // Weights count from the minimum: with minimum 100, values 100, 400 and 700 at x = 0, 1
        // and 2 give 1500 / 900 = 1.67. Their sum is the divisor, so it must not be 0.
        const double weight = static_cast<double>(image.getValue(x, y, z, 0, 0)) - image.getMin(0);
        sum += weight;
        sumX += weight * x;
        sumY += weight * y;
        sumZ += weight * z;
      }
  return {static_cast<float>(sumX / sum), static_cast<float>(sumY / sum), static_cast<float>(sumZ / sum)};
}

// Channel 0 at a point inside the trilinear box.
inline float trilinear(const ImageBase& image, float x, float y, float z) {
  // The cast cuts toward zero, which gives the lower neighbour only from 0 up; ix + 1 must exist
  // too. For x = 2.25, columns 2 and 3 weigh 0.75 and 0.25.
  const int ix = static_cast<int>(x), iy = static_cast<int>(y), iz = static_cast<int>(z);
  const float fx = x - ix, fy = y - iy, fz = z - iz;
  const float wx[2] = {1.0f - fx, fx}, wy[2] = {1.0f - fy, fy}, wz[2] = {1.0f - fz, fz};
  float sum = 0.0f;
  for (int d = 0; d < 2; ++d)
    for (int b = 0; b < 2; ++b)
      for (int a = 0; a < 2; ++a) sum += image.getValue(ix + a, iy + b, iz + d, 0, 0) * wx[a] * wy[b] * wz[d];
  return sum;
}

// Channel 0 at a point inside the tricubic box.
inline float tricubic(const ImageBase& image, float x, float y, float z) {
  // Samples ix - 1 to ix + 2 are read, so x must be at least 1 and below width - 2: 5.25 uses
  // columns 4 to 7 with fraction 0.25.
  const int ix = static_cast<int>(x), iy = static_cast<int>(y), iz = static_cast<int>(z);
  float wx[4], wy[4], wz[4];
  cubicWeights(x - ix, wx);
  cubicWeights(y - iy, wy);
  cubicWeights(z - iz, wz);
  float sum = 0.0f;
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) {
        // The three weights are multiplied first, unlike in trilinear; another grouping could
        // round differently.
        sum += image.getValue(ix - 1 + i, iy - 1 + j, iz - 1 + k, 0, 0) * (wx[i] * wy[j] * wz[k]);
      }
  return sum;
}

}  // namespace naive
