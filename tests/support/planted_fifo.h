#pragma once
#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

// A FIFO planted where a program expects a file. A reader that opens it and
// waits for a writer would hang the test for ever; after a few seconds a
// watchdog plays the writer, which releases the reader with an empty read,
// and notes that someone was stuck.
class PlantedFifo {
 public:
  explicit PlantedFifo(const std::string& path);
  ~PlantedFifo();
  PlantedFifo(const PlantedFifo&) = delete;
  PlantedFifo& operator=(const PlantedFifo&) = delete;

  // True once a reader had to be released; stops the watchdog.
  bool wasReaderStuck();

 private:
  void watch();

  std::string path_;
  std::atomic<bool> isStopped_{false};
  bool wasStuck_ = false;  // written by the watchdog, read once it has ended
  std::thread watchdog_;
};

}  // namespace testsupport
