#pragma once
#include "net/packet.h"

// A copy of any message, sent on byte for byte and never interpreted: the
// copies of a message to every connection, and the host's relaying of a
// client's message to the others.
class RawPacket : public Packet {
 public:
  // The letter, the player number and the whole message of source.
  explicit RawPacket(const Packet& source);
  // The letter and the whole message at the front of a received block; the
  // player number stays 0. A block shorter than its letter's message, or
  // starting with no letter, gives a packet without bytes.
  explicit RawPacket(const MessageBlock& block);

 private:
  void copyMessage(const MessageBlock& block);
  void pack() override {}
  void unpack() override {}
};
