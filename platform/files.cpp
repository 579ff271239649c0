#include "platform/files.h"

#include "platform/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ext/stdio_filebuf.h>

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
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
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

// O_EXCL creates the file or fails, and never follows a link in its place.
bool writeDurably(const std::string& path, const std::string& contents) {
  ::unlink(path.c_str());
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  return file.isOpen() && writeAll(file.get(), contents) && ::fsync(file.get()) == 0 && file.close();
}

// Makes the rename itself durable. The new contents are already in place
// when this runs, so a failure here loses nothing and is not reported.
void syncFolder(const std::string& path) {
  Descriptor folder(::open(directoryName(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.isOpen()) ::fsync(folder.get());
}

// A descriptor for reading path when it is a regular file, else -1. The open
// does not wait for a FIFO's writer; the flag is cleared again afterwards.
int openRegularFile(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status {};
  if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return -1;
  return file.release();
}

}  // namespace

InputFile::InputFile(const std::string& path) : std::istream(nullptr) {
  const int fd = openRegularFile(path);
  if (fd < 0) {
    setstate(std::ios::failbit);
    return;
  }
  // The buffer owns the descriptor and closes it.
  buffer_ = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fd, std::ios::in | std::ios::binary);
  rdbuf(buffer_.get());
}

InputFile::~InputFile() = default;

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
