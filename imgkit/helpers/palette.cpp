/*
 * Maps numbers to colours by finding a fractional position in the table and blending the two
 * entries around it. Floats and ints share one template, which turns each value into a float
 * before the range search and the lookup.
 */
#include "imgkit/helpers/palette.h"

#include "imgkit/helpers/detail/bytescaling.h"

#include <cmath>

namespace imgkit {
namespace {

// The position of v in a table of m + 1 colours, in [0, m).
float tablePosition(float v, const ValueRange& range, int m, bool isSigned) {
  float g = 0.0f;
  if (!isSigned) {
    g = m * (v - range.min) / (range.max - range.min);
  } else if (v < 0.0f) {
    // Each side is scaled by its own bound, which puts 0 in the middle: with m = 4 and a range of
    // -10 to 20, -5 gives 1 and 10 gives 3.
    g = m * 0.5f * (1.0f - v / range.min);
  } else {
    g = m * 0.5f * (v / range.max + 1.0f);
  }
  if (std::isnan(g) || g < 0.0f) return 0.0f;
  // The entry above the position is read too, so g must stay below m.
  if (g >= m) return m - 0.001f;
  return g;
}

template <typename V>
void paletteMap(const V* values, unsigned char* out, int W, int H, float min, float max, const float* table,
                int entries, int signedMode) {
  if (entries < 2) return;
  const long long count = static_cast<long long>(W) * H;
  ValueRange range = {min, max};
  if (isAutomaticRange(min, max)) {
    range = searchRange([&](auto fold) {
      for (long long i = 0; i < count; ++i) fold(static_cast<float>(values[i]));
    });
  }
  range = widenedIfEmpty(range);
  const int m = entries - 1;
  for (long long i = 0; i < count; ++i) {
    const float g = tablePosition(static_cast<float>(values[i]), range, m, signedMode != 0);
    // m - 0.001 rounds up to m in float for very long tables.
    int h = static_cast<int>(g);
    if (h >= m) h = m - 1;
    // g = 1.25 blends three quarters of colour 1 with one quarter of colour 2.
    const float t = g - h;
    const float* below = table + 3 * h;
    const float* above = below + 3;
    for (int k = 0; k < 3; ++k) out[4 * i + k] = lowByte(((1.0f - t) * below[k] + t * above[k]) * 255.0f);
    out[4 * i + 3] = 0;
  }
}

}  // namespace

void paletteMapFloats(const float* values, unsigned char* out, int W, int H, float min, float max,
                      const float* table, int entries, int signedMode) {
  paletteMap(values, out, W, H, min, max, table, entries, signedMode);
}

void paletteMapInts(const int* values, unsigned char* out, int W, int H, float min, float max,
                    const float* table, int entries, int signedMode) {
  paletteMap(values, out, W, H, min, max, table, entries, signedMode);
}

}  // namespace imgkit
