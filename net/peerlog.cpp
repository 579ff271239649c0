/*
 * Limits each kind of line to one a second by keeping, per kind, the time it last printed, the
 * count held back since and the stream it went to. A printed line and a told count both restart
 * the second.
 */
#include "net/peerlog.h"

#include "platform/clock.h"

std::ostream& PeerLog::line(const std::string& kind, std::ostream& out) {
  const int32_t now = platform::clockMs();
  const auto [at, isNew] = kinds_.try_emplace(kind);
  Kind& entry = at->second;
  // A new kind skips the time test, since its printedAtMs of 0 is no real print and could look
  // recent.
  if (!isNew && platform::elapsedMs(entry.printedAtMs, now) < kQuietMs) {
    ++entry.heldBack;
    return dropped_;
  }
  entry.out = &out;
  tellHeldBack(kind, entry);
  entry.printedAtMs = now;
  return out;
}

// A count told counts as the line of its second.
void PeerLog::tellHeldBack() {
  const int32_t now = platform::clockMs();
  for (auto& [kind, entry] : kinds_) {
    if (entry.heldBack == 0 || platform::elapsedMs(entry.printedAtMs, now) < kQuietMs) continue;
    tellHeldBack(kind, entry);
    entry.printedAtMs = now;
  }
}

void PeerLog::tellHeldBack(const std::string& kind, Kind& entry) {
  if (entry.heldBack == 0) return;
  *entry.out << "held back " << entry.heldBack << " more \"" << kind << "\" lines\n";
  entry.heldBack = 0;
}
