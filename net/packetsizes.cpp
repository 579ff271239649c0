/*
 * Answers each length query from the constexpr protocol table, keeping no state.
 */
#include "net/packetsizes.h"

#include "net/protocol.h"

unsigned PacketSizes::messageLength(char letter) const { return protocol::messageLength(letter); }
