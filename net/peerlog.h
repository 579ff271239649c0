#pragma once
#include <cstdint>
#include <map>
#include <ostream>
#include <string>

// The console lines that peers cause, at most one a second of each kind
// across all connections, so that neither a flood on one connection nor a
// stream of new ones, each printing every kind afresh, can bury the console.
// A line that comes sooner is held back and counted; once the second is
// over, the count is told in one line: before the next line of its kind, or
// at the next frame's tellHeldBack. Times are the platform clock's.
class PeerLog {
 public:
  static constexpr int32_t kQuietMs = 1000;

  // The stream to write this kind's line on, in one statement: out when it is
  // admitted (any count held back before it has gone to out first), else a
  // stream that drops what it is given.
  std::ostream& line(const std::string& kind, std::ostream& out);
  // Once a frame: the counts of the kinds whose second is over.
  void tellHeldBack();

 private:
  struct Kind {
    int32_t printedAtMs = 0;
    unsigned heldBack = 0;
    std::ostream* out = nullptr;
  };

  static void tellHeldBack(const std::string& kind, Kind& entry);

  std::map<std::string, Kind> kinds_;
  std::ostream dropped_{nullptr};
};
