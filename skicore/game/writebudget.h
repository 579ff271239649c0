#pragma once
#include <cstdint>

// How often a file that follows a changing value is written: a few writes at
// once, then one a second while the value keeps changing. Each write costs
// two flushes to the disk and a rename, and a peer may change the value in
// every frame. Times are the platform clock's.
class WriteBudget {
 public:
  // An honest race sets a record and may better it at once: the host's time
  // of a racer, then this machine's own.
  static constexpr double kWritesAtOnce = 2.0;
  static constexpr double kWritesPerSecond = 1.0;

  // Whether a write may go now; one that may is counted.
  bool spend(int32_t nowMs);

 private:
  double left = kWritesAtOnce;
  int32_t grownAtMs = 0;
};
