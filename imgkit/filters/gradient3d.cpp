/*
 * Computes the 3D gradient with a 3 x 3 x 3 kernel, one set of taps per axis, and can add the
 * source value as a fourth channel. For each inner row, nine source rows are correlated into three
 * float buffers, limited to what a narrow output type holds, folded into one range and written.
 * The limiting comes before the folding, so the range describes the limited values.
 */
#include "imgkit/filters/detail/filteroperations.h"
#include "imgkit/filters/detail/filteroutput.h"
#include "imgkit/filters/detail/rowcorrelation.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace {

constexpr const char* kGradient = "gradient";

// What the narrow output types can hold; results beyond are limited to it,
// not wrapped, and counted.
struct OutputLimits {
  bool isLimited = false;
  float lower = 0.0f;
  float upper = 0.0f;
};

// Every other type gives isLimited = false, and its bounds are then not used.
OutputLimits limitsOf(int type) {
  if (type == kTypeByte) return {true, -128.0f, 127.0f};
  if (type == kTypeShort) return {true, -32768.0f, 32767.0f};
  return {};
}

// All three rows are raised first, then lowered: each change counts once.
long long limitRows(const OutputLimits& limits, std::vector<float>* sums, int x0, int x1) {
  long long changes = 0;
  for (int c = 0; c < 3; ++c) {
    for (int x = x0; x < x1; ++x) {
      // NaN fails this test and the upper one, so it passes through uncounted.
      if (sums[c][x] < limits.lower) {
        sums[c][x] = limits.lower;
        ++changes;
      }
    }
  }
  for (int c = 0; c < 3; ++c) {
    for (int x = x0; x < x1; ++x) {
      if (sums[c][x] > limits.upper) {
        sums[c][x] = limits.upper;
        ++changes;
      }
    }
  }
  return changes;
}

}  // namespace

// Without keepBorder each size shrinks by 2, so 5 x 5 x 5 becomes 3 x 3 x 3; with it the size
// stays and border voxels get a gradient of 0.
ImageBase* gradientImage3D(FilterSource& source, int outType, const float* kernel, bool keepBorder,
                           bool addValue, ImageBase* out) {
  const int type = derivativeOutputType(source, outType, kGradient);
  if (type == 0) return nullptr;
  if (!kernel) kernel = kGradientKernel3D;
  const int width = source.width();
  const int height = source.height();
  const int depth = source.depth();
  if (!keepBorder && (width < 3 || height < 3 || depth < 3)) {
    reportFilterRefusal("image too small", kGradient);
    return nullptr;
  }
  const OutputLimits limits = limitsOf(type);
  const int s = keepBorder ? 0 : 1;
  const int outWidth = width - 2 * s;
  const int channelCount = addValue ? 4 : 3;
  const OutputShape shape = {{outWidth, height - 2 * s, depth - 2 * s, 1}, channelCount};
  ImageBase* output = prepareOutput(source.image(), type, shape, out, kGradient);
  if (!output) return nullptr;
  if (source.isVerbose()) std::cout << "Computing 3D gradient..." << std::endl;

  const TapList taps[3] = {cubeKernelTaps(kernel, CubeAxis::X), cubeKernelTaps(kernel, CubeAxis::Y),
                           cubeKernelTaps(kernel, CubeAxis::Z)};
  // The edge columns are never computed and stay 0.
  std::vector<float> sums[3];
  for (std::vector<float>& channel : sums) channel.assign(static_cast<std::size_t>(width), 0.0f);
  const float* channels[4] = {sums[0].data() + s, sums[1].data() + s, sums[2].data() + s, nullptr};
  OutputWriter writer(*output);
  RunningRange range;
  long long limitedCount = 0;
  for (int z = s; z < depth - s; ++z) {
    for (int y = s; y < height - s; ++y) {
      if (z > 0 && z < depth - 1 && y > 0 && y < height - 1) {
        const float* rows[9];
        for (int dz = 0; dz < 3; ++dz) {
          // The index must match the row number in the taps: the centre row y of slice z is 1 + 3
          // * 1 = 4. All nine pointers must stay valid until the sums are done.
          for (int dy = 0; dy < 3; ++dy) rows[dy + 3 * dz] = source.row(y - 1 + dy, z - 1 + dz, 0);
        }
        for (int c = 0; c < 3; ++c) correlateRow(taps[c], rows, 1, width - 1, sums[c].data());
        if (limits.isLimited) limitedCount += limitRows(limits, sums, 1, width - 1);
      } else {
        for (std::vector<float>& channel : sums) std::fill(channel.begin(), channel.end(), 0.0f);
      }
      for (int c = 0; c < 3; ++c) range.foldRow(channels[c], outWidth);
      // Fetched only after the sums, because this call may reuse the cache slot of one of the nine
      // rows. Border voxels that are kept get their source value beside a zero gradient.
      if (addValue) channels[3] = source.row(y, z, 0) + s;
      writer.writeVoxels(channels, channelCount, outWidth);
    }
  }
  for (int c = 0; c < 3; ++c) output->setRange(range.min, range.max, c);
  if (addValue) output->setRange(source.image().getMin(0), source.image().getMax(0), 3);
  if (source.isVerbose()) std::cout << "Done. Range = [" << range.min << ".." << range.max << "]" << std::endl;
  if (limitedCount > 0) std::cout << "Warning: " << limitedCount << " values exceeded." << std::endl;
  return output;
}
