/*
 * Lays out the bodies of the message classes behind the common header. A setter stores the members
 * first and then calls serialize, which calls back into pack to write them; parse ends in unpack,
 * which fills the same members from the copied bytes. A pack and its unpack must agree on every
 * offset and width and stay within the kBodyBytes of their class.
 */
#include "net/packets.h"

#include "net/wirebytes.h"

namespace {

// Where the first field of every body lies.
constexpr std::size_t kBody = Packet::headerSize();

}  // namespace

void HeaderOnlyPacket::set(int32_t playerNum) {
  playerNum_ = playerNum;
  serialize();
}

// The letter comes from protId_, set at construction, so this one body serves every derived class.
void Int32Packet::setValue(int32_t playerNum, int32_t value) {
  playerNum_ = playerNum;
  value_ = value;
  serialize();
}

void Int32Packet::pack() { wire::putInt32(field(kBody, 4), value_); }

void Int32Packet::unpack() { value_ = wire::getInt32(field(kBody, 4)); }

void SpeedPacket::set(int32_t playerNum, float speed, float yaw) {
  playerNum_ = playerNum;
  speed_ = speed;
  yaw_ = yaw;
  serialize();
}

void SpeedPacket::pack() {
  wire::putFloat(field(kBody, 4), speed_);
  wire::putFloat(field(kBody + 4, 4), yaw_);
}

void SpeedPacket::unpack() {
  speed_ = wire::getFloat(field(kBody, 4));
  yaw_ = wire::getFloat(field(kBody + 4, 4));
}

void PositionPacket::set(int32_t playerNum, Vector3 position) {
  playerNum_ = playerNum;
  position_ = position;
  serialize();
}

void PositionPacket::pack() { putVector3(kBody, position_); }

void PositionPacket::unpack() { position_ = getVector3(kBody); }

void CollisionPacket::set(int32_t playerNum, int32_t other, uint8_t kind) {
  playerNum_ = playerNum;
  other_ = other;
  kind_ = kind;
  serialize();
}

// The kind follows the int32 directly, at 5 + 4 = 9 and without padding, so the whole message
// takes 10 bytes.
void CollisionPacket::pack() {
  wire::putInt32(field(kBody, 4), other_);
  *field(kBody + 4, 1) = kind_;
}

void CollisionPacket::unpack() {
  other_ = wire::getInt32(field(kBody, 4));
  kind_ = *field(kBody + 4, 1);
}

void RaceStartPacket::set(int32_t playerNum, int32_t seed, float angle) {
  playerNum_ = playerNum;
  seed_ = seed;
  angle_ = angle;
  serialize();
}

void RaceStartPacket::pack() {
  wire::putInt32(field(kBody, 4), seed_);
  wire::putFloat(field(kBody + 4, 4), angle_);
}

void RaceStartPacket::unpack() {
  seed_ = wire::getInt32(field(kBody, 4));
  angle_ = wire::getFloat(field(kBody + 4, 4));
}

void FinishTimePacket::set(int32_t playerNum, double time) {
  playerNum_ = playerNum;
  time_ = time;
  serialize();
}

// The double fills bytes 5 to 12, which makes a message of 13 bytes.
void FinishTimePacket::pack() { wire::putDouble(field(kBody, 8), time_); }

void FinishTimePacket::unpack() { time_ = wire::getDouble(field(kBody, 8)); }

void JumpPacket::set(int32_t playerNum, float boost) {
  playerNum_ = playerNum;
  boost_ = boost;
  serialize();
}

void JumpPacket::pack() { wire::putFloat(field(kBody, 4), boost_); }

void JumpPacket::unpack() { boost_ = wire::getFloat(field(kBody, 4)); }

void ReadyPacket::set(int32_t playerNum, bool ready) {
  playerNum_ = playerNum;
  ready_ = ready;
  serialize();
}

// Writes byte 5 alone; bytes 6 to 8 keep the zeros from serialize and fill the body up to its 4
// bytes.
void ReadyPacket::pack() { *field(kBody, 1) = ready_ ? 1 : 0; }

void ReadyPacket::unpack() { ready_ = *field(kBody, 1) != 0; }

void DirectionPacket::set(int32_t playerNum, Vector3 heading, Vector3 airHeading) {
  playerNum_ = playerNum;
  heading_ = heading;
  airHeading_ = airHeading;
  serialize();
}

// The first vector takes bytes 5 to 16, so the second starts at 5 + 12 = 17 and the message ends
// after 29 bytes.
void DirectionPacket::pack() {
  putVector3(kBody, heading_);
  putVector3(kBody + 12, airHeading_);
}

void DirectionPacket::unpack() {
  heading_ = getVector3(kBody);
  airHeading_ = getVector3(kBody + 12);
}
