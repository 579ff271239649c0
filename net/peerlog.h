#pragma once
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>

// The console lines that peers cause, at most one a second per connection and
// kind of line, so that a flood cannot bury the console. A line that comes
// sooner is held back and counted; once the second is over, the count is told
// in one line: before the next line of its kind, at the next frame's
// tellHeldBack, or when the connection closes. Lines that a stream of new
// connections causes (accepts, closes, refusals) are held back host-wide, so
// that no new connection prints its kind afresh. Times are the platform
// clock's.
class PeerLog {
 public:
  static constexpr int32_t kQuietMs = 1000;
  // The scope of the lines that belong to no one connection; never forgotten.
  static constexpr unsigned kHostWide = ~0u;

  // True when the caller is to print its line of this kind now, on out; any
  // count of lines held back before it has gone to out first.
  bool admits(unsigned connection, const std::string& kind, std::ostream& out);
  // Once a frame: the counts of the kinds whose second is over.
  void tellHeldBack();
  // The connection has closed, and the later ones move down by one.
  void forget(unsigned connection);

 private:
  struct Kind {
    int32_t printedAtMs = 0;
    unsigned heldBack = 0;
    std::ostream* out = nullptr;
  };
  using Key = std::pair<unsigned, std::string>;

  static void tellHeldBack(const std::string& kind, Kind& entry);

  std::map<Key, Kind> kinds_;
};
