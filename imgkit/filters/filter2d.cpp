/*
 * Correlates the first channel of each slice with an odd square kernel and writes a one-channel
 * image. Arguments and source are checked before an output is prepared, so a refused call leaves a
 * given image untouched. Each output row is built in one reused float buffer, folded into the
 * range and written in order; the border is filled once all rows are stored.
 */
#include "imgkit/filters/detail/filteroperations.h"
#include "imgkit/filters/detail/filteroutput.h"
#include "imgkit/filters/detail/rowcorrelation.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace {

constexpr const char* kWhat = "filtered image";

bool isRefused(int outType, const float* kernel, int size) {
  if (outType % 2 != 0) {
    reportFilterRefusal("unsigned data type", kWhat);
    return true;
  }
  if (!kernel) {
    std::cout << "Error: Cannot compute filtered image without filter!" << std::endl;
    return true;
  }
  if (size % 2 == 0) {
    std::cout << "Error: Window size must be an odd number!" << std::endl;
    return true;
  }
  // Zero was refused as even; a negative odd size gets this far, since -3 % 2 is -1.
  if (size < 1) {
    reportFilterRefusal("window size below 1", kWhat);
    return true;
  }
  return false;
}

}  // namespace

ImageBase* filterImage2D(FilterSource& source, int outType, const float* kernel, int size, ImageBase* out) {
  if (isRefused(outType, kernel, size)) return nullptr;
  if (!source.hasValues()) {
    reportFilterRefusal("image has no values", kWhat);
    return nullptr;
  }
  const int width = source.width();
  const int height = source.height();
  const OutputShape shape = {{width, height, source.depth(), source.image().getDim(3)}, 1};
  ImageBase* output = prepareOutput(source.image(), outType, shape, out, kWhat);
  if (!output) return nullptr;

  const int r = (size - 1) / 2;
  // A kernel wider than the image covers no pixel; its entries are not read.
  const bool hasInner = width > 2 * r && height > 2 * r;
  const TapList taps = hasInner ? squareKernelTaps(kernel, size, false) : TapList();
  std::vector<const float*> rows(hasInner ? static_cast<std::size_t>(size) : 0);
  std::vector<float> sums(static_cast<std::size_t>(width), 0.0f);
  OutputWriter writer(*output);
  RunningRange range;
  for (int z = 0; z < source.depth(); ++z) {
    for (int y = 0; y < height; ++y) {
      const bool isInnerRow = hasInner && y >= r && y < height - r;
      if (isInnerRow) {
        // An inner row exists only if size <= height, so the source was set up to hold size rows
        // and all these pointers stay valid together.
        for (int l = 0; l < size; ++l) rows[l] = source.row(y - r + l, z, 0);
        correlateRow(taps, rows.data(), r, width - r, sums.data());
      } else {
        // The writer only moves forward, so rows without results must be written too, or later
        // rows would land too high.
        std::fill(sums.begin(), sums.end(), 0.0f);
      }
      range.foldRow(sums.data(), width);
      writer.writeValues(sums.data(), width);
    }
  }
  // This copies from computed pixels, so it must follow the loop; without an inner region it
  // changes nothing and the output stays zero.
  output->fillBorder(r);
  output->setRange(range.min, range.max, 0);
  return output;
}
