#pragma once
#include "math/color.h"
#include "math/vector3.h"
#include "net/packetsizes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A whole message: its letter, its player number and its body, N + 1 bytes
// (the wire format and N per letter: protocol.h).
using MessageBlock = std::vector<uint8_t>;

// The base of the message classes. A packet always owns its bytes: the
// setter of a class writes them, parse copies them from a received block.
class Packet {
 public:
  virtual ~Packet() = default;

  static constexpr unsigned headerSize() { return 5; }

  // Reads the members from a copy of block, but only when the block is a
  // whole message of this class; otherwise nothing changes. True when read.
  bool parse(const MessageBlock& block);

  const MessageBlock& getBuffer() const { return bytes_; }
  // Hands the bytes out and leaves the packet without any.
  MessageBlock takeBuffer();
  int32_t getPlayerNum() const { return playerNum_; }
  char getProtId() const { return protId_; }

 protected:
  explicit Packet(char protId) : protId_(protId) {}

  // N + 1 zero bytes, the letter, the player number, then the body.
  void serialize();
  void deserialize();
  virtual void pack() = 0;
  virtual void unpack() = 0;

  // The width bytes of the field at offset, which lies inside the message.
  uint8_t* field(std::size_t offset, std::size_t width);
  const uint8_t* field(std::size_t offset, std::size_t width) const;
  void putVector3(std::size_t offset, Vector3 v);
  Vector3 getVector3(std::size_t offset) const;
  void putColor(std::size_t offset, Color c);
  Color getColor(std::size_t offset) const;

  MessageBlock bytes_;
  int32_t playerNum_ = 0;
  char protId_;
  PacketSizes sizes_;

 private:
  void putTriple(std::size_t offset, float a, float b, float c);
  std::array<float, 3> getTriple(std::size_t offset) const;
};
