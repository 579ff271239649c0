#pragma once

// Three floats, y up. The cross product of (a, b) is b x a, and angles are in
// degrees: terrain normals, slope directions and camera vectors depend on both.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  Vector3() = default;
  Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  explicit Vector3(const float values[3]) : x(values[0]), y(values[1]), z(values[2]) {}

  float length() const;
  bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
  void normalize();
  void setZero() { x = y = z = 0.0f; }

  // b x a (not a x b).
  static Vector3 cross(Vector3 a, Vector3 b);

  // Angle to v in degrees, 0..180; NaN when either vector has length 0.
  float angleTo(Vector3 v) const;

  // Each component above |m| is reduced by |m| until it is no longer above it.
  Vector3 wrap(float m) const;

  void print() const;

  bool operator==(Vector3 v) const { return x == v.x && y == v.y && z == v.z; }
  bool operator!=(Vector3 v) const { return !(*this == v); }
  Vector3 operator+(Vector3 v) const { return {x + v.x, y + v.y, z + v.z}; }
  Vector3 operator-(Vector3 v) const { return {x - v.x, y - v.y, z - v.z}; }
  void operator+=(Vector3 v) { x += v.x; y += v.y; z += v.z; }
  void operator-=(Vector3 v) { x -= v.x; y -= v.y; z -= v.z; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  void operator*=(float s) { x *= s; y *= s; z *= s; }
  // Component-wise, not a dot product.
  Vector3 operator*(Vector3 v) const { return {x * v.x, y * v.y, z * v.z}; }
};
