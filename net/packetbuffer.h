#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "net/packet.h"
#include "net/packetsizes.h"

// Cuts one connection's received byte stream into whole messages, by the
// letter and the length table alone. Bytes may arrive in any slicing: a
// message split over several receives waits for its rest. A byte that starts
// no message is dropped on its own, and assembling goes on with the next.
class PacketBuffer {
 public:
  void append(const uint8_t* bytes, std::size_t count);
  bool hasPacket() const { return !complete_.empty(); }
  // The oldest whole message; empty when none waits.
  MessageBlock pop();

 private:
  void assemble();
  void completePacket();

  std::vector<uint8_t> incoming_;
  std::size_t readPosition_ = 0;
  MessageBlock current_;
  std::deque<MessageBlock> complete_;
  PacketSizes sizes_;
};
