#pragma once
// Shared by the exports to display bytes: ranges and the float-to-byte steps.

namespace imgkit {

struct ValueRange {
  float min;
  float max;
};

// A range of (0, 0) asks for the data's own.
inline bool isAutomaticRange(float min, float max) { return min == 0.0f && max == 0.0f; }

// The smallest and largest value that forEachValue hands over, searched from
// 1e10 and -1e10 (so data lying wholly above 1e10 keep the minimum 1e10).
template <typename ForEachValue>
ValueRange searchRange(ForEachValue&& forEachValue) {
  ValueRange range = {1e10f, -1e10f};
  forEachValue([&range](float v) {
    if (v < range.min) range.min = v;
    if (v > range.max) range.max = v;
  });
  return range;
}

// An empty range is widened by 1 so that scaling never divides by 0.
inline ValueRange widenedIfEmpty(ValueRange range) {
  if (range.max == range.min) range.max += 1.0f;
  return range;
}

// v limited to 0..255 while still a float, then truncated; NaN gives 0.
unsigned char clampedByte(float v);

// The low 8 bits of v truncated toward zero, through a 64-bit integer that
// saturates, so every value has a byte (300 gives 44, -1 gives 255).
unsigned char lowByte(float v);

// Calls visit(x, y) for the W x H positions, or in half mode for the top-left
// W/2 x H/2 quarter, row by row.
template <typename Visit>
void forEachVisited(int W, int H, bool half, Visit&& visit) {
  const int f = half ? 2 : 1;
  for (int y = 0; y < H / f; ++y) {
    for (int x = 0; x < W / f; ++x) visit(x, y);
  }
}

}  // namespace imgkit
