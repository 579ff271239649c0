#pragma once
#include "net/packet.h"
#include "net/packetsizes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Cuts one connection's received byte stream into whole messages, by the
// letter and the length table alone. Bytes may arrive in any slicing: a
// message split over several receives waits for its rest. A byte that starts
// no message is dropped on its own, and assembling goes on with the next.
// Whole messages wait back to back in one array until they are taken, so
// what waits costs its bytes and no more.
class PacketBuffer {
 public:
  void append(const uint8_t* bytes, std::size_t count);
  bool hasPacket() const { return front_ < complete_.size(); }
  // The oldest whole message; empty when none waits.
  MessageBlock pop();
  // Received and not yet taken: the whole messages and the start of the next.
  std::size_t bufferedBytes() const { return complete_.size() - front_ + current_.size(); }

 private:
  unsigned wholeLength(uint8_t letter) const { return sizes_.messageLength(static_cast<char>(letter)) + 1; }

  MessageBlock current_;           // the message being assembled
  std::vector<uint8_t> complete_;  // whole messages, oldest first, from front_ on
  std::size_t front_ = 0;
  PacketSizes sizes_;
};
