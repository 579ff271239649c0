/*
 * Sorts hours into day and night and hands out one of two constant looks, so that a caller can
 * switch lights, fog, sky and text colours through a single reference.
 */
#include "skicore/game/daynight.h"

#include "skicore/world/lighting.h"

namespace daynight {

bool isNightHour(int hour) { return hour < kFirstDayHour || hour > kLastDayHour; }

const Look& lookFor(bool isNight) {
  // The two looks name the same pair of lights in opposite roles, so applying either one also says
  // which light to turn off.
  static const Look kDay{GL_LIGHT1,
                         GL_LIGHT2,
                         lighting::dayFogColor,
                         lighting::daySkyColor,
                         {0.0f, 0.0f, 0.4f},
                         {0.0f, 0.7f, 0.2f},
                         {1.0f, 0.0f, 0.0f},
                         {0.0f, 0.0f, 1.0f}};
  static const Look kNight{GL_LIGHT2,
                           GL_LIGHT1,
                           lighting::nightFogColor,
                           lighting::nightSkyColor,
                           {0.0f, 0.5f, 1.0f},
                           {0.7f, 1.0f, 0.4f},
                           {1.0f, 0.5f, 0.5f},
                           {0.0f, 1.0f, 0.8f}};
  return isNight ? kNight : kDay;
}

}  // namespace daynight
