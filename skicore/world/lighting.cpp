/*
 * Holds the constant light, fog and sky values for day and night, the night ones darker and tinted
 * blue.
 */
#include "skicore/world/lighting.h"

namespace lighting {

// A directional light from high above the summit.
const float lightPosition[4] = {-300.0f, 4500.0f, 300.0f, 0.0f};
const float dayLightAmbient[4] = {0.4f, 0.4f, 0.4f, 1.0f};
const float dayLightDiffuse[4] = {0.5f, 0.5f, 0.4f, 1.0f};
const float nightLightAmbient[4] = {0.0f, 0.0f, 0.2f, 1.0f};
const float nightLightDiffuse[4] = {0.2f, 0.2f, 0.4f, 1.0f};
const float dayFogColor[4] = {0.9f, 0.9f, 0.9f, 0.5f};
const float nightFogColor[4] = {0.1f, 0.0f, 0.2f, 0.5f};

// Same red, green and blue as the day fog.
const Color daySkyColor(0.9f, 0.9f, 0.9f);
const Color nightSkyColor(0.05f, 0.0f, 0.2f);

}  // namespace lighting
