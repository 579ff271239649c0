#pragma once
#include <cstdint>

namespace shell {

// Frames per second from the millisecond clock: the number of frames of the
// last completed window of at least one second, 0 until the first one ends.
class FpsCounter {
 public:
  // Called once at the start of every frame.
  void countFrame();
  int32_t fps() const { return fps_; }

 private:
  int32_t fps_ = 0;
  int32_t frameCount_ = 0;
  int32_t lastFpsClock_ = 0;
};

}  // namespace shell
