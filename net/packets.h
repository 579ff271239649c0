#pragma once
// The twenty message classes, one per letter; E has a length but no class.
// Each setter takes the player number and the body's fields, stores them and
// writes the bytes; parse reads them back. Offsets count from the letter.
#include "math/vector3.h"
#include "net/packet.h"
#include "net/playerinfopacket.h"
#include "net/protocol.h"

#include <cstdint>

// A message whose header number is all it says.
class HeaderOnlyPacket : public Packet {
 public:
  static constexpr std::size_t kBodyBytes = 0;
  void set(int32_t playerNum);

 protected:
  using Packet::Packet;

 private:
  void pack() override {}
  void unpack() override {}
};

// A message whose body is one int32 at 5.
class Int32Packet : public Packet {
 public:
  static constexpr std::size_t kBodyBytes = 4;

 protected:
  using Packet::Packet;
  void setValue(int32_t playerNum, int32_t value);
  int32_t value_ = 0;

 private:
  void pack() override;
  void unpack() override;
};

// A: speed in m/s at 5, yaw in degrees at 9, both f32.
class SpeedPacket : public Packet {
 public:
  static constexpr char kLetter = 'A';
  static constexpr std::size_t kBodyBytes = 8;
  SpeedPacket() : Packet(kLetter) {}
  void set(int32_t playerNum, float speed, float yaw);
  float getSpeed() const { return speed_; }
  float getYaw() const { return yaw_; }

 private:
  void pack() override;
  void unpack() override;
  float speed_ = 0.0f;
  float yaw_ = 0.0f;
};

// B: position, a Vector3 at 5.
class PositionPacket : public Packet {
 public:
  static constexpr char kLetter = 'B';
  static constexpr std::size_t kBodyBytes = 12;
  PositionPacket() : Packet(kLetter) {}
  void set(int32_t playerNum, Vector3 position);
  Vector3 getPosition() const { return position_; }

 private:
  void pack() override;
  void unpack() override;
  Vector3 position_;
};

// C: the other player's number or the obstacle's index, int32 at 5; the
// ObjectKind (1 player, 4 obstacle), one byte at 9.
class CollisionPacket : public Packet {
 public:
  static constexpr char kLetter = 'C';
  static constexpr std::size_t kBodyBytes = 5;
  CollisionPacket() : Packet(kLetter) {}
  void set(int32_t playerNum, int32_t other, uint8_t kind);
  int32_t getOther() const { return other_; }
  uint8_t getKind() const { return kind_; }

 private:
  void pack() override;
  void unpack() override;
  int32_t other_ = 0;
  uint8_t kind_ = 0;
};

// D: the obstacle seed, int32 at 5; the start angle in radians, f32 at 9.
class RaceStartPacket : public Packet {
 public:
  static constexpr char kLetter = 'D';
  static constexpr std::size_t kBodyBytes = 8;
  RaceStartPacket() : Packet(kLetter) {}
  void set(int32_t playerNum, int32_t seed, float angle);
  int32_t getSeed() const { return seed_; }
  float getAngle() const { return angle_; }

 private:
  void pack() override;
  void unpack() override;
  int32_t seed_ = 0;
  float angle_ = 0.0f;
};

// G: the header carries the client's new player number.
class PlayerNumPacket : public HeaderOnlyPacket {
 public:
  static constexpr char kLetter = 'G';
  PlayerNumPacket() : HeaderOnlyPacket(kLetter) {}
};

// I: how many players to add.
class AddPlayersPacket : public Int32Packet {
 public:
  static constexpr char kLetter = 'I';
  AddPlayersPacket() : Int32Packet(kLetter) {}
  void set(int32_t playerNum, int32_t count) { setValue(playerNum, count); }
  int32_t getCount() const { return value_; }
};

// J: how many players to remove.
class RemovePlayersPacket : public Int32Packet {
 public:
  static constexpr char kLetter = 'J';
  RemovePlayersPacket() : Int32Packet(kLetter) {}
  void set(int32_t playerNum, int32_t count) { setValue(playerNum, count); }
  int32_t getCount() const { return value_; }
};

// K: the discipline as its GameFlags bit, 4 downhill or 16 freestyle.
class GameTypePacket : public Int32Packet {
 public:
  static constexpr char kLetter = 'K';
  GameTypePacket() : Int32Packet(kLetter) {}
  void set(int32_t playerNum, int32_t gameType) { setValue(playerNum, gameType); }
  int32_t getGameType() const { return value_; }
};

// L: the style-point score.
class StylePointsPacket : public Int32Packet {
 public:
  static constexpr char kLetter = 'L';
  StylePointsPacket() : Int32Packet(kLetter) {}
  void set(int32_t playerNum, int32_t score) { setValue(playerNum, score); }
  int32_t getScore() const { return value_; }
};

// M: the finish time in seconds, f64 at 5.
class FinishTimePacket : public Packet {
 public:
  static constexpr char kLetter = 'M';
  static constexpr std::size_t kBodyBytes = 8;
  FinishTimePacket() : Packet(kLetter) {}
  void set(int32_t playerNum, double time);
  double getTime() const { return time_; }

 private:
  void pack() override;
  void unpack() override;
  double time_ = 0.0;
};

// N: the boost, the vertical speed a receiver applies, f32 at 5.
class JumpPacket : public Packet {
 public:
  static constexpr char kLetter = 'N';
  static constexpr std::size_t kBodyBytes = 4;
  JumpPacket() : Packet(kLetter) {}
  void set(int32_t playerNum, float boost);
  float getBoost() const { return boost_; }

 private:
  void pack() override;
  void unpack() override;
  float boost_ = 0.0f;
};

// O: 0 for day, 2048 (the night bit of GameFlags) for night.
class TimeOfDayPacket : public Int32Packet {
 public:
  static constexpr char kLetter = 'O';
  TimeOfDayPacket() : Int32Packet(kLetter) {}
  void set(int32_t playerNum, int32_t timeOfDay) { setValue(playerNum, timeOfDay); }
  int32_t getTimeOfDay() const { return value_; }
};

// P: the ready flag, one byte at 5, then three zero bytes. Any byte but 0
// reads as ready.
class ReadyPacket : public Packet {
 public:
  static constexpr char kLetter = 'P';
  static constexpr std::size_t kBodyBytes = 4;  // the flag and its three zero bytes
  ReadyPacket() : Packet(kLetter) {}
  void set(int32_t playerNum, bool ready);
  bool isReady() const { return ready_; }

 private:
  void pack() override;
  void unpack() override;
  bool ready_ = false;
};

// Q: the error code: 2 wrong version, 3 removed by the host, 4 server full,
// 5 time-out. Code 1 (server not found) never travels.
class ErrorPacket : public Int32Packet {
 public:
  static constexpr char kLetter = 'Q';
  ErrorPacket() : Int32Packet(kLetter) {}
  void set(int32_t playerNum, int32_t code) { setValue(playerNum, code); }
  int32_t getCode() const { return value_; }
};

// R: the sender's protocol version.
class VersionPacket : public Int32Packet {
 public:
  static constexpr char kLetter = 'R';
  VersionPacket() : Int32Packet(kLetter) {}
  void set(int32_t playerNum, int32_t version) { setValue(playerNum, version); }
  int32_t getVersion() const { return value_; }
};

// S: the keep-alive, under the sender's own number.
class KeepAlivePacket : public HeaderOnlyPacket {
 public:
  static constexpr char kLetter = 'S';
  KeepAlivePacket() : HeaderOnlyPacket(kLetter) {}
};

// T: the host sends everybody back to the lobby.
class BackToLobbyPacket : public HeaderOnlyPacket {
 public:
  static constexpr char kLetter = 'T';
  BackToLobbyPacket() : HeaderOnlyPacket(kLetter) {}
};

// U: the host asks the clients to mark themselves ready.
class NotReadyPacket : public HeaderOnlyPacket {
 public:
  static constexpr char kLetter = 'U';
  NotReadyPacket() : HeaderOnlyPacket(kLetter) {}
};

// V: heading at 5 and air heading at 17, each a Vector3.
class DirectionPacket : public Packet {
 public:
  static constexpr char kLetter = 'V';
  static constexpr std::size_t kBodyBytes = 24;
  DirectionPacket() : Packet(kLetter) {}
  void set(int32_t playerNum, Vector3 heading, Vector3 airHeading);
  Vector3 getHeading() const { return heading_; }
  Vector3 getAirHeading() const { return airHeading_; }

 private:
  void pack() override;
  void unpack() override;
  Vector3 heading_;
  Vector3 airHeading_;
};

// Each class's body layout fills its letter's length in the protocol table.
template <typename Message>
constexpr bool fillsItsLength() {
  return protocol::bodyFills(Message::kLetter, Message::kBodyBytes);
}
static_assert(fillsItsLength<SpeedPacket>());
static_assert(fillsItsLength<PositionPacket>());
static_assert(fillsItsLength<CollisionPacket>());
static_assert(fillsItsLength<RaceStartPacket>());
static_assert(fillsItsLength<PlayerInfoPacket>());
static_assert(fillsItsLength<PlayerNumPacket>());
static_assert(fillsItsLength<AddPlayersPacket>());
static_assert(fillsItsLength<RemovePlayersPacket>());
static_assert(fillsItsLength<GameTypePacket>());
static_assert(fillsItsLength<StylePointsPacket>());
static_assert(fillsItsLength<FinishTimePacket>());
static_assert(fillsItsLength<JumpPacket>());
static_assert(fillsItsLength<TimeOfDayPacket>());
static_assert(fillsItsLength<ReadyPacket>());
static_assert(fillsItsLength<ErrorPacket>());
static_assert(fillsItsLength<VersionPacket>());
static_assert(fillsItsLength<KeepAlivePacket>());
static_assert(fillsItsLength<BackToLobbyPacket>());
static_assert(fillsItsLength<NotReadyPacket>());
static_assert(fillsItsLength<DirectionPacket>());
