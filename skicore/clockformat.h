#pragma once
#include <string>

// Race times as the game shows them, with two decimals: "m:ss.ss"
// (0:45.20, 1:05.43, 3:00.00). Negative times and NaN show as 0:00.00, times
// beyond 99:59.99 as that.
namespace clockformat {

constexpr double kLargestClockSeconds = 99.0 * 60.0 + 59.99;

std::string clockLong(double seconds);

}  // namespace clockformat
