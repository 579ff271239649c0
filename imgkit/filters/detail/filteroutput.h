#pragma once
#include "imgkit/image/imagebase.h"
#include "imgkit/filters/detail/filtersource.h"
#include "imgkit/filters/detail/rowcorrelation.h"

// What a filter operation writes: sizes (x, y, z, t) and channels per voxel.
struct OutputShape {
  int dims[4];
  int channels;
};

// Prints the line "Error: <reason>, cannot compute <what>!".
void reportFilterRefusal(const char* reason, const char* what);

// The output type of a derivative operation: outType, or the source's own
// type for 0. 0 after an error line when that type is unsigned or the source
// has no values to read.
int derivativeOutputType(const FilterSource& source, int outType, const char* what);

// The image a filter operation fills. A given image is used when it has
// exactly the shape and a buffer for it; writing into anything else would
// leave values or ranges past its end. Without one, a new image of the type
// code with that shape and the source's spacing, owned by the caller. Null
// after an error line (or initialize's own when memory ran out); a new image
// is then not left over.
ImageBase* prepareOutput(const ImageBase& source, int type, const OutputShape& shape, ImageBase* given,
                         const char* what);

// Writes results into an output from its first value on, stored as its
// element type exactly as putNext would store them, but through the typed
// buffer; after each call the cursor stands where putNext would have left it.
class OutputWriter {
 public:
  explicit OutputWriter(ImageBase& out);

  // Writes count voxels; the value of channel c of voxel i is channels[c][i].
  void writeVoxels(const float* const* channels, int channelCount, int count);
  // Writes count voxels of one channel.
  void writeValues(const float* values, int count) { writeVoxels(&values, 1, count); }

  // Stores count voxels of channelCount values from position on.
  using Store = void (*)(void* data, long long position, const float* const* channels, int channelCount,
                         int count);

 private:
  ImageBase& out_;
  void* data_ = nullptr;
  Store store_ = nullptr;
  long long position_ = 0;
};

// The smallest and largest result of a channel (or of channels that share a
// range), from 1e16 and -1e16; NaN results leave it unchanged.
struct RunningRange {
  float min = 1e16f;
  float max = -1e16f;

  void foldRow(const float* values, int count) { foldRowRange(values, count, &min, &max); }
};
