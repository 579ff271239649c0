#include "net/peerlog.h"

#include "platform/clock.h"

bool PeerLog::admits(unsigned connection, const std::string& kind, std::ostream& out) {
  const int32_t now = platform::clockMs();
  const auto [at, isNew] = kinds_.try_emplace(Key(connection, kind));
  Kind& entry = at->second;
  if (!isNew && platform::elapsedMs(entry.printedAtMs, now) < kQuietMs) {
    ++entry.heldBack;
    return false;
  }
  entry.out = &out;
  tellHeldBack(kind, entry);
  entry.printedAtMs = now;
  return true;
}

// A count told counts as the line of its second.
void PeerLog::tellHeldBack() {
  const int32_t now = platform::clockMs();
  for (auto& [key, entry] : kinds_) {
    if (entry.heldBack == 0 || platform::elapsedMs(entry.printedAtMs, now) < kQuietMs) continue;
    tellHeldBack(key.second, entry);
    entry.printedAtMs = now;
  }
}

void PeerLog::forget(unsigned connection) {
  std::map<Key, Kind> kept;
  for (auto& [key, entry] : kinds_) {
    if (key.first == connection) {
      tellHeldBack(key.second, entry);
    } else {
      const bool movesDown = key.first > connection && key.first != kHostWide;
      kept.emplace(Key(movesDown ? key.first - 1 : key.first, key.second), entry);
    }
  }
  kinds_ = std::move(kept);
}

void PeerLog::tellHeldBack(const std::string& kind, Kind& entry) {
  if (entry.heldBack == 0) return;
  *entry.out << "held back " << entry.heldBack << " more \"" << kind << "\" lines\n";
  entry.heldBack = 0;
}
