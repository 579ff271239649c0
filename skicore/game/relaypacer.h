#pragma once
#include "net/packet.h"
#include "skicore/game/networkgame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The host passes on what a client says of its racer (speed, directions,
// position, style points, finish time, jumps) no more often than an honest
// machine says it. Every client reads only so many messages a frame from its one
// connection, which carries the relays of all the others: a sender that says
// more, or a finished machine that repeats its time every frame, would crowd
// the other racers out of it and cut a slow client off. What comes sooner
// waits, the newest of its kind in place of the one before, and goes on once
// its period is over, so the last word of each kind arrives even from a
// sender that has fallen silent. Collisions, readiness and looks pass
// unpaced. Senders are player numbers; times are the platform clock's.
class RelayPacer {
 public:
  struct Relay {
    int32_t sender;
    std::unique_ptr<Packet> packet;
  };

  // The packet to pass on now, or null when it waits instead; null too for a
  // sender past the players a game holds.
  std::unique_ptr<Packet> admit(int32_t sender, std::unique_ptr<Packet> packet);
  // What waited and may go on now, in sender order; it counts as passed on.
  std::vector<Relay> takeDue();
  // The sender's racer is now the host's to tell of.
  void forget(int32_t sender);
  // The numbers changed, or the race the state was about is over.
  void forgetAll();

 private:
  static constexpr std::size_t kPacedKinds = 6;

  struct Kind {
    std::optional<int32_t> passedAtMs;
    std::unique_ptr<Packet> waiting;
  };
  using SenderKinds = std::array<Kind, kPacedKinds>;

  std::array<SenderKinds, networkgame::kMaxPlayers> senders_;
};
