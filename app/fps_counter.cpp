/*
 * Closes a one-second window before counting, so the frame that finds it over opens the next one.
 */
#include "app/fps_counter.h"

#include "platform/clock.h"

namespace shell {
namespace {
constexpr int32_t kFpsWindowMs = 1000;
}

void FpsCounter::countFrame() {
  if (platform::elapsedMs(lastFpsClock_, platform::clockMs()) >= kFpsWindowMs) {
    lastFpsClock_ = platform::clockMs();
    fps_ = frameCount_;
    frameCount_ = 0;
  }
  ++frameCount_;
}

}  // namespace shell
