/*
 * Copies one message as raw bytes, its length taken from the letter's table row.
 */
#include "net/rawpacket.h"

RawPacket::RawPacket(const Packet& source) : Packet(source.getProtId()) {
  playerNum_ = source.getPlayerNum();
  copyMessage(source.getBuffer());
}

RawPacket::RawPacket(const MessageBlock& block) : Packet(block.empty() ? '\0' : static_cast<char>(block[0])) {
  copyMessage(block);
}

void RawPacket::copyMessage(const MessageBlock& block) {
  const unsigned length = sizes_.messageLength(protId_);
  // B has N = 16, so its block needs 17 bytes; bytes beyond those are left out.
  if (length == 0 || block.size() < length + 1) return;
  bytes_.assign(block.begin(), block.begin() + length + 1);
}
