#pragma once

// Where v falls on 0..scale through the range [min, max], truncated toward
// zero: beyond the range it clamps, and a constant range (common for files:
// max equal to min) and NaN give 0. Scaled in double, where the maximum lands
// on scale itself; in float it often falls one short.
template <typename Out>
Out levelOf(float v, float min, float max, double scale) {
  if (max == min) return 0;
  const double level = (static_cast<double>(v) - min) * scale / (static_cast<double>(max) - min);
  if (!(level > 0.0)) return 0;
  return static_cast<Out>(level < scale ? level : scale);
}
