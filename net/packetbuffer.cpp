#include "net/packetbuffer.h"

#include <utility>

void PacketBuffer::append(const uint8_t* bytes, std::size_t count) {
  incoming_.insert(incoming_.end(), bytes, bytes + count);
  assemble();
}

MessageBlock PacketBuffer::pop() {
  if (complete_.empty()) return {};
  MessageBlock oldest = std::move(complete_.front());
  complete_.pop_front();
  return oldest;
}

void PacketBuffer::assemble() {
  while (readPosition_ < incoming_.size()) {
    current_.push_back(incoming_[readPosition_++]);
    completePacket();
  }
  incoming_.clear();
  readPosition_ = 0;
}

void PacketBuffer::completePacket() {
  const unsigned length = sizes_.messageLength(static_cast<char>(current_[0]));
  if (current_.size() < length + 1) return;
  if (length != 0) complete_.push_back(current_);
  current_.clear();
}
