#pragma once
#include "platform/sockets.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Connections this machine ends itself, kept open until their last bytes have
// reached the peer. A socket closed while the peer's input lies unread resets
// the connection, and the peer may lose the message that said why ("Server
// ist voll!"). So each one sends what is left, shuts its sending side, and
// reads and drops what still comes until the peer closes too, or until
// kLingerMs have passed.
class Farewells {
 public:
  static constexpr int32_t kLingerMs = 2000;
  // Beyond this many the oldest is closed at once: a peer that reconnects in
  // a loop must not gather descriptors.
  static constexpr std::size_t kMaxFarewells = 64;

  void add(platform::Socket socket, std::vector<uint8_t> unsent, int32_t nowMs);
  // Serves every socket once, without waiting.
  void tend(int32_t nowMs);
  std::size_t count() const { return farewells_.size(); }

 private:
  struct Farewell {
    platform::Socket socket;
    std::vector<uint8_t> unsent;
    int32_t deadlineMs = 0;
    bool isShutDown = false;
    bool hasPeerClosed = false;
  };

  // False once the farewell is over.
  static bool serve(Farewell& farewell, const platform::SocketWatch& watch);
  // The peer reads the end of the stream right after the last byte.
  static void shutDownOnceSent(Farewell& farewell);

  std::vector<Farewell> farewells_;
};
