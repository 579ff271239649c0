/*
 * Checks the overlay's text and compass helpers by handing them plain numbers or vectors and
 * comparing what comes back; no game object is needed. The clock gets the closest look: a table of
 * chosen times for both its forms, then a sweep that works out the long form a second way. The
 * other tests feed in values on both sides of a limit, and several add NaN or huge input, which
 * must still give a readable text. The tests share no state, so their order does not matter.
 */
#include "skicore/game/hudtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

using namespace hudtext;

struct ClockCase {
  double seconds;
  const char* longForm;
  const char* shortForm;
};

TEST(OverlayText, ClockForms) {
  // The largest time shown is 1000000 s: 16666 * 60 + 40. Below zero no minutes are taken off, and
  // the long form puts its padding 0 before the sign, so -0.53 reads 0:0-0.53.
  const double inf = std::numeric_limits<double>::infinity();
  const ClockCase cases[] = {
      {45.2, "0:45.20", "45.20"},
      {65.43, "1:05.43", "1:05.43"},
      {60.0, "1:00.00", "1:00.00"},
      {90.0, "1:30.00", "1:30.00"},
      {0.0, "0:00.00", "0.00"},
      {9.5, "0:09.50", "9.50"},
      {180.0, "3:00.00", "3:00.00"},
      {59.999, "1:00.00", "1:00.00"},
      {69.999, "1:10.00", "1:10.00"},
      {-0.53, "0:0-0.53", "-0.53"},
      // The seconds are printed as printf rounds the binary value: 0.015 is
      // stored just below, 0.125 exactly, and 61.015 - 60 lands just above.
      {0.015, "0:00.01", "0.01"},
      {0.125, "0:00.12", "0.12"},
      {61.015, "1:01.02", "1:01.02"},
      // Only a rounding to 10.00 or 60.00 shows the carried value.
      {9.999, "0:10.00", "10.00"},
      {9.994, "0:09.99", "9.99"},
      {119.996, "2:00.00", "2:00.00"},
      // Real times of 100 minutes and more.
      {6000.0, "100:00.00", "100:00.00"},
      {7265.5, "121:05.50", "121:05.50"},
      // Beyond what any race reaches, and from a peer, the largest time shows.
      {1e300, "16666:40.00", "16666:40.00"},
      {inf, "16666:40.00", "16666:40.00"},
      {std::nan(""), "16666:40.00", "16666:40.00"},
      {-inf, "0:0-1000000.00", "-1000000.00"},
  };
  for (const ClockCase& c : cases) {
    EXPECT_EQ(clockLong(c.seconds), c.longForm) << c.seconds;
    EXPECT_EQ(clockShort(c.seconds), c.shortForm) << c.seconds;
  }
}

// Every whole millisecond up to 20 minutes: minutes taken off while 60 s
// remain, the rest printed with "%05.2f", and the carry only where that
// printed 60.00.
TEST(OverlayText, ClockLongFormOfEveryMillisecondFollowsPrintf) {
  // Counts the mismatches, so that a broken clock reports its first five times and a total instead
  // of flooding the log with up to 1200001 failures.
  int differing = 0;
  for (int ms = 0; ms <= 20 * 60 * 1000; ++ms) {
    const double seconds = ms / 1000.0;
    int minutes = 0;
    double rest = seconds;
    while (rest >= 60.0) {
      rest -= 60.0;
      ++minutes;
    }
    char expected[32];
    std::snprintf(expected, sizeof expected, "%d:%05.2f", minutes, rest);
    // For 119996 ms one minute comes off and 59.996 prints as 1:60.00, so the text is rebuilt as
    // 2:00.00. Testing the printed text, not the number, leaves the rounding to printf.
    if (std::string(expected).find(":60.00") != std::string::npos) {
      std::snprintf(expected, sizeof expected, "%d:00.00", minutes + 1);
    }
    // The order of the && matters: differing grows only on a mismatch, and goes on growing after
    // the fifth.
    if (clockLong(seconds) != expected && ++differing <= 5) ADD_FAILURE() << ms << " ms: " << clockLong(seconds) << " vs " << expected;
  }
  EXPECT_EQ(differing, 0);
}

// The text is the whole seconds left plus one. Rounding up would agree for 4.9 but give 4 for
// exactly 4.0, where 5 is expected.
TEST(OverlayText, CountdownShowsTheStartedSecond) {
  EXPECT_EQ(countdownText(4.9f), "5...");
  EXPECT_EQ(countdownText(4.0f), "5...");
  EXPECT_EQ(countdownText(1.2f), "2...");
  EXPECT_EQ(countdownText(0.3f), "1...");
}

// Metres per second times 3.6: 37.5 gives 135. NaN and values beyond int32 need handling before
// the conversion, as C++ leaves such a cast from float undefined.
TEST(OverlayText, SpeedInKilometresPerHour) {
  EXPECT_EQ(speedText(0.0f), "Speed: 0km/h");
  EXPECT_EQ(speedText(15.0f), "Speed: 54km/h");
  EXPECT_EQ(speedText(37.5f), "Speed: 135km/h");
  EXPECT_EQ(speedText(std::nanf("")), "Speed: 0km/h");
  EXPECT_EQ(speedText(std::numeric_limits<float>::max()), "Speed: " + std::to_string(INT32_MAX) + "km/h");
}

TEST(OverlayText, DownhillPercentIsHeldBetweenStartAndFinish) {
  const std::pair<float, int> cases[] = {{0.0f, 0},          {5.0f, 0},     {-8.4f, 0},     {-8.5f, 1},
                                         {-425.0f, 50},      {-849.0f, 99}, {-850.0f, 100}, {-2000.0f, 100},
                                         {std::nanf(""), 0}, {-1e30f, 100}};
  for (const auto& [y, percent] : cases) EXPECT_EQ(downhillPercent(y), percent) << y;
  EXPECT_EQ(percentText(-425.0f), "50%");
}

// The limits belong to the better rating, and only the top one gains the bonus text in freestyle.
// 0.95f is slightly less than the double 0.95, so a limit compared as a double would drop that
// case to Ultra Jump!.
TEST(OverlayText, JumpRatingByCharge) {
  const struct {
    float boost;
    const char* plain;
    const char* freestyle;
  } cases[] = {
      {1.0f, "Mo-Mo-Mo-Monster Jump!!", "Mo-Mo-Mo-Monster Jump!! (+100)"},
      {0.95f, "Mo-Mo-Mo-Monster Jump!!", "Mo-Mo-Mo-Monster Jump!! (+100)"},
      {0.94f, "Ultra Jump!", "Ultra Jump!"},
      {0.7f, "Ultra Jump!", "Ultra Jump!"},
      {0.5f, "Good Jump", "Good Jump"},
      {0.1f, "...netter Versuch", "...netter Versuch"},
      {0.0999f, "", ""},
      {0.0f, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(jumpRating(c.boost, false), c.plain) << c.boost;
    EXPECT_EQ(jumpRating(c.boost, true), c.freestyle) << c.boost;
  }
}

// The multiplier is appended only if the second argument is 1 and the third is above 1. Zero takes
// a plus; a negative number brings its own minus.
TEST(OverlayText, AirPointsCarryTheirSignAndTheMultiplierWhileAirborne) {
  EXPECT_EQ(airPointsText(120, 1, 3), "     +120 x3");
  EXPECT_EQ(airPointsText(120, 1, 1), "     +120");
  EXPECT_EQ(airPointsText(120, 2, 3), "     +120");
  EXPECT_EQ(airPointsText(-10, 2, 1), "     -10");
  EXPECT_EQ(airPointsText(0, 1, 1), "     +0");
}

// North is -z and east is +x. Directions west of north must come out as 270 to 360, not as
// negative angles: (-1, 0, -1) is 315, not -45. The zero vector has no direction and yields
// exactly 0.
TEST(OverlayText, CompassDegreesRunClockwiseFromNorth) {
  EXPECT_NEAR(compassDegrees(Vector3(0, 0, -1)), 0.0f, 1e-3f);
  EXPECT_NEAR(compassDegrees(Vector3(1, 0, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(compassDegrees(Vector3(0, 0, 1)), 180.0f, 1e-3f);
  EXPECT_NEAR(compassDegrees(Vector3(-1, 0, 0)), 270.0f, 1e-3f);
  EXPECT_NEAR(compassDegrees(Vector3(-1, 0, -1)), 315.0f, 1e-3f);
  EXPECT_EQ(compassDegrees(Vector3()), 0.0f);
}

TEST(OverlayText, CompassShowsTheCharactersWithinAQuarterTurn) {
  // The loop below indexes the ring up to kCompassCharacters, so a shorter string must stop the
  // test here.
  ASSERT_EQ(std::string(kCompassRing).size(), static_cast<size_t>(kCompassCharacters));
  // Collects in ring order starting at N, not in the order seen on screen, so characters to the
  // left of north end up last in the string.
  auto shown = [](float a) {
    std::string visible;
    for (int i = 0; i < kCompassCharacters; ++i) {
      if (isCompassCharacterShown(compassCharacterAngle(a, i))) visible += kCompassRing[i];
    }
    return visible;
  };
  EXPECT_EQ(compassCharacterAngle(0.0f, 0), 0.0f);
  // Each of the 52 characters takes 360 / 52, about 6.92 degrees, and its angle is the heading
  // minus its own place, wrapped into 0 to 360. Character 13 sits at 90 degrees, so heading 90
  // puts it at 0.
  EXPECT_NEAR(compassCharacterAngle(0.0f, 1), 360.0f - 360.0f / 52, 1e-4f);
  EXPECT_NEAR(compassCharacterAngle(90.0f, 13), 0.0f, 1e-4f);
  EXPECT_EQ(std::string(kCompassRing)[13], 'O');
  // Just east of north: N, the quarter up to O, and the quarter before N from
  // behind W; W itself is a degree beyond the quarter.
  EXPECT_EQ(shown(1.0f), "N  l l | l l O  l l | l l ");
  EXPECT_EQ(shown(180.0f).find('N'), std::string::npos);
  EXPECT_NE(shown(180.0f).find('S'), std::string::npos);
}

}  // namespace
