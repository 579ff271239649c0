/*
 * Computes the 2D gradient and the Hessian of each slice by correlating rows with a 3 x 3 kernel,
 * stored and transposed. Rows come from a FilterSource, are summed into float buffers, folded into
 * a running range and written in order of y within z, since the writer is given no position. The
 * Hessian needs a gradient: an image with two or more channels is taken as one, and a one-channel
 * image has its gradient computed first. Border voxels have no full neighbourhood and count as 0.
 */
#include "imgkit/filters/detail/filteroperations.h"
#include "imgkit/filters/detail/filteroutput.h"
#include "imgkit/filters/detail/rowcorrelation.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kGradient = "gradient";
constexpr const char* kHessian = "hessian";

// Rows y - 1, y and y + 1 of slice z, channel c: the rows of the 3 x 3 taps.
void fetchRows(FilterSource& source, int y, int z, int c, const float** rows) {
  for (int l = 0; l < 3; ++l) rows[l] = source.row(y - 1 + l, z, c);
}

// The gradient taken first for the Hessian of a one-channel image. In an 8-
// or 16-bit type its values wrap (a char edge of 40 gives -160), and an
// unsigned type cannot hold it at all, so those take it in float.
int intermediateGradientType(int sourceType) {
  const bool isNarrowOrUnsigned = sourceType == kTypeByte || sourceType == kTypeShort || sourceType % 2 != 0;
  return isNarrowOrUnsigned ? kTypeFloat : sourceType;
}

// Expects channels 0 and 1 of source to be the gradient as gradientImage2D writes it. Channel 0 of
// the result is the stored kernel on gradient channel 0, channel 1 the transposed kernel on
// channel 0, and channel 2 the transposed kernel on channel 1.
ImageBase* hessianOfGradient(FilterSource& source, const float* kernel, ImageBase* output) {
  const int width = source.width();
  const int height = source.height();
  const TapList stored = squareKernelTaps(kernel, 3, false);
  const TapList transposed = squareKernelTaps(kernel, 3, true);
  std::vector<float> sums[3];
  for (std::vector<float>& channel : sums) channel.assign(static_cast<std::size_t>(width), 0.0f);
  const float* channels[3] = {sums[0].data(), sums[1].data(), sums[2].data()};
  OutputWriter writer(*output);
  RunningRange ranges[3];
  for (int z = 0; z < source.depth(); ++z) {
    for (int y = 0; y < height; ++y) {
      if (y > 0 && y < height - 1) {
        const float* g0[3];
        const float* g1[3];
        // Six row pointers are in use at once here, so a caching source must hold at least six
        // rows or the first would be overwritten.
        fetchRows(source, y, z, 0, g0);
        fetchRows(source, y, z, 1, g1);
        correlateRow(stored, g0, 1, width - 1, sums[0].data());
        correlateRow(transposed, g0, 1, width - 1, sums[1].data());
        correlateRow(transposed, g1, 1, width - 1, sums[2].data());
      } else {
        // Without this, the last row would repeat the sums of the row before it.
        for (std::vector<float>& channel : sums) std::fill(channel.begin(), channel.end(), 0.0f);
      }
      for (int c = 0; c < 3; ++c) ranges[c].foldRow(channels[c], width);
      writer.writeVoxels(channels, 3, width);
    }
  }
  for (int c = 0; c < 3; ++c) output->setRange(ranges[c].min, ranges[c].max, c);
  return output;
}

}  // namespace

// Returns null when the type is refused, the image is too small or no output can be prepared.
// Without keepBorder the outer rows and columns are left out: 5 x 4 becomes 3 x 2.
ImageBase* gradientImage2D(FilterSource& source, int outType, const float* kernel, bool keepBorder,
                           ImageBase* out) {
  const int type = derivativeOutputType(source, outType, kGradient);
  if (type == 0) return nullptr;
  if (!kernel) kernel = kGradientKernel2D;
  const int width = source.width();
  const int height = source.height();
  if (!keepBorder && (width < 3 || height < 3)) {
    reportFilterRefusal("image too small", kGradient);
    return nullptr;
  }
  const int s = keepBorder ? 0 : 1;
  const int outWidth = width - 2 * s;
  const OutputShape shape = {{outWidth, height - 2 * s, source.depth(), 1}, 2};
  ImageBase* output = prepareOutput(source.image(), type, shape, out, kGradient);
  if (!output) return nullptr;

  const TapList stored = squareKernelTaps(kernel, 3, false);
  const TapList transposed = squareKernelTaps(kernel, 3, true);
  // The edge columns are never computed and stay 0.
  std::vector<float> g0(static_cast<std::size_t>(width), 0.0f);
  std::vector<float> g1(static_cast<std::size_t>(width), 0.0f);
  // Skipping s columns lines the buffers up with the output: for width 5 and s = 1, columns 1 to 3
  // are written, exactly those computed.
  const float* channels[2] = {g0.data() + s, g1.data() + s};
  OutputWriter writer(*output);
  RunningRange range;
  for (int z = 0; z < source.depth(); ++z) {
    for (int y = s; y < height - s; ++y) {
      if (y > 0 && y < height - 1) {
        const float* rows[3];
        fetchRows(source, y, z, 0, rows);
        correlateRow(stored, rows, 1, width - 1, g0.data());
        correlateRow(transposed, rows, 1, width - 1, g1.data());
      } else {
        std::fill(g0.begin(), g0.end(), 0.0f);
        std::fill(g1.begin(), g1.end(), 0.0f);
      }
      range.foldRow(channels[0], outWidth);
      range.foldRow(channels[1], outWidth);
      writer.writeVoxels(channels, 2, outWidth);
    }
  }
  output->setRange(range.min, range.max, 0);
  output->setRange(range.min, range.max, 1);
  return output;
}

ImageBase* hessianImage2D(FilterSource& source, int outType, const float* kernel, ImageBase* out) {
  const int type = derivativeOutputType(source, outType, kHessian);
  if (type == 0) return nullptr;
  if (!kernel) kernel = kGradientKernel2D;
  const ImageBase& image = source.image();
  const OutputShape shape = {{source.width(), source.height(), source.depth(), 1}, 3};
  ImageBase* output = prepareOutput(image, type, shape, out, kHessian);
  if (!output) return nullptr;
  if (image.getChannels() >= 2) return hessianOfGradient(source, kernel, output);

  ImageBase* gradient = image.gradient2D(intermediateGradientType(image.getDataType()), kernel, true, nullptr);
  ImageBase* result = gradient ? gradient->hessian2D(type, kernel, output) : nullptr;
  delete gradient;
  // An output made here is freed on failure, but one the caller passed in stays the caller's.
  if (!result && output != out) delete output;
  return result;
}
