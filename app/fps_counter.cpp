#include "app/fps_counter.h"

#include "platform/clock.h"

namespace shell {
namespace {
constexpr int32_t kFpsWindowMs = 1000;
}

void FpsCounter::countFrame() {
  if (platform::clockMs() - lastFpsClock_ >= kFpsWindowMs) {
    lastFpsClock_ = platform::clockMs();
    fps_ = frameCount_;
    frameCount_ = 0;
  }
  ++frameCount_;
}

}  // namespace shell
