#include "tests/support/planted_fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testsupport {
namespace {

constexpr auto kPatience = std::chrono::seconds(5);
constexpr auto kPoll = std::chrono::milliseconds(20);

}  // namespace

PlantedFifo::PlantedFifo(const std::string& path) : path_(path) {
  if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed: " + path);
  watchdog_ = std::thread([this] { watch(); });
}

PlantedFifo::~PlantedFifo() { wasReaderStuck(); }

bool PlantedFifo::wasReaderStuck() {
  if (watchdog_.joinable()) {
    isStopped_ = true;
    watchdog_.join();
  }
  return wasStuck_;
}

void PlantedFifo::watch() {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!isStopped_) {
    std::this_thread::sleep_for(kPoll);
    if (std::chrono::steady_clock::now() < deadline) continue;
    // Opening the write end without blocking succeeds only while a reader
    // waits in its open; closing it again ends that reader's read.
    const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) {
      ::close(writer);
      wasStuck_ = true;
    }
  }
}

}  // namespace testsupport
