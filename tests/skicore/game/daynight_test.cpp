/*
 * Checks the hour boundaries between day and night and the complete set of lights, fog and colours
 * that belongs to each.
 */
#include "skicore/world/lighting.h"
#include "skicore/game/daynight.h"

#include <gtest/gtest.h>

namespace {

TEST(DayNight, DayRunsFromSixToNineteenInclusive) {
  // The hours stand on both sides of each switch: 5 is still night and 6 is day, 19 is still day
  // and 20 is night.
  const std::pair<int, bool> cases[] = {
      {0, true}, {5, true}, {6, false}, {12, false}, {19, false}, {20, true}, {23, true},
  };
  for (const auto& [hour, isNight] : cases) EXPECT_EQ(daynight::isNightHour(hour), isNight) << hour << ":00";
}

TEST(DayNight, EachLookSwitchesLightsFogSkyLabelsAndMenuColours) {
  struct Case {
    bool isNight;
    GLenum lit, dark;
    // Compared by address below, so a look must point at the lighting array itself; a copy with
    // equal numbers would fail.
    const float* fog;
    Color sky, label, entry, selected, title;
  };
  const Case cases[] = {
      {false, GL_LIGHT1, GL_LIGHT2, lighting::dayFogColor, {0.9f, 0.9f, 0.9f}, {0.0f, 0.0f, 0.4f},
       {0.0f, 0.7f, 0.2f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
      {true, GL_LIGHT2, GL_LIGHT1, lighting::nightFogColor, {0.05f, 0.0f, 0.2f}, {0.0f, 0.5f, 1.0f},
       {0.7f, 1.0f, 0.4f}, {1.0f, 0.5f, 0.5f}, {0.0f, 1.0f, 0.8f}},
  };
  for (const Case& c : cases) {
    // Names the look in any failure, since both cases run through the same checks.
    SCOPED_TRACE(c.isNight ? "night" : "day");
    const daynight::Look& look = daynight::lookFor(c.isNight);
    EXPECT_EQ(look.litLight, c.lit);
    EXPECT_EQ(look.darkLight, c.dark);
    EXPECT_EQ(look.fogColor, c.fog);
    EXPECT_TRUE(look.skyColor == c.sky);
    EXPECT_TRUE(look.labelColor == c.label);
    EXPECT_TRUE(look.menuEntryColor == c.entry);
    EXPECT_TRUE(look.menuSelectedColor == c.selected);
    EXPECT_TRUE(look.menuTitleColor == c.title);
  }
}

}  // namespace
