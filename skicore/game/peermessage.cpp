#include "skicore/game/peermessage.h"

#include "math/angles.h"
#include "net/packets.h"
#include "net/packetsizes.h"
#include "net/wirebytes.h"
#include "skicore/racers/player.h"
#include "skicore/racers/printablename.h"
#include "skicore/racers/racerlimits.h"

#include <algorithm>
#include <cmath>

namespace {

// Far beyond the mountain (2 km across) on every axis, yet small enough that
// no position turns into an integer out of range anywhere.
constexpr float kPositionLimit = 5000.0f;
constexpr double kLongestFinishTime = 1.0e6;
constexpr double kUnitLengthTolerance = 1.0e-3;

bool isFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool isFinite(Color c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b); }

Vector3 heldInBox(Vector3 v) {
  return Vector3(std::clamp(v.x, -kPositionLimit, kPositionLimit), std::clamp(v.y, -kPositionLimit, kPositionLimit),
                 std::clamp(v.z, -kPositionLimit, kPositionLimit));
}

Color heldInRange(Color c) {
  return Color(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f));
}

float wrappedYaw(float degrees) {
  float wrapped = std::fmod(degrees, kFullTurn);
  if (wrapped < 0.0f) wrapped += kFullTurn;
  // A tiny negative angle plus a full turn rounds to the full turn itself.
  return wrapped < kFullTurn ? wrapped : 0.0f;
}

// A direction must have one: the zero vector has no angle to anything. The
// length is taken in double, where no float's square overflows or underflows:
// in float, a component of 1e20 made the length infinite and the unit vector zero.
// A sender's own unit vector, within float rounding of length 1, is taken as it
// came, so that it is passed on to the other clients unchanged.
bool readDirection(Vector3 v, Vector3& unit) {
  if (!isFinite(v)) return false;
  const double x = v.x, y = v.y, z = v.z;
  const double length = std::sqrt(x * x + y * y + z * z);
  if (length == 0.0) return false;
  if (std::fabs(length - 1.0) <= kUnitLengthTolerance) {
    unit = v;
    return true;
  }
  unit = Vector3(static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length));
  return true;
}

template <typename PacketClass>
PacketClass parsed(const MessageBlock& block) {
  PacketClass packet;
  packet.parse(block);
  return packet;
}

void readSpeed(const MessageBlock& block, PeerMessage& m) {
  const auto packet = parsed<SpeedPacket>(block);
  if (!std::isfinite(packet.getSpeed()) || !std::isfinite(packet.getYaw())) {
    m.refusal = "speed or yaw not finite";
    return;
  }
  m.speed = std::clamp(packet.getSpeed(), 0.0f, kTopSpeed);
  m.yaw = wrappedYaw(packet.getYaw());
}

void readPosition(const MessageBlock& block, PeerMessage& m) {
  const auto packet = parsed<PositionPacket>(block);
  if (!isFinite(packet.getPosition())) {
    m.refusal = "position not finite";
    return;
  }
  m.position = heldInBox(packet.getPosition());
}

void readCollision(const MessageBlock& block, PeerMessage& m) {
  const auto packet = parsed<CollisionPacket>(block);
  m.other = packet.getOther();
  m.kind = packet.getKind();
  const bool isKnownKind =
      m.kind == static_cast<uint8_t>(ObjectKind::Player) || m.kind == static_cast<uint8_t>(ObjectKind::Obstacle);
  if (!isKnownKind) m.refusal = "collision kind unknown";
  if (m.other < 0) m.refusal = "collision partner negative";
}

void readRaceStart(const MessageBlock& block, PeerMessage& m) {
  const auto packet = parsed<RaceStartPacket>(block);
  m.seed = packet.getSeed();
  m.angle = packet.getAngle();
  if (!std::isfinite(m.angle)) m.refusal = "start angle not finite";
}

void readPlayerInfo(const MessageBlock& block, PeerMessage& m) {
  const auto packet = parsed<PlayerInfoPacket>(block);
  const Color colors[6] = {packet.getHairColor(),   packet.getSkinColor(),     packet.getJacketColor(),
                           packet.getGlovesColor(), packet.getTrousersColor(), packet.getShoesColor()};
  for (int i = 0; i < 6; ++i) {
    if (!isFinite(colors[i])) {
      m.refusal = "colour not finite";
      return;
    }
    m.colors[i] = heldInRange(colors[i]);
  }
  m.figureType = packet.getAvatarType();
  if (m.figureType != kCarverFigure && m.figureType != kBoarderFigure) {
    m.refusal = "figure type unknown";
    return;
  }
  m.name = printableName(packet.getName().substr(0, PlayerInfoPacket::kNameBytes));
}

void readCount(int32_t count, PeerMessage& m) {
  m.count = count;
  if (count < 0) m.refusal = "count negative";
}

void readFinishTime(const MessageBlock& block, PeerMessage& m) {
  m.time = parsed<FinishTimePacket>(block).getTime();
  if (!(std::isfinite(m.time) && m.time > 0.0 && m.time < kLongestFinishTime)) m.refusal = "finish time out of range";
}

void readJump(const MessageBlock& block, PeerMessage& m) {
  const float boost = parsed<JumpPacket>(block).getBoost();
  if (!std::isfinite(boost)) {
    m.refusal = "boost not finite";
    return;
  }
  m.boost = std::clamp(boost, Player::kFullCharge, 0.0f);
}

void readDirections(const MessageBlock& block, PeerMessage& m) {
  const auto packet = parsed<DirectionPacket>(block);
  if (!readDirection(packet.getHeading(), m.heading) || !readDirection(packet.getAirHeading(), m.airHeading))
    m.refusal = "heading not finite or zero";
}

}  // namespace

PeerMessage readPeerMessage(const MessageBlock& block) {
  PeerMessage m;
  // A letter of length 0 starts no message: alone, it would pass for a whole one.
  const unsigned length = block.empty() ? 0 : PacketSizes().messageLength(static_cast<char>(block[0]));
  if (length == 0 || block.size() != length + 1) {
    m.refusal = "not one whole message";
    return m;
  }
  m.letter = static_cast<char>(block[0]);
  m.header = wire::getInt32(&block[1]);
  switch (m.letter) {
    case 'A': readSpeed(block, m); break;
    case 'B': readPosition(block, m); break;
    case 'C': readCollision(block, m); break;
    case 'D': readRaceStart(block, m); break;
    case 'F': readPlayerInfo(block, m); break;
    case 'I': readCount(parsed<AddPlayersPacket>(block).getCount(), m); break;
    case 'J': readCount(parsed<RemovePlayersPacket>(block).getCount(), m); break;
    case 'K': m.value = parsed<GameTypePacket>(block).getGameType(); break;
    case 'L': m.score = std::max(0, parsed<StylePointsPacket>(block).getScore()); break;
    case 'M': readFinishTime(block, m); break;
    case 'N': readJump(block, m); break;
    case 'O': m.value = parsed<TimeOfDayPacket>(block).getTimeOfDay(); break;
    case 'P': m.isReady = parsed<ReadyPacket>(block).isReady(); break;
    case 'Q': m.value = parsed<ErrorPacket>(block).getCode(); break;
    case 'R': m.value = parsed<VersionPacket>(block).getVersion(); break;
    case 'V': readDirections(block, m); break;
    default: break;  // E, G, S, T and U say all they say in the header
  }
  return m;
}
