/*
 * Moves points by a pose, three shifts then three angles in radians, or by a 4 x 4 matrix stored
 * column by column with the shifts in elements 12 to 14. The two forms do not act alike:
 * transformByPose shifts first and then turns, while a matrix from poseToMatrix turns in the
 * opposite sense and then shifts. With only a z angle of 90 degrees, (1, 0, 0) goes to (0, 1, 0)
 * by the pose and to (0, -1, 0) by the matrix.
 */
#include "imgkit/helpers/pose.h"

#include <algorithm>
#include <cmath>

namespace {

struct Turn {
  float cx, sx, cy, sy, cz, sz;
};

Turn turnOf(const float* pose) {
  return {std::cos(pose[3]), std::sin(pose[3]), std::cos(pose[4]),
          std::sin(pose[4]), std::cos(pose[5]), std::sin(pose[5])};
}

}  // namespace

void transformByPose(float* point, const float* pose, int rotateOnly) {
  float x = point[0], y = point[1], z = point[2];
  if (!rotateOnly) {
    x += pose[0];
    y += pose[1];
    z += pose[2];
  }
  const Turn r = turnOf(pose);
  point[0] = r.cy * r.cz * x + (r.cz * r.sy * r.sx - r.sz * r.cx) * y + (r.sz * r.sx + r.cz * r.sy * r.cx) * z;
  point[1] = r.cy * r.sz * x + (r.cz * r.cx + r.sz * r.sy * r.sx) * y + (r.sz * r.sy * r.cx - r.cz * r.sx) * z;
  point[2] = -r.sy * x + r.cy * r.sx * y + r.cy * r.cx * z;
}

void transformByMatrix(float* point, const float* m, int direction) {
  // A fourth component of 0 drops the shift, as a direction has no position.
  const float h[4] = {point[0], point[1], point[2], direction ? 0.0f : 1.0f};
  float result[3];
  for (int row = 0; row < 3; ++row) {
    result[row] = m[row] * h[0] + m[row + 4] * h[1] + m[row + 8] * h[2] + m[row + 12] * h[3];
  }
  std::copy_n(result, 3, point);
}

void poseToMatrix(const float* pose, float* m) {
  const Turn r = turnOf(pose);
  const float matrix[16] = {
      r.cy * r.cz,                     -r.cy * r.sz,                    r.sy,         0.0f,
      r.sz * r.cx + r.cz * r.sx * r.sy, r.cz * r.cx - r.sz * r.sx * r.sy, -r.cy * r.sx, 0.0f,
      r.sz * r.sx - r.cz * r.cx * r.sy, r.cz * r.sx + r.sz * r.cx * r.sy, r.cy * r.cx,  0.0f,
      pose[0],                         pose[1],                         pose[2],      1.0f,
  };
  std::copy_n(matrix, 16, m);
}

void matrixToPose(float* pose, const float* m) {
  pose[0] = m[12];
  pose[1] = m[13];
  pose[2] = m[14];
  // Rounding can push the sine a little past 1, where asin has no value.
  pose[4] = std::asin(std::clamp(m[2], -1.0f, 1.0f));
  if (m[0] == 0.0f && m[1] == 0.0f) {
    // cos ry is 0: the x and z turns act about one axis, and m[4], m[5] hold
    // the sine and cosine of the angle they make together.
    pose[3] = 0.0f;
    pose[5] = std::atan2(m[4], m[5]);
    return;
  }
  // The common factor cos ry cancels because asin keeps it from being negative; a y angle beyond
  // 90 degrees comes back as other angles for the same turn.
  pose[3] = std::atan2(-m[6], m[10]);
  pose[5] = std::atan2(-m[1], m[0]);
}

void multiplyMatrix4(float* a, float* b, int intoB) {
  // Built aside because the result overwrites an input. Applied to a point, the product acts as b
  // first, then a.
  float product[16];
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[4 * k + row] * b[4 * col + k];
      product[4 * col + row] = sum;
    }
  }
  std::copy_n(product, 16, intoB ? b : a);
}
