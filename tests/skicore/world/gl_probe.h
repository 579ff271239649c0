#pragma once
// Reading back what OpenGL was given, for the skicore GL tests.
#include "math/vector3.h"
#include "tests/support/gl_window.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <vector>

namespace skicoretest {

// The texture state the shell sets up before the game loads: the game's
// sampling on texture object 0, which every texture the game uploads takes.
inline void useGameTextureState() {
  glBindTexture(GL_TEXTURE_2D, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

inline int textureWidth() {
  GLint width = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  return width;
}

inline int textureHeight() {
  GLint height = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  return height;
}

// Texturing, face culling and lighting, in this order: what the game's
// drawing routines switch off and on again.
using Capabilities = std::array<bool, 3>;
constexpr GLenum kSwitchedCapabilities[] = {GL_TEXTURE_2D, GL_CULL_FACE, GL_LIGHTING};

inline void setCapabilities(const Capabilities& on) {
  for (int i = 0; i < 3; ++i) {
    if (on[i])
      glEnable(kSwitchedCapabilities[i]);
    else
      glDisable(kSwitchedCapabilities[i]);
  }
}

inline Capabilities enabledCapabilities() {
  Capabilities on{};
  for (int i = 0; i < 3; ++i) on[i] = glIsEnabled(kSwitchedCapabilities[i]);
  return on;
}

// The whole window, 45 degrees of view and the eye at eye looking at centre.
inline void lookAt(Vector3 eye, Vector3 centre, double nearPlane, double farPlane) {
  glViewport(0, 0, testsupport::kGlWindowWidth, testsupport::kGlWindowHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(testsupport::kGlWindowWidth) / testsupport::kGlWindowHeight, nearPlane,
                 farPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, 0, 1, 0);
}

// The current texture's RGB bytes, rows without padding.
inline std::vector<unsigned char> texturePixels() {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(textureWidth()) * textureHeight() * 3);
  if (pixels.empty()) return pixels;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// Window positions of the points and polygon vertices that draw() sends, in
// feedback mode.
template <typename Draw>
std::vector<Vector3> feedbackVertices(Draw draw) {
  std::vector<GLfloat> buffer(1 << 16);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint size = glRenderMode(GL_RENDER);
  std::vector<Vector3> vertices;
  for (GLint i = 0; i < size;) {
    const GLint token = static_cast<GLint>(buffer[i++]);
    int count = 0;
    if (token == GL_POINT_TOKEN) count = 1;
    else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) count = 2;
    else if (token == GL_POLYGON_TOKEN) count = static_cast<int>(buffer[i++]);
    else if (token == GL_PASS_THROUGH_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
             token == GL_COPY_PIXEL_TOKEN) {
      i += token == GL_PASS_THROUGH_TOKEN ? 1 : 3;
      continue;
    }
    for (int k = 0; k < count; ++k, i += 3) vertices.emplace_back(buffer[i], buffer[i + 1], buffer[i + 2]);
  }
  return vertices;
}

}  // namespace skicoretest
