/*
 * Turns the members of a message into wire bytes and back. A setter stores its members and calls
 * serialize, which sizes bytes_, writes the header and lets pack add the body; parse copies a
 * received block into bytes_ and reads it through deserialize and unpack. Both ways reach the
 * bytes through field, so bytes_ must have its full size before.
 */
#include "net/packet.h"

#include "net/wirebytes.h"

#include <cassert>
#include <utility>

namespace {

constexpr std::size_t kPlayerNumOffset = 1;

}  // namespace

bool Packet::parse(const MessageBlock& block) {
  const std::size_t size = sizes_.messageLength(protId_) + 1;
  // The size test comes first: size is at least 1, so an empty block fails before block[0] is
  // read. Bytes beyond size are not copied.
  if (block.size() < size || static_cast<char>(block[0]) != protId_) return false;
  bytes_.assign(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(size));
  deserialize();
  return true;
}

MessageBlock Packet::takeBuffer() {
  MessageBlock taken = std::move(bytes_);
  // A moved-from vector has no promised content; clear makes it empty for certain.
  bytes_.clear();
  return taken;
}

void Packet::serialize() {
  // Zeros first, so bytes that pack leaves alone go out as 0.
  bytes_.assign(sizes_.messageLength(protId_) + 1, 0);
  bytes_[0] = static_cast<uint8_t>(protId_);
  wire::putInt32(field(kPlayerNumOffset, 4), playerNum_);
  pack();
}

// parse has checked the letter and the size.
void Packet::deserialize() {
  playerNum_ = wire::getInt32(field(kPlayerNumOffset, 4));
  unpack();
}

uint8_t* Packet::field(std::size_t offset, std::size_t width) {
  assert(offset + width <= bytes_.size());
  return bytes_.data() + offset;
}

const uint8_t* Packet::field(std::size_t offset, std::size_t width) const {
  assert(offset + width <= bytes_.size());
  return bytes_.data() + offset;
}

void Packet::putTriple(std::size_t offset, float a, float b, float c) {
  uint8_t* at = field(offset, 12);
  wire::putFloat(at, a);
  wire::putFloat(at + 4, b);
  wire::putFloat(at + 8, c);
}

std::array<float, 3> Packet::getTriple(std::size_t offset) const {
  const uint8_t* at = field(offset, 12);
  return {wire::getFloat(at), wire::getFloat(at + 4), wire::getFloat(at + 8)};
}

void Packet::putVector3(std::size_t offset, Vector3 v) { putTriple(offset, v.x, v.y, v.z); }

Vector3 Packet::getVector3(std::size_t offset) const { return Vector3(getTriple(offset).data()); }

void Packet::putColor(std::size_t offset, Color c) { putTriple(offset, c.r, c.g, c.b); }

Color Packet::getColor(std::size_t offset) const { return Color(getTriple(offset).data()); }
