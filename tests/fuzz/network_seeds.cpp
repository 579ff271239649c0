/*
 * Builds named seed inputs for the network fuzz targets out of real packets. Three internal lists
 * feed the public functions: messages with values in range, messages with values out of range, and
 * streams joined from several messages. The peer-message set hands these lists on as they are,
 * while the other two sets put in front the bytes their target reads first: piece count and
 * lengths, or the situation. These prefixes and the order of the streams must stay in step with
 * the targets, or a seed still runs but exercises something other than its name says.
 */
#include "tests/fuzz/network_seeds.h"

#include "math/color.h"
#include "math/vector3.h"
#include "net/packets.h"
#include "net/playerinfopacket.h"
#include "net/protocol.h"
#include "skicore/game/makepacket.h"

#include <cmath>
#include <limits>

namespace fuzzsupport {

namespace {

using Bytes = std::vector<uint8_t>;

// Field types are deduced from the arguments, hence uint8_t{1} and std::string("Anna") at the
// calls: a bare 1 would be passed on as an int.
template <typename P, typename... Fields>
Bytes bytesOf(int32_t playerNum, Fields... fields) {
  return makePacket<P>(playerNum, fields...)->takeBuffer();
}

// NaN compares false with every bound, so a test for "below low or above high" lets it through;
// only a test that the value lies inside refuses it.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A letter with a length but no class: the header's low byte 1, the rest zero.
Bytes classlessMessage(char letter) {
  // messageLength leaves out the letter itself, hence the 1 added.
  Bytes bytes(1 + protocol::messageLength(letter), 0);
  bytes[0] = static_cast<uint8_t>(letter);
  bytes[1] = 1;
  return bytes;
}

// Values stay inside the ranges the peer-message target checks: yaw 271 is below 360, the name of
// 30 letters is just at the limit, and the direction (0.6, 0, 0.8) is a unit vector, as 0.36 +
// 0.64 = 1.
std::vector<NamedBytes> goodMessages() {
  const Color red(0.9f, 0.1f, 0.1f);
  const Color skin(1.0f, 0.8f, 0.7f);
  return {
      {"a-speed", bytesOf<SpeedPacket>(1, 22.5f, 271.0f)},
      {"b-position", bytesOf<PositionPacket>(2, Vector3(10.0f, -250.0f, 3.5f))},
      {"c-collision-player", bytesOf<CollisionPacket>(1, 3, uint8_t{1})},
      {"c-collision-obstacle", bytesOf<CollisionPacket>(1, 17, uint8_t{4})},
      {"d-race-start", bytesOf<RaceStartPacket>(0, 123456, 0.25f)},
      {"e-no-class", classlessMessage('E')},
      {"f-player-info", bytesOf<PlayerInfoPacket>(2, std::string("Anna"), 1, red, skin, red, red, red, red)},
      {"f-player-info-long-name",
       bytesOf<PlayerInfoPacket>(3, std::string(30, 'x'), 0, skin, skin, skin, skin, skin, skin)},
      {"g-player-num", bytesOf<PlayerNumPacket>(4)},
      {"i-add-players", bytesOf<AddPlayersPacket>(0, 2)},
      {"j-remove-players", bytesOf<RemovePlayersPacket>(0, 1)},
      {"k-game-type", bytesOf<GameTypePacket>(0, 16)},
      {"l-style-points", bytesOf<StylePointsPacket>(2, 4500)},
      {"m-finish-time", bytesOf<FinishTimePacket>(1, 73.25)},
      {"n-jump", bytesOf<JumpPacket>(1, -7.5f)},
      {"o-time-of-day", bytesOf<TimeOfDayPacket>(0, 2048)},
      {"p-ready", bytesOf<ReadyPacket>(1, true)},
      {"q-error", bytesOf<ErrorPacket>(0, 4)},
      {"r-version", bytesOf<VersionPacket>(0, 1)},
      {"s-keep-alive", bytesOf<KeepAlivePacket>(2)},
      {"t-back-to-lobby", bytesOf<BackToLobbyPacket>(0)},
      {"u-not-ready", bytesOf<NotReadyPacket>(0)},
      {"v-direction", bytesOf<DirectionPacket>(1, Vector3(0.0f, 0.0f, 1.0f), Vector3(0.6f, 0.0f, 0.8f))},
  };
}

// Letter and length are right in these, so a refusal has to come from the field values. A finish
// time of -1 fails because it must be above 0.
std::vector<NamedBytes> refusedMessages() {
  const Color white(1.0f, 1.0f, 1.0f);
  return {
      {"bad-speed-nan", bytesOf<SpeedPacket>(1, kNaN, 0.0f)},
      {"bad-position-infinite", bytesOf<PositionPacket>(1, Vector3(INFINITY, 0.0f, 0.0f))},
      {"bad-collision-kind", bytesOf<CollisionPacket>(1, 2, uint8_t{2})},
      {"bad-collision-negative", bytesOf<CollisionPacket>(1, -1, uint8_t{1})},
      {"bad-figure-type", bytesOf<PlayerInfoPacket>(1, std::string("\x01\x7f"), 7, white, white, white, white, white,
                                                    white)},
      {"bad-count-negative", bytesOf<AddPlayersPacket>(0, -3)},
      {"bad-finish-time", bytesOf<FinishTimePacket>(1, -1.0)},
      {"bad-heading-zero", bytesOf<DirectionPacket>(1, Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f))},
  };
}

// Puts nothing between the parts: a reader finds the borders from each letter and its length
// alone.
Bytes joined(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Callers pick the lobby stream as index 0 and the race stream as index 1, so new streams belong
// at the end.
std::vector<NamedBytes> streams() {
  const Bytes speed = bytesOf<SpeedPacket>(1, 10.0f, 90.0f);
  const Bytes info = bytesOf<PlayerInfoPacket>(1, std::string("Bo"), 0, Color(0.5f, 0.5f, 0.5f),
                                               Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f),
                                               Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f),
                                               Color(0.5f, 0.5f, 0.5f));
  const Bytes keepAlive = bytesOf<KeepAlivePacket>(1);
  // The player info message must be longer than 40 bytes, or this would not be an unfinished one.
  const Bytes unfinished(info.begin(), info.begin() + 40);
  return {
      {"stream-lobby", joined({bytesOf<VersionPacket>(0, 1), info, bytesOf<ReadyPacket>(1, true), keepAlive})},
      {"stream-race", joined({speed, bytesOf<PositionPacket>(1, Vector3(1.0f, 2.0f, 3.0f)), speed,
                              bytesOf<JumpPacket>(1, -3.0f), bytesOf<FinishTimePacket>(1, 61.5)})},
      {"stream-stray-bytes", joined({Bytes{'H', 0, 'z', 0xff}, speed, Bytes{'W'}, keepAlive})},
      {"stream-unfinished", joined({keepAlive, unfinished})},
  };
}

}  // namespace

std::vector<NamedBytes> peerMessageSeeds() {
  std::vector<NamedBytes> seeds = goodMessages();
  for (NamedBytes& seed : refusedMessages()) seeds.push_back(std::move(seed));
  for (NamedBytes& seed : streams()) seeds.push_back(std::move(seed));
  return seeds;
}

// Byte 0 is the number of pieces, then their lengths, then the stream.
std::vector<NamedBytes> packetStreamSeeds() {
  std::vector<NamedBytes> seeds;
  for (const NamedBytes& stream : streams()) {
    // Braces make one byte of value 0, meaning no pieces, so the target appends the stream in one
    // go.
    Bytes whole{0};
    whole.insert(whole.end(), stream.second.begin(), stream.second.end());
    seeds.push_back({stream.first + "-whole", whole});
    // Four pieces of 1, 7, 0 and 30 bytes: the first letter arrives alone, one append is empty,
    // and what follows the first 38 bytes comes last.
    Bytes cut{4, 1, 7, 0, 30};
    cut.insert(cut.end(), stream.second.begin(), stream.second.end());
    seeds.push_back({stream.first + "-cut", cut});
  }
  // 15 is the most pieces the target takes, since it reads the count modulo 16; a 16 here would
  // mean none. The first 15 bytes of the stream arrive singly, the rest together.
  Bytes byteByByte{15, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const Bytes race = streams()[1].second;
  byteByByte.insert(byteByByte.end(), race.begin(), race.end());
  seeds.push_back({"stream-race-byte-by-byte", byteByByte});
  return seeds;
}

std::vector<NamedBytes> gameSeeds() {
  Bytes everyLetter;
  for (const NamedBytes& message : goodMessages()) everyLetter.insert(everyLetter.end(), message.second.begin(),
                                                                      message.second.end());
  std::vector<NamedBytes> inputs = streams();
  inputs.push_back({"every-letter", everyLetter});
  // '1' and '0' start no message: connection 1, then 0.
  inputs.push_back({"two-connections", joined({Bytes{'1'}, streams()[0].second, Bytes{'0'}, streams()[1].second})});
  // The index is the byte the game target switches on, so the order must match its situations.
  // Five situations times six inputs give 30 seeds.
  const char* situations[] = {"host-lobby", "host-race", "client-unnumbered", "client-lobby", "client-race"};
  std::vector<NamedBytes> seeds;
  for (uint8_t situation = 0; situation < 5; ++situation) {
    for (const NamedBytes& input : inputs) {
      Bytes seed{situation};
      seed.insert(seed.end(), input.second.begin(), input.second.end());
      seeds.push_back({std::string(situations[situation]) + "-" + input.first, seed});
    }
  }
  return seeds;
}

}  // namespace fuzzsupport
