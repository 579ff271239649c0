#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/paths.h"

namespace platform {
namespace {

BeforeRenameHook beforeRenameHook = nullptr;

// Closes the descriptor when leaving scope, unless it was closed on purpose.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }
  // A failing close can be the first report of a failed write.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool writeAll(int fd, const std::string& contents) {
  std::size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

bool writeDurably(const std::string& path, const std::string& contents) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  return file.isOpen() && writeAll(file.get(), contents) && ::fsync(file.get()) == 0 && file.close();
}

// Makes the rename itself durable. The new contents are already in place
// when this runs, so a failure here loses nothing and is not reported.
void syncFolder(const std::string& path) {
  Descriptor folder(::open(directoryName(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.isOpen()) ::fsync(folder.get());
}

}  // namespace

bool readFile(const std::string& path, std::size_t maxBytes, std::string& contents) {
  contents.clear();
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.isOpen()) return false;
  char buffer[4096];
  while (contents.size() < maxBytes) {
    const std::size_t wanted = std::min(sizeof buffer, maxBytes - contents.size());
    const ssize_t n = ::read(file.get(), buffer, wanted);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      contents.clear();
      return false;
    }
    if (n == 0) break;
    contents.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

bool replaceFileAtomically(const std::string& path, const std::string& contents) {
  const std::string temporary = path + ".tmp";
  const bool isReplaced = writeDurably(temporary, contents) && (!beforeRenameHook || beforeRenameHook()) &&
                          std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!isReplaced) {
    ::unlink(temporary.c_str());
    return false;
  }
  syncFolder(path);
  return true;
}

void setBeforeRenameHook(BeforeRenameHook hook) { beforeRenameHook = hook; }

}  // namespace platform
