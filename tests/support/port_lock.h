#pragma once
#include <chrono>

namespace testsupport {

// The game's fixed port, 2143, is one per machine: tests that use it hold this
// lock, which tests of other checkouts running at the same time wait for
// (CTest's resource lock only orders the tests of one run).
class PortLock {
 public:
  static constexpr const char* kPath = "/tmp/snowvale-port-2143.lock";

  // Waits at most timeout for the lock.
  explicit PortLock(std::chrono::seconds timeout);
  ~PortLock();
  PortLock(const PortLock&) = delete;
  PortLock& operator=(const PortLock&) = delete;

  bool isHeld() const { return isHeld_; }

 private:
  int descriptor_ = -1;
  bool isHeld_ = false;
};

}  // namespace testsupport
