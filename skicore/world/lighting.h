#pragma once
#include "math/color.h"

namespace lighting {

// The sky, light and fog values that the shell sets up and the game object
// switches between day and night.
// The light arrays are GL_POSITION, GL_AMBIENT and GL_DIFFUSE of GL_LIGHT1
// (day) and GL_LIGHT2 (night); the fog colours are GL_FOG_COLOR.
extern const float lightPosition[4];
extern const float dayLightAmbient[4];
extern const float dayLightDiffuse[4];
extern const float nightLightAmbient[4];
extern const float nightLightDiffuse[4];
extern const float dayFogColor[4];
extern const float nightFogColor[4];

extern const Color daySkyColor;
extern const Color nightSkyColor;

}  // namespace lighting
