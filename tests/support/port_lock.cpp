/*
 * Takes an exclusive flock on one file by polling until a deadline, and releases it on
 * destruction. A failed open or a timeout throws nothing, so callers have to ask isHeld.
 */
#include "tests/support/port_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <thread>

namespace testsupport {

PortLock::PortLock(std::chrono::seconds timeout) {
  descriptor_ = open(kPath, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor_ < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The lock is tried before the clock is read, so even a zero timeout makes one attempt.
  while (!(isHeld_ = flock(descriptor_, LOCK_EX | LOCK_NB) == 0) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

PortLock::~PortLock() {
  if (descriptor_ < 0) return;
  if (isHeld_) flock(descriptor_, LOCK_UN);
  close(descriptor_);
}

}  // namespace testsupport
