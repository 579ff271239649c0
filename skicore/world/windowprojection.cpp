#include "skicore/world/windowprojection.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// In eye units: nearer than any near plane the game sets.
constexpr float kNearestW = 0.01f;
// In pixels: window positions are computed in single precision up to a few
// thousandths of a pixel apart, and the renderer snaps them to 1/256.
constexpr float kMargin = 1.0f / 32.0f;

}  // namespace

WindowProjection::WindowProjection() {
  float modelView[16];
  float projection[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  GLint box[4];
  glGetIntegerv(GL_VIEWPORT, box);
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += projection[k * 4 + row] * modelView[column * 4 + k];
      clip[column * 4 + row] = sum;
    }
  for (int i = 0; i < 4; ++i) viewport[i] = static_cast<float>(box[i]);
}

bool WindowProjection::project(Vector3 p, float& x, float& y) const {
  const float w = clip[3] * p.x + clip[7] * p.y + clip[11] * p.z + clip[15];
  if (!(w > kNearestW)) return false;
  const float cx = clip[0] * p.x + clip[4] * p.y + clip[8] * p.z + clip[12];
  const float cy = clip[1] * p.x + clip[5] * p.y + clip[9] * p.z + clip[13];
  x = (cx / w + 1.0f) * 0.5f * viewport[2] + viewport[0];
  y = (cy / w + 1.0f) * 0.5f * viewport[3] + viewport[1];
  return std::isfinite(x) && std::isfinite(y);
}

// Pixel centres lie at whole numbers and a half.
bool holdsPixelCentre(float left, float right, float bottom, float top) {
  const auto holds = [](float low, float high) {
    return std::floor(high + kMargin - 0.5f) >= std::ceil(low - kMargin - 0.5f);
  };
  return holds(left, right) && holds(bottom, top);
}
