#pragma once

// An RGB colour in 0..1; a default colour is white.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;

  Color() = default;
  Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}
  explicit Color(const float values[3]) : r(values[0]), g(values[1]), b(values[2]) {}

  // Makes the colour current in OpenGL.
  void apply() const;

  bool operator==(Color c) const { return r == c.r && g == c.g && b == c.b; }
};
