// Messages from a peer through the packet classes and the checked reader.
// The input is a received stream: every message the packet buffer cuts from
// it is read, and so is the whole input as one block. What the reader accepts
// must lie in the ranges it promises, and an accepted message written again
// by its packet class must read back to the same message.
#include "net/packetbuffer.h"
#include "net/packets.h"
#include "net/packetsizes.h"
#include "net/wirebytes.h"
#include "skicore/world/worldobject.h"
#include "skicore/racers/avatar.h"
#include "skicore/racers/player.h"
#include "skicore/racers/printablename.h"
#include "skicore/racers/racerlimits.h"
#include "skicore/game/peermessage.h"
#include "tests/fuzz/fuzz_check.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The reader's bounds, as its header states them.
constexpr float kPositionLimit = 5000.0f;
constexpr double kLongestFinishTime = 1.0e6;
constexpr std::size_t kLongestName = 30;

template <typename PacketClass, typename... Fields>
MessageBlock written(int32_t header, const Fields&... fields) {
  PacketClass packet;
  packet.set(header, fields...);
  return packet.takeBuffer();
}

// E has a length but no class: its body says nothing the reader keeps.
MessageBlock writtenWithoutClass(char letter, int32_t header) {
  MessageBlock block(PacketSizes().messageLength(letter) + 1, 0);
  block[0] = static_cast<uint8_t>(letter);
  wire::putInt32(&block[1], header);
  return block;
}

MessageBlock written(const PeerMessage& m) {
  const int32_t h = m.header;
  const auto& c = m.colors;
  switch (m.letter) {
    case 'A': return written<SpeedPacket>(h, m.speed, m.yaw);
    case 'B': return written<PositionPacket>(h, m.position);
    case 'C': return written<CollisionPacket>(h, m.other, m.kind);
    case 'D': return written<RaceStartPacket>(h, m.seed, m.angle);
    case 'F': return written<PlayerInfoPacket>(h, m.name, m.figureType, c[0], c[1], c[2], c[3], c[4], c[5]);
    case 'G': return written<PlayerNumPacket>(h);
    case 'I': return written<AddPlayersPacket>(h, m.count);
    case 'J': return written<RemovePlayersPacket>(h, m.count);
    case 'K': return written<GameTypePacket>(h, m.value);
    case 'L': return written<StylePointsPacket>(h, m.score);
    case 'M': return written<FinishTimePacket>(h, m.time);
    case 'N': return written<JumpPacket>(h, m.boost);
    case 'O': return written<TimeOfDayPacket>(h, m.value);
    case 'P': return written<ReadyPacket>(h, m.isReady);
    case 'Q': return written<ErrorPacket>(h, m.value);
    case 'R': return written<VersionPacket>(h, m.value);
    case 'S': return written<KeepAlivePacket>(h);
    case 'T': return written<BackToLobbyPacket>(h);
    case 'U': return written<NotReadyPacket>(h);
    case 'V': return written<DirectionPacket>(h, m.heading, m.airHeading);
    default: return writtenWithoutClass(m.letter, h);
  }
}

bool isWithin(float value, float low, float high) { return value >= low && value <= high; }

bool isInBox(Vector3 v) {
  return isWithin(v.x, -kPositionLimit, kPositionLimit) && isWithin(v.y, -kPositionLimit, kPositionLimit) &&
         isWithin(v.z, -kPositionLimit, kPositionLimit);
}

// Unit length to a thousandth, as the header says, give or take the rounding
// of a length taken in float rather than double.
bool isUnit(Vector3 v) { return std::fabs(v.length() - 1.0f) <= 1.0e-3f + 1.0e-6f; }

bool isColor(Color c) { return isWithin(c.r, 0.0f, 1.0f) && isWithin(c.g, 0.0f, 1.0f) && isWithin(c.b, 0.0f, 1.0f); }

void checkRanges(const PeerMessage& m) {
  switch (m.letter) {
    case 'A':
      FUZZ_CHECK(isWithin(m.speed, 0.0f, kTopSpeed));
      FUZZ_CHECK(m.yaw >= 0.0f && m.yaw < 360.0f);
      break;
    case 'B': FUZZ_CHECK(isInBox(m.position)); break;
    case 'C':
      FUZZ_CHECK(m.kind == static_cast<uint8_t>(ObjectKind::Player) ||
                 m.kind == static_cast<uint8_t>(ObjectKind::Obstacle));
      FUZZ_CHECK(m.other >= 0);
      break;
    case 'D': FUZZ_CHECK(std::isfinite(m.angle)); break;
    case 'F':
      FUZZ_CHECK(m.figureType == kCarverFigure || m.figureType == kBoarderFigure);
      for (const Color& color : m.colors) FUZZ_CHECK(isColor(color));
      FUZZ_CHECK(m.name.size() <= kLongestName && printableName(m.name) == m.name);
      break;
    case 'I':
    case 'J': FUZZ_CHECK(m.count >= 0); break;
    case 'L': FUZZ_CHECK(m.score >= 0); break;
    case 'M': FUZZ_CHECK(std::isfinite(m.time) && m.time > 0.0 && m.time < kLongestFinishTime); break;
    case 'N': FUZZ_CHECK(isWithin(m.boost, Player::kFullCharge, 0.0f)); break;
    case 'V': FUZZ_CHECK(isUnit(m.heading) && isUnit(m.airHeading)); break;
    default: break;
  }
}

// A unit vector normalized once more may move by a rounding step.
bool isSameDirection(Vector3 a, Vector3 b) {
  return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f;
}

void checkSameMessage(const PeerMessage& again, const PeerMessage& m) {
  FUZZ_CHECK(again.isAccepted());
  FUZZ_CHECK(again.letter == m.letter && again.header == m.header);
  FUZZ_CHECK(again.speed == m.speed && again.yaw == m.yaw && again.position == m.position);
  FUZZ_CHECK(again.other == m.other && again.kind == m.kind && again.seed == m.seed && again.angle == m.angle);
  FUZZ_CHECK(again.name == m.name && again.figureType == m.figureType && again.colors == m.colors);
  FUZZ_CHECK(again.count == m.count && again.value == m.value && again.score == m.score);
  FUZZ_CHECK(again.time == m.time && again.boost == m.boost && again.isReady == m.isReady);
  FUZZ_CHECK(isSameDirection(again.heading, m.heading) && isSameDirection(again.airHeading, m.airHeading));
}

void checkMessage(const MessageBlock& block) {
  const PeerMessage m = readPeerMessage(block);
  const unsigned length = PacketSizes().messageLength(block.empty() ? 0 : static_cast<char>(block[0]));
  const bool isWhole = length != 0 && block.size() == length + 1;
  if (!isWhole) {
    FUZZ_CHECK(!m.isAccepted());
    return;
  }
  FUZZ_CHECK(m.letter == static_cast<char>(block[0]) && m.header == wire::getInt32(&block[1]));
  if (!m.isAccepted()) return;
  checkRanges(m);
  const MessageBlock again = written(m);
  FUZZ_CHECK(again.size() == block.size() && again[0] == block[0]);
  checkSameMessage(readPeerMessage(again), m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  checkMessage(MessageBlock(data, data + size));
  PacketBuffer buffer;
  buffer.append(data, size);
  while (buffer.hasPacket()) checkMessage(buffer.pop());
  return 0;
}
