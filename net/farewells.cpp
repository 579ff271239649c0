/*
 * Sees connections that are being ended through to their close, one step per call of tend. Each
 * entry sends its unsent bytes, shuts its sending side and discards input until the peer has
 * closed too or the deadline comes. Entries that are over are left out of the list that tend
 * rebuilds, and their sockets go with the old one.
 */
#include "net/farewells.h"

#include <array>
#include <utility>

void Farewells::add(platform::Socket socket, std::vector<uint8_t> unsent, int32_t nowMs) {
  // New entries go to the end and tend keeps the order, so the first is the oldest.
  if (farewells_.size() >= kMaxFarewells) farewells_.erase(farewells_.begin());
  Farewell farewell{std::move(socket), std::move(unsent), nowMs + kLingerMs};
  shutDownOnceSent(farewell);
  farewells_.push_back(std::move(farewell));
}

void Farewells::tend(int32_t nowMs) {
  if (farewells_.empty()) return;
  std::vector<platform::SocketWatch> watches;
  // The watches point into farewells_, which must not change before they are used. After the
  // peer's close reading is no longer watched, as the end of the stream would stay readable.
  for (const Farewell& farewell : farewells_)
    watches.push_back({&farewell.socket, !farewell.hasPeerClosed, !farewell.unsent.empty()});
  // A failed poll reports nothing ready; the deadlines below still hold.
  int error = 0;
  platform::waitForSockets(watches, 0, error);

  std::vector<Farewell> staying;
  for (std::size_t i = 0; i < farewells_.size(); ++i) {
    // Added at 5000, an entry is still served at 6999 and dropped at 7000.
    const bool isOnTime = nowMs - farewells_[i].deadlineMs < 0;
    if (isOnTime && serve(farewells_[i], watches[i])) staying.push_back(std::move(farewells_[i]));
  }
  farewells_ = std::move(staying);
}

bool Farewells::serve(Farewell& farewell, const platform::SocketWatch& watch) {
  if (watch.isWritable && !farewell.unsent.empty()) {
    const platform::Transfer sent = platform::sendSome(farewell.socket, farewell.unsent.data(), farewell.unsent.size());
    if (sent.status == platform::TransferStatus::failed) return false;
    // A send may take only part of the bytes; the rest waits for the next call.
    farewell.unsent.erase(farewell.unsent.begin(), farewell.unsent.begin() + static_cast<std::ptrdiff_t>(sent.bytes));
  }
  shutDownOnceSent(farewell);
  if (watch.isReadable) {
    std::array<uint8_t, 4096> dropped;
    const platform::Transfer read = platform::receiveSome(farewell.socket, dropped.data(), dropped.size());
    if (read.status == platform::TransferStatus::failed) return false;
    // A peer that has only shut its own sending side may still read the rest.
    if (read.status == platform::TransferStatus::peerClosed) farewell.hasPeerClosed = true;
  }
  return !(farewell.hasPeerClosed && farewell.isShutDown);
}

void Farewells::shutDownOnceSent(Farewell& farewell) {
  if (!farewell.unsent.empty() || farewell.isShutDown) return;
  platform::shutdownSending(farewell.socket);
  farewell.isShutDown = true;
}
