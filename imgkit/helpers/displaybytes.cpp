/*
 * Turns float arrays, vector fields and images into display bytes. The texture functions go over
 * the same positions up to twice: first to find the range if none is given, then to scale each
 * value and write its byte. Source rows are W positions apart but texture rows w bytes apart, so
 * reading and writing use different offsets. channelsToRgba packs its pixels without padding and
 * keeps one range per channel.
 */
#include "imgkit/helpers/displaybytes.h"

#include "imgkit/ops/poweroftwo.h"
#include "imgkit/helpers/detail/bytescaling.h"
#include "imgkit/helpers/detail/square.h"

#include <algorithm>
#include <cmath>

namespace imgkit {
namespace {

// The range must not be empty, or this divides by 0. With a range of 0 to 10, v = 5 gives 127.5,
// which becomes byte 127.
float scaled(float v, const ValueRange& range) { return (v - range.min) * 255.0f / (range.max - range.min); }

float pairLength(float a, float b) { return std::sqrt(square(a) + square(b)); }

// The range of lengths, from the smallest and largest squared length.
template <typename ForEachSquare>
ValueRange lengthRange(ForEachSquare&& forEachSquare) {
  // The root keeps order, so only the two extreme squares need one.
  const ValueRange squares = searchRange(forEachSquare);
  return widenedIfEmpty({std::sqrt(squares.min), std::sqrt(squares.max)});
}

}  // namespace

void floatsToTexture8(const float* values, unsigned char* out, int W, int H, float min, float max, bool half) {
  const int w = nextPowerOfTwo(W);
  if (w < 0) return;
  const auto value = [&](int x, int y) { return values[x + static_cast<long long>(W) * y]; };
  ValueRange range = {min, max};
  if (isAutomaticRange(min, max)) {
    // fold is passed by value but refers to searchRange's own range, so its copies all update the
    // same one.
    range = searchRange([&](auto fold) { forEachVisited(W, H, half, [&](int x, int y) { fold(value(x, y)); }); });
  }
  range = widenedIfEmpty(range);
  forEachVisited(W, H, half, [&](int x, int y) {
    out[x + static_cast<long long>(w) * y] = clampedByte(scaled(value(x, y), range));
  });
}

void fieldMagnitudeToTexture8(const float* field, unsigned char* out, int W, int H, float min, float max,
                              bool half) {
  const int w = nextPowerOfTwo(W);
  if (w < 0) return;
  const auto pair = [&](int x, int y) { return field + 2 * (x + static_cast<long long>(W) * y); };
  ValueRange range = widenedIfEmpty({min, max});
  if (isAutomaticRange(min, max)) {
    range = lengthRange([&](auto fold) {
      forEachVisited(W, H, half, [&](int x, int y) { fold(square(pair(x, y)[0]) + square(pair(x, y)[1])); });
    });
  }
  forEachVisited(W, H, half, [&](int x, int y) {
    // A length beyond a given range wraps: 12 in 0 to 10 scales to 306 and gives byte 50.
    out[x + static_cast<long long>(w) * y] = lowByte(scaled(pairLength(pair(x, y)[0], pair(x, y)[1]), range));
  });
}

void imageMagnitudeToTexture8(ImageBase* image, unsigned char* out) {
  const int W = image->getDimX();
  const int H = image->getDimY();
  const int w = nextPowerOfTwo(W);
  if (w < 0) return;
  // Calls visit(x, y, a, b) for the pairs in order while the image has them.
  const auto forEachPair = [&](auto&& visit) {
    image->resetCursor();
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        float a = 0.0f, b = 0.0f;
        // Leaves both loops, so pixels past the end of the image keep the bytes they had.
        if (!image->getNext(&a) || !image->getNext(&b)) return;
        visit(x, y, a, b);
      }
    }
  };
  const ValueRange range = lengthRange([&](auto fold) {
    forEachPair([&](int, int, float a, float b) { fold(square(a) + square(b)); });
  });
  forEachPair([&](int x, int y, float a, float b) {
    out[x + static_cast<long long>(w) * y] = lowByte(scaled(pairLength(a, b), range));
  });
}

void channelsToRgba(const float* values, unsigned char* out, int W, int H, const ImageBase* image,
                    bool useImageRanges) {
  // n is also the step between pixels in values, so an image of 5 channels needs an array packed
  // with 3 floats per pixel.
  const int n = std::min(image->getChannels(), 3);
  if (n <= 0) return;
  const long long pixels = static_cast<long long>(W) * H;
  ValueRange ranges[3] = {};
  for (int c = 0; c < n; ++c) {
    if (useImageRanges) {
      ranges[c] = {image->getMin(c), image->getMax(c)};
    } else if (pixels > 0) {
      ranges[c] = {values[c], values[c]};
      for (long long i = 1; i < pixels; ++i) {
        ranges[c].min = std::min(ranges[c].min, values[i * n + c]);
        ranges[c].max = std::max(ranges[c].max, values[i * n + c]);
      }
      ranges[c] = widenedIfEmpty(ranges[c]);
    }
  }
  // One channel gives 0, 0, 0, two give 0, 1, 1 and three give 0, 1, 2.
  const int channelOf[3] = {0, std::min(1, n - 1), n - 1};
  for (long long i = 0; i < pixels; ++i) {
    unsigned char* rgba = out + 4 * i;
    for (int k = 0; k < 3; ++k) {
      const ValueRange& range = ranges[channelOf[k]];
      const float v = values[i * n + channelOf[k]];
      rgba[k] = range.max == range.min ? 0 : clampedByte(scaled(v, range));
    }
    rgba[3] = 0;
  }
}

}  // namespace imgkit
