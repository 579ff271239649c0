#pragma once
#include "math/vector3.h"

// The view frustum of the current OpenGL matrices, in the coordinates the
// next drawing is given in. What lies wholly outside it draws no pixel, so
// skipping it changes nothing on the screen.
class ViewVolume {
 public:
  ViewVolume();

  // False only when every point within reach of p lies outside the view.
  bool mayShow(Vector3 p, float reach) const;

 private:
  float planes[6][4] = {};
  float normalLengths[6] = {};
};
