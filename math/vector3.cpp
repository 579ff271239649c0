#include "math/vector3.h"

#include "math/angles.h"

#include <cmath>
#include <iostream>

namespace {

// Beyond this many steps the subtraction loop is replaced by fmod, which gives
// the same result for every value the loop could reach in reasonable time.
constexpr float kMaxWrapSteps = 1024.0f;

float wrapComponent(float c, float m) {
  if (m == 0.0f || !std::isfinite(m) || !std::isfinite(c)) return c;
  if (c > m * kMaxWrapSteps) {
    float r = std::fmod(c, m);
    return r == 0.0f ? m : r;
  }
  while (c > m) c -= m;
  return c;
}

}  // namespace

float Vector3::length() const { return std::sqrt(x * x + y * y + z * z); }

void Vector3::normalize() {
  if (isZero()) return;
  float len = length();
  if (len == 0.0f) return;  // components so small that their squares underflow
  x /= len;
  y /= len;
  z /= len;
}

Vector3 Vector3::cross(Vector3 a, Vector3 b) {
  return {a.z * b.y - a.y * b.z, a.x * b.z - a.z * b.x, a.y * b.x - a.x * b.y};
}

// From the sine and the cosine, in double: the products of two floats are
// exact there, so parallel vectors have a cross product of exactly 0 and give
// exactly 0 or 180 degrees, where the arccosine of a rounded cosine would not.
float Vector3::angleTo(Vector3 v) const {
  // A vector of length 0 (or so short that its float length is 0) has no direction.
  if (length() == 0.0f || v.length() == 0.0f) return std::nanf("");
  const double ax = x, ay = y, az = z, bx = v.x, by = v.y, bz = v.z;
  const double sine = std::hypot(ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx);
  const double cosine = ax * bx + ay * by + az * bz;
  return static_cast<float>(std::atan2(sine, cosine) * (180.0 / kPiDouble));
}

Vector3 Vector3::wrap(float m) const {
  if (m < 0.0f) m = -m;
  return {wrapComponent(x, m), wrapComponent(y, m), wrapComponent(z, m)};
}

void Vector3::print() const { std::cout << "(" << x << "/" << y << "/" << z << ")"; }
