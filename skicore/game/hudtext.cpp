/*
 * Turns race values into the digits, words and angles of the head-up display. The functions keep
 * no state, so they can be called in any order. Clock texts go through splitClock, which settles
 * the minutes only after rounding, and through longForm where minutes show. The compass takes two
 * steps: compassDegrees gives the heading, and compassCharacterAngle places a ring character
 * relative to it.
 */
#include "skicore/game/hudtext.h"

#include "math/angles.h"
#include "skicore/racers/stylepoints.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace hudtext {
namespace {

constexpr double kSecondsPerMinute = 60.0;
constexpr const char* kFullMinute = "60.00";
constexpr std::size_t kTwoDigitSecondsLength = 5;  // "10.00"
constexpr double kKilometresPerHourPerMetrePerSecond = 3.6;

// About 6.92 degrees a character, 13 characters to a quarter turn, which puts N, O, S and W of
// kCompassRing at 0, 90, 180 and 270.
constexpr float kCompassStep = kFullTurn / kCompassCharacters;
const Vector3 kNorth(0.0f, 0.0f, -1.0f);
const Vector3 kWest(-1.0f, 0.0f, 0.0f);

// Jump ratings by the least charge that earns them, best first.
struct JumpRating {
  float leastBoost;
  const char* text;
};
constexpr JumpRating kJumpRatings[] = {
    {0.95f, "Mo-Mo-Mo-Monster Jump!!"},
    {0.7f, "Ultra Jump!"},
    {0.5f, "Good Jump"},
    {0.1f, "...netter Versuch"},
};
constexpr const char* kMonsterBonusText = " (+100)";

// Whole minutes and the seconds left, as the display writes them: the seconds
// are printed with two decimals as printf rounds the binary value, and only
// where that reaches 60.00 does the carried minute show instead (59.999 s is
// 1:00.00, not 0:60.00).
struct ClockParts {
  long long minutes;
  std::string seconds;
};

ClockParts splitClock(double seconds) {
  // The negated test is also true for NaN, which then takes the positive limit. Holding the range
  // here also keeps the cast to long long defined.
  if (!(std::fabs(seconds) <= kLargestClockSeconds)) seconds = seconds < 0.0 ? -kLargestClockSeconds : kLargestClockSeconds;
  if (seconds < 0.0) return {0, twoDecimals(seconds)};
  long long minutes = static_cast<long long>(seconds / kSecondsPerMinute);
  double rest = seconds - kSecondsPerMinute * static_cast<double>(minutes);
  // The division may round across a whole minute either way.
  if (rest < 0.0) {
    rest += kSecondsPerMinute;
    --minutes;
  } else if (rest >= kSecondsPerMinute) {
    rest -= kSecondsPerMinute;
    ++minutes;
  }
  std::string text = twoDecimals(rest);
  // 119.996 s splits into 1 minute and 59.996, which prints as 60.00, so it becomes 2 and 0.00.
  if (text == kFullMinute) {
    ++minutes;
    text = twoDecimals(0.0);
  }
  return {minutes, text};
}

// A "0" pads the seconds to two digits; 9.999 s prints as 10.00 and needs none.
std::string longForm(const ClockParts& clock) {
  const bool isOneDigit = clock.seconds.size() < kTwoDigitSecondsLength || clock.seconds[0] == '-';
  return std::to_string(clock.minutes) + ":" + (isOneDigit ? "0" : "") + clock.seconds;
}

}  // namespace

std::string twoDecimals(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

int truncatedInt(double value) {
  // NaN has to go first: fmax would drop it in favour of kLowest, and the result would be the
  // smallest int.
  if (std::isnan(value)) return 0;
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  return static_cast<int>(std::trunc(std::fmin(std::fmax(value, kLowest), kHighest)));
}

std::string pointsText(double points) { return std::to_string(truncatedInt(points)); }

std::string clockLong(double seconds) { return longForm(splitClock(seconds)); }

std::string clockShort(double seconds) {
  const ClockParts clock = splitClock(seconds);
  return clock.minutes == 0 ? clock.seconds : longForm(clock);
}

std::string countdownText(float secondsLeft) { return std::to_string(truncatedInt(secondsLeft) + 1) + "..."; }

std::string speedText(float metresPerSecond) {
  return "Speed: " + std::to_string(truncatedInt(metresPerSecond * kKilometresPerHourPerMetrePerSecond)) + "km/h";
}

int downhillPercent(float y) {
  const double percent = static_cast<double>(y) / kFinishDepth * 100.0;
  // On the course y and kFinishDepth are both negative, so -425 gives 50. A height above the start
  // gives a negative share; that and NaN end here as 0.
  if (!(percent > 0.0)) return 0;
  return percent >= 100.0 ? 100 : truncatedInt(percent);
}

std::string percentText(float y) { return std::to_string(downhillPercent(y)) + "%"; }

std::string jumpRating(float boost, bool isFreestyle) {
  for (const JumpRating& rating : kJumpRatings) {
    // The first row that fits wins, so the table must stay in falling order: 0.6 passes over 0.95
    // and 0.7 and earns "Good Jump".
    if (boost < rating.leastBoost) continue;
    std::string text = rating.text;
    if (&rating == &kJumpRatings[0] && isFreestyle) text += kMonsterBonusText;
    return text;
  }
  return {};
}

std::string airPointsText(int airPoints, int stylePointsState, int multiplier) {
  std::string text = "     ";
  text += (airPoints < 0 ? "" : "+") + std::to_string(airPoints);
  if (stylePointsState == StylePoints::kAirborne && multiplier > 1) text += " x" + std::to_string(multiplier);
  return text;
}

float compassDegrees(Vector3 heading) {
  float a = heading.angleTo(kNorth);
  if (std::isnan(a)) return 0.0f;
  // The angle to north is the same on both sides, so western headings are mirrored: -x lies 90
  // from north and becomes 270.
  if (heading.angleTo(kWest) < 90.0f) a = kFullTurn - a;
  return a;
}

float compassCharacterAngle(float a, int index) {
  // With a = 90 the O at index 13 comes to 0, straight ahead; with a = 0 it comes to -90 and wraps
  // to 270.
  float b = a - static_cast<float>(index) * kCompassStep;
  if (b > kFullTurn) b -= kFullTurn;
  if (b < 0.0f) b += kFullTurn;
  return b;
}

bool isCompassCharacterShown(float characterAngle) { return !(characterAngle > 90.0f && characterAngle < 270.0f); }

}  // namespace hudtext
