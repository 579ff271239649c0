#pragma once

// How values of one channel map onto texture levels 0..scale through the
// channel's range [min, max], truncated toward zero: beyond the range they
// clamp, NaN gives 0, and so does every value of a constant range (common for
// files: max equal to min), where the scaling would divide by zero. Scaled in
// double, where the maximum lands on scale itself; in float it often falls
// one short.
class TextureLevels {
 public:
  TextureLevels(float min, float max, double scale)
      : m_min(min), m_width(static_cast<double>(max) - min), m_scale(scale) {}

  bool isConstant() const { return m_width == 0.0; }

  // The level of v in a range that is not constant.
  template <typename Out>
  Out of(float v) const {
    const double level = (static_cast<double>(v) - m_min) * m_scale / m_width;
    const double atLeastZero = level > 0.0 ? level : 0.0;  // NaN too
    return static_cast<Out>(atLeastZero < m_scale ? atLeastZero : m_scale);
  }

 private:
  double m_min;
  double m_width;
  double m_scale;
};

// The level of one value, constant ranges included.
template <typename Out>
Out levelOf(float v, float min, float max, double scale) {
  const TextureLevels levels(min, max, scale);
  return levels.isConstant() ? 0 : levels.of<Out>(v);
}
