#pragma once

// The length of every message of the LAN protocol, looked up from its first
// byte in the protocol table (protocol.h). Messages carry no length field: a
// receiver learns where one ends only from it.
class PacketSizes {
 public:
  // N, the bytes after the letter (player number and body), so a whole
  // message is N + 1 bytes; 0 for a byte that starts no message.
  unsigned messageLength(char letter) const;
};
