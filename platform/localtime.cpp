/*
 * Gives the hour of the system's local time, unless a test hour is set; noon stands in when the
 * conversion fails.
 */
#include "platform/localtime.h"

#include <ctime>

namespace platform {
namespace {
int testHour = -1;
}

int localHour() {
  if (testHour >= 0) return testHour;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 12;
  return local.tm_hour;
}

void setTestLocalHour(int hour) { testHour = hour; }

}  // namespace platform
