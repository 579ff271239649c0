#pragma once
// A test peer's connection to the game on this machine's fixed port, never
// waiting longer than asked: the bytes that have come are taken, and what
// is to go is sent as far as the socket takes it now.
#include "tests/skicore/game/wire_messages.h"

namespace apptest {

class PeerSocket {
 public:
  PeerSocket() = default;
  ~PeerSocket();
  PeerSocket(const PeerSocket&) = delete;
  PeerSocket& operator=(const PeerSocket&) = delete;

  // To 127.0.0.1 on the game's port, blocking.
  bool connect();
  // Waits at most timeoutMs for bytes and appends all that have come; false
  // once the game has closed the connection or it failed.
  bool receive(wiretest::Bytes& into, int timeoutMs);
  // Sends from the front of pending what the socket takes now and removes
  // it there; false once the connection failed.
  bool send(wiretest::Bytes& pending);

 private:
  int descriptor_ = -1;
};

}  // namespace apptest
