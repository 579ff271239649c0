/*
 * Finds the eigenvalues and, on request, vectors of symmetric 2 x 2 matrices read three values at
 * a time. All images are walked by their cursors, so each is rewound first and every matrix must
 * put exactly one pair into each output in use, even when it has no usable vector.
 */
#include "imgkit/helpers/eigendecompose.h"

#include "imgkit/helpers/detail/square.h"

#include <cmath>

namespace imgkit {
namespace {

constexpr float kShortestVector = 1e-16f;

struct Vector2 {
  float x;
  float y;
};

// v divided by its length, or (0, 0) when the length is too short, not
// finite or not a number.
Vector2 normalised(Vector2 v) {
  const float length = std::sqrt(square(v.x) + square(v.y));
  if (!(length > kShortestVector) || std::isinf(length)) return {0.0f, 0.0f};
  return {v.x / length, v.y / length};
}

void put(ImageBase* image, Vector2 v) {
  image->putNext(v.x);
  image->putNext(v.y);
}

}  // namespace

void eigenDecompose(ImageBase* tensor, ImageBase* values, ImageBase* vector1, ImageBase* vector2) {
  if (tensor->getChannels() != 3) return;
  if (vector1) vector1->resetCursor();
  if (vector2) vector2->resetCursor();
  tensor->resetCursor();
  values->resetCursor();
  float a = 0.0f, b = 0.0f, c = 0.0f;
  while (tensor->getNext(&a) && tensor->getNext(&b) && tensor->getNext(&c)) {
    const float d = a - c;
    const float s = a + c;
    // (a, b, c) = (3, 2, 0) has d = 3, s = 3 and r = 5, so the eigenvalues are 4 and -1.
    const float r = std::sqrt(square(d) + 4.0f * square(b));
    values->putNext((s + r) / 2.0f);
    values->putNext((s - r) / 2.0f);
    if (!vector1) continue;
    const Vector2 e = normalised({(-d - r) / 2.0f, -b});
    put(vector1, e);
    if (!vector2) continue;
    // With e.x = 0 the ratios below are not finite.
    if (e.x == 0.0f) {
      put(vector2, {0.0f, 0.0f});
      continue;
    }
    const float g = std::sqrt(square(e.x) + square(e.y)) / e.x;
    const float q = e.y * g / e.x;
    // g / e.x is positive, so (q, g) points the same way as (e.y, e.x).
    put(vector2, normalised({q, g}));
  }
  values->computeRange();
  if (vector1) vector1->computeRange();
  if (vector2) vector2->computeRange();
}

}  // namespace imgkit
