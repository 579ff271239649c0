/*
 * Provides the output side of the filters: choosing the type, accepting or creating the image, and
 * storing float rows in it. The element type is resolved once, when an OutputWriter is built, by
 * trying each Image<U> and keeping its buffer with a matching store function. Every later write
 * goes through that function pointer, while the writer's position, counted in values rather than
 * voxels, is copied to the image's cursor.
 */
#include "imgkit/image/createimage.h"
#include "imgkit/image/detail/valueconversion.h"
#include "imgkit/image/image.h"
#include "imgkit/filters/detail/filteroutput.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <iostream>

void reportFilterRefusal(const char* reason, const char* what) {
  std::cout << "Error: " << reason << ", cannot compute " << what << "!" << std::endl;
}

namespace {

bool hasShape(const ImageBase& image, const OutputShape& shape) {
  for (int i = 0; i < 4; ++i) {
    if (image.getDim(i) != shape.dims[i]) return false;
  }
  return image.getChannels() == shape.channels;
}

bool hasNoVoxels(const OutputShape& shape) {
  return shape.channels == 0 || shape.dims[0] == 0 || shape.dims[1] == 0 || shape.dims[2] == 0 ||
         shape.dims[3] == 0;
}

// Voxel i occupies kChannels neighbouring values: with three channels, channel 1 of voxel 2 goes
// to out[7].
template <typename U, int kChannels>
void storeInterleaved(U* out, const float* const* channels, int count) {
  if constexpr (std::is_same_v<U, float> && kChannels == 1) {
    std::memcpy(out, channels[0], static_cast<std::size_t>(count) * sizeof(float));  // stored as they are
    return;
  }
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < kChannels; ++c) out[kChannels * i + c] = elementFromFloat<U>(channels[c][i]);
  }
}

// The filters give one to four channels; a fixed count lets the compiler
// unroll the interleaving.
template <typename U>
void storeVoxels(void* data, long long position, const float* const* channels, int channelCount, int count) {
  U* out = static_cast<U*>(data) + position;
  switch (channelCount) {
    case 1: storeInterleaved<U, 1>(out, channels, count); return;
    case 2: storeInterleaved<U, 2>(out, channels, count); return;
    case 3: storeInterleaved<U, 3>(out, channels, count); return;
    case 4: storeInterleaved<U, 4>(out, channels, count); return;
    default:
      // Handles more than four channels; writeVoxels has already turned away counts of zero or
      // less.
      for (int i = 0; i < count; ++i) {
        for (int c = 0; c < channelCount; ++c) *out++ = elementFromFloat<U>(channels[c][i]);
      }
  }
}

template <typename U>
bool bindBuffer(ImageBase& out, void** data, OutputWriter::Store* store) {
  auto* typed = dynamic_cast<Image<U>*>(&out);
  if (!typed) return false;
  *data = typed->getData();
  *store = &storeVoxels<U>;
  return true;
}

// One cast here instead of a virtual putNext per value. Null for an image
// without a buffer.
void* typedBuffer(ImageBase& out, OutputWriter::Store* store) {
  void* data = nullptr;
  // The chain stops at the first type that matches, even if its buffer is null. If none matches,
  // data stays null and store is not set, so callers must test the result before using store.
  bindBuffer<signed char>(out, &data, store) || bindBuffer<unsigned char>(out, &data, store) ||
      bindBuffer<short>(out, &data, store) || bindBuffer<unsigned short>(out, &data, store) ||
      bindBuffer<int>(out, &data, store) || bindBuffer<unsigned int>(out, &data, store) ||
      bindBuffer<float>(out, &data, store) || bindBuffer<double>(out, &data, store);
  return data;
}

}  // namespace

int derivativeOutputType(const FilterSource& source, int outType, const char* what) {
  const int type = outType == 0 ? source.image().getDataType() : outType;
  // Derivatives take both signs, so an unsigned result is refused, also when it comes from the
  // source's own type.
  if (type % 2 != 0) {
    reportFilterRefusal("unsigned data type", what);
    return 0;
  }
  if (!source.hasValues()) {
    reportFilterRefusal("image has no values", what);
    return 0;
  }
  return type;
}

ImageBase* prepareOutput(const ImageBase& source, int type, const OutputShape& shape, ImageBase* given,
                         const char* what) {
  if (given) {
    // Nothing has been written to the given image yet, so a refusal leaves it as it was.
    if (!hasShape(*given, shape)) {
      reportFilterRefusal("output image has the wrong size", what);
      return nullptr;
    }
    OutputWriter::Store unused;
    // An image without voxels needs no buffer, as nothing will be stored in it.
    if (!hasNoVoxels(shape) && !typedBuffer(*given, &unused)) {
      reportFilterRefusal("output image has no values", what);
      return nullptr;
    }
    // A given image keeps its own element type and spacing; type applies only to a new one.
    return given;
  }
  ImageBase* created = createImage(type);
  if (!created) {
    reportFilterRefusal("unknown data type", what);
    return nullptr;
  }
  created->initialize(shape.dims[0], shape.dims[1], shape.dims[2], shape.dims[3], shape.channels);
  created->setSpacing(source.getSpacing(0), source.getSpacing(1), source.getSpacing(2), source.getSpacing(3));
  // Failure of initialize is recognised by the shape it leaves; the new image has no other owner
  // yet, so it is deleted here.
  if (!hasShape(*created, shape)) {  // initialize has said why
    delete created;
    return nullptr;
  }
  return created;
}

OutputWriter::OutputWriter(ImageBase& out) : out_(out) {
  // Puts the cursor at the first value, in step with position_, which starts at 0.
  out_.resetCursor();
  data_ = typedBuffer(out, &store_);
}

void OutputWriter::writeVoxels(const float* const* channels, int channelCount, int count) {
  if (!data_ || channelCount <= 0) return;
  // Like putNext, never past the last value.
  const long long room = (out_.m_image_size - position_) / channelCount;
  // Only whole voxels are written: with 7 values left and 3 channels, room is 2 and the last value
  // stays untouched.
  const int written = static_cast<int>(std::min<long long>(count, room));
  if (written <= 0) return;
  store_(data_, position_, channels, channelCount, written);
  // Four voxels of two channels advance the position by 8.
  position_ += static_cast<long long>(written) * channelCount;
  out_.m_cursor = static_cast<int>(position_);
}
