/*
 * Builds and combines 3 x 3 matrices stored by column. Both products rest on one rule: a matrix
 * times a vector is the sum of its columns weighted by the vector's components.
 */
#include "math/matrix3.h"

#include "math/angles.h"

#include <cmath>
#include <utility>

namespace {
float radians(float degrees) { return degrees / 180.0f * kPi; }
}  // namespace

// The product of the three rotations written out; with az = 90 and the others 0, column 0 becomes
// about (0, 1, 0).
void Matrix3::setRotation(float ax, float ay, float az) {
  const float sx = std::sin(radians(ax)), cx = std::cos(radians(ax));
  const float sy = std::sin(radians(ay)), cy = std::cos(radians(ay));
  const float sz = std::sin(radians(az)), cz = std::cos(radians(az));
  columns[0] = Vector3(cy * cz, sx * sy * cz + cx * sz, sx * sz - cx * sy * cz);
  columns[1] = Vector3(-cy * sz, cx * cz - sx * sy * sz, cx * sy * sz + sx * cz);
  columns[2] = Vector3(sy, -sx * cy, cx * cy);
}

void Matrix3::setDiagonal(float a, float b, float c) {
  columns[0] = Vector3(a, 0.0f, 0.0f);
  columns[1] = Vector3(0.0f, b, 0.0f);
  columns[2] = Vector3(0.0f, 0.0f, c);
}

void Matrix3::transpose() {
  std::swap(columns[0].y, columns[1].x);
  std::swap(columns[0].z, columns[2].x);
  std::swap(columns[1].z, columns[2].y);
}

Vector3 Matrix3::getColumn(int i) const {
  if (i < 0 || i > 2) return Vector3();
  return columns[i];
}

Vector3 Matrix3::operator*(Vector3 v) const {
  Vector3 result;
  result += columns[0] * v.x;
  result += columns[1] * v.y;
  result += columns[2] * v.z;
  return result;
}

Matrix3 Matrix3::operator*(const Matrix3& n) const {
  // Each column of n is sent through this matrix, so in the product n acts first.
  return Matrix3(*this * n.columns[0], *this * n.columns[1], *this * n.columns[2]);
}
