#pragma once
// Tests on the game's fixed port 2143 hold this while they run. CTest keeps
// them apart within one build by a resource lock; the file lock keeps them
// apart from test runs of other checkouts on the same machine.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace testsupport {

class GamePortLock {
 public:
  GamePortLock() : descriptor_(open("/tmp/snowvale-port-2143.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    if (descriptor_ >= 0) flock(descriptor_, LOCK_EX);
  }
  ~GamePortLock() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  GamePortLock(const GamePortLock&) = delete;
  GamePortLock& operator=(const GamePortLock&) = delete;

  bool isHeld() const { return descriptor_ >= 0; }

 private:
  int descriptor_;
};

}  // namespace testsupport
