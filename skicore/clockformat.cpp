#include "skicore/clockformat.h"

#include <cmath>
#include <cstdio>

namespace clockformat {
namespace {

constexpr long long kCentisPerMinute = 6000;
constexpr double kCentisPerSecond = 100.0;

}  // namespace

// Split in whole hundredths, so the seconds stay below 60 as they are printed
// (59.999 s is 1:00.00, not 0:60.00).
std::string clockLong(double seconds) {
  if (std::isnan(seconds) || seconds < 0.0) seconds = 0.0;
  seconds = std::fmin(seconds, kLargestClockSeconds);
  const long long centis = std::llround(seconds * kCentisPerSecond);
  const long long minutes = centis / kCentisPerMinute;
  const double rest = static_cast<double>(centis % kCentisPerMinute) / kCentisPerSecond;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%s%.2f", minutes, rest < 10.0 ? "0" : "", rest);
  return text;
}

}  // namespace clockformat
