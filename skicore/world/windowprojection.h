#pragma once
#include "math/vector3.h"

// Where the current OpenGL matrices and viewport put a point in the window,
// as the renderer computes it up to rounding.
class WindowProjection {
 public:
  WindowProjection();

  // Window x and y of p; false, and nothing written, where p lies so near the
  // eye's plane or behind it that clipping decides what shows.
  bool project(Vector3 p, float& x, float& y) const;

 private:
  float clip[16] = {};  // projection x model-view, column-major
  float viewport[4] = {};
};

// Whether the box of window positions holds the centre of any pixel: a
// triangle within a box that holds none draws no fragment. The box is widened
// by far more than the rounding of window positions.
bool holdsPixelCentre(float left, float right, float bottom, float top);
