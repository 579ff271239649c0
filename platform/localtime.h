#pragma once

namespace platform {

// The local hour, 0..23, which chooses day or night.
int localHour();

// Tests fix the hour; a negative value returns to the real clock.
void setTestLocalHour(int hour);

}  // namespace platform
