#pragma once
// What the head-up display draws, as data: this header puts itself in front
// of GLUT's glutStrokeCharacter and glutSolidSphere for the whole test
// program (include it in one file only), notes every text and sphere with
// its place, scale and colour, and passes the call on, so pictures still show
// everything.
#include "math/color.h"

#include <GL/glut.h>
#include <dlfcn.h>

#include <cmath>
#include <string>
#include <vector>

namespace hudcapture {

// Places are in overlay units from the overlay origin, as the game lays out
// its texts.
constexpr float kOriginX = -1.4f;
constexpr float kOriginY = 0.9f;
constexpr float kOriginZ = -3.0f;

struct DrawnText {
  std::string text;
  float x;
  float y;
  float scaleX;
  float scaleY;
  Color colour;
};

struct DrawnSphere {
  float x;
  float y;
  double radius;
  Color colour;
  bool isLit;
};

struct Capture {
  bool isOn = false;
  std::vector<DrawnText> texts;
  std::vector<DrawnSphere> spheres;
  // Where the last character left the pen, to join characters into texts.
  float penX = NAN;
  float penY = NAN;
  float penZ = NAN;
};

inline Capture& capture() {
  static Capture c;
  return c;
}

inline void start() {
  capture() = Capture();
  capture().isOn = true;
}

inline void stop() { capture().isOn = false; }

inline const std::vector<DrawnText>& texts() { return capture().texts; }
inline const std::vector<DrawnSphere>& spheres() { return capture().spheres; }

// The first text that is exactly this, or null.
inline const DrawnText* findText(const std::string& text) {
  for (const DrawnText& t : texts()) {
    if (t.text == text) return &t;
  }
  return nullptr;
}

inline Color currentColour() {
  float c[4];
  glGetFloatv(GL_CURRENT_COLOR, c);
  return Color(c[0], c[1], c[2]);
}

inline std::vector<float> modelView() {
  std::vector<float> m(16);
  glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
  return m;
}

inline float columnLength(const std::vector<float>& m, int column) {
  return std::sqrt(m[column * 4] * m[column * 4] + m[column * 4 + 1] * m[column * 4 + 1] +
                   m[column * 4 + 2] * m[column * 4 + 2]);
}

inline bool isAt(const std::vector<float>& m, float x, float y, float z) {
  constexpr float kSame = 1e-5f;
  return std::fabs(m[12] - x) < kSame && std::fabs(m[13] - y) < kSame && std::fabs(m[14] - z) < kSame;
}

template <typename Function>
Function realGlut(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace hudcapture

extern "C" void glutStrokeCharacter(void* font, int character) {
  using namespace hudcapture;
  static const auto real = realGlut<void (*)(void*, int)>("glutStrokeCharacter");
  Capture& c = capture();
  if (c.isOn) {
    const std::vector<float> m = modelView();
    if (c.texts.empty() || !isAt(m, c.penX, c.penY, c.penZ)) {
      c.texts.push_back(
          {"", m[12] - kOriginX, m[13] - kOriginY, columnLength(m, 0), columnLength(m, 1), currentColour()});
    }
    c.texts.back().text += static_cast<char>(character);
  }
  real(font, character);
  if (c.isOn) {
    const std::vector<float> m = modelView();
    c.penX = m[12];
    c.penY = m[13];
    c.penZ = m[14];
  }
}

extern "C" void glutSolidSphere(double radius, GLint slices, GLint stacks) {
  using namespace hudcapture;
  static const auto real = realGlut<void (*)(double, GLint, GLint)>("glutSolidSphere");
  Capture& c = capture();
  if (c.isOn) {
    const std::vector<float> m = modelView();
    c.spheres.push_back(
        {m[12] - kOriginX, m[13] - kOriginY, radius, currentColour(), glIsEnabled(GL_LIGHTING) == GL_TRUE});
  }
  real(radius, slices, stacks);
}
