#include "math/vector3.h"

#include <cmath>
#include <iostream>

namespace {

constexpr float kPi = 3.1415927f;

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

float Vector3::angleTo(Vector3 v) const {
  float c = (x * v.x + y * v.y + z * v.z) / (v.length() * length());
  // Rounding can push the cosine just past either end; acos would give NaN.
  if (c > 1.0f) c = 1.0f;
  if (c < -1.0f) c = -1.0f;
  return std::acos(c) * 180.0f / kPi;
}

Vector3 Vector3::wrap(float m) const {
  if (m < 0.0f) m = -m;
  return {wrapComponent(x, m), wrapComponent(y, m), wrapComponent(z, m)};
}

void Vector3::print() const { std::cout << "(" << x << "/" << y << "/" << z << ")"; }
