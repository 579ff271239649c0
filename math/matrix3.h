#pragma once
#include "math/vector3.h"

// 3 x 3 floats as three columns; a default matrix is all zero.
struct Matrix3 {
  Vector3 columns[3];

  Matrix3() = default;
  Matrix3(Vector3 c0, Vector3 c1, Vector3 c2) : columns{c0, c1, c2} {}

  // Rx(ax) * Ry(ay) * Rz(az), angles in degrees: the z rotation acts first.
  void setRotation(float ax, float ay, float az);
  void setDiagonal(float a, float b, float c);
  void setIdentity() { setDiagonal(1.0f, 1.0f, 1.0f); }
  void transpose();
  // The zero vector for an index outside 0..2.
  Vector3 getColumn(int i) const;

  Vector3 operator*(Vector3 v) const;
  Matrix3 operator*(const Matrix3& n) const;
};
