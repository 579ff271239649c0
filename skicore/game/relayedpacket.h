#pragma once
#include "net/packet.h"

#include <cstdint>
#include <memory>

struct Looks;
struct PeerMessage;

// What the host passes on from one client to the others: the state of the
// client's own racer (A B F L M N P V), never collisions, which the host
// decides alone. It is encoded afresh from the values the host took (a name
// printable and at most 30 bytes, numbers held in the ranges it applied), not
// copied from the bytes it received: an honest message comes out byte for
// byte as it came, a hostile one only cleaned. Null for any other letter.
std::unique_ptr<Packet> relayedPacket(const PeerMessage& message);

// A looks message (F) for the player with number n.
std::unique_ptr<Packet> looksPacket(int32_t n, const Looks& looks);
