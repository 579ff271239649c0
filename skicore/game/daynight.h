#pragma once
#include "math/color.h"

#include <GL/gl.h>

// What day and night change: the light that is on, fog and sky, the colour of
// the head-up texts and name labels, and the menu colours.
namespace daynight {

// Day lasts from 6:00 to 19:59 local time.
constexpr int kFirstDayHour = 6;
constexpr int kLastDayHour = 19;

bool isNightHour(int hour);

struct Look {
  GLenum litLight;
  GLenum darkLight;
  const float* fogColor;  // four floats for GL_FOG_COLOR
  Color skyColor;
  Color labelColor;
  Color menuEntryColor;
  Color menuSelectedColor;
  Color menuTitleColor;
};

const Look& lookFor(bool isNight);

}  // namespace daynight
