#pragma once
#include "skicore/game/peermessage.h"

#include <cstdint>
#include <optional>

// A client takes at most one race start or return to the lobby a second from
// its host: each builds or frees a whole course, and an honest host sends
// them seconds apart, after a countdown or a result screen. One that comes
// sooner is refused; only the newest of those is kept, and taken once the
// second is over, so that a host that ends its race at once, or a link that
// hands over a start and an end together, still leaves the client where its
// host is. Times are the platform clock's.
class SceneChanges {
 public:
  static constexpr int32_t kQuietMs = 1000;

  // True when the change is to be taken now; false when it waits instead,
  // in place of any that waited before it.
  bool admits(const PeerMessage& change);
  // The change that waited, once its second is over; it counts as taken.
  std::optional<PeerMessage> takeDue();
  // Out of the network game: nothing waits, and the next change is taken.
  void forget();

 private:
  bool isQuiet(int32_t now) const;

  std::optional<int32_t> takenAtMs_;
  std::optional<PeerMessage> waiting_;
};
