#pragma once
#include "math/vector3.h"
#include "skicore/game/racerules.h"

#include <string>

// The numbers and texts of the head-up display, apart from OpenGL. Speeds,
// heights, positions and results may come from peers as any float, so every
// conversion to a whole number holds the value within range first.
namespace hudtext {

// Truncated toward zero; NaN gives 0, and values beyond int are held at its ends.
int truncatedInt(double value);
// Style points in digits, however many: "1175930", never "1.17593e+06".
std::string pointsText(double points);

// Fixed notation with two decimals: "24.50".
std::string twoDecimals(double value);

// Clock forms with two decimals: long "m:ss.ss" (0:45.20, 1:05.43,
// 100:00.00), short "ss.ss" below a minute and the long form above. Only
// times beyond kLargestClockSeconds, which no race reaches, and NaN show as
// that; negative times (freestyle overtime) keep their sign and take no
// minutes off.
constexpr double kLargestClockSeconds = 1e6;
std::string clockLong(double seconds);
std::string clockShort(double seconds);

// "5..." for 4.x seconds left, "1..." for less than one.
std::string countdownText(float secondsLeft);
// "Speed: 54km/h" for metres per second.
std::string speedText(float metresPerSecond);

// How much of the downhill course lies behind a racer at height y, 0 to 100.
int downhillPercent(float y);
std::string percentText(float y);

// The rating of a released jump by its charge from 0 to 1; empty below 0.1.
std::string jumpRating(float boost, bool isFreestyle);

// The live air points: five blanks, the points always with a sign, and " xN"
// while airborne with a multiplier above 1.
std::string airPointsText(int airPoints, int stylePointsState, int multiplier);

// The compass ring: its characters, and where a heading puts them.
constexpr const char* kCompassRing = "N  l l | l l O  l l | l l S  l l | l l W  l l | l l ";
constexpr int kCompassCharacters = 52;
// 0, 90, 180 and 270 degrees for headings -z, +x, +z and -x; 0 when the
// heading has no direction.
float compassDegrees(Vector3 heading);
// Where character index stands on the ring seen from compass degrees a, in
// 0..360, and whether it faces the viewer (within 90 degrees of a).
float compassCharacterAngle(float a, int index);
bool isCompassCharacterShown(float characterAngle);

}  // namespace hudtext
