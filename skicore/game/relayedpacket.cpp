/*
 * Builds packets again from the fields of a message already read, so what is passed on carries the
 * checked and clamped values, not the bytes received.
 */
#include "skicore/game/relayedpacket.h"

#include "net/packets.h"
#include "skicore/racers/player.h"
#include "skicore/game/makepacket.h"
#include "skicore/game/peermessage.h"

// The refusal is not tested here, and a refused message may hold defaults, so the caller checks
// isAccepted first. Letters without a case give null, which must not be queued.
std::unique_ptr<Packet> relayedPacket(const PeerMessage& m) {
  switch (m.letter) {
    case 'A': return makePacket<SpeedPacket>(m.header, m.speed, m.yaw);
    case 'B': return makePacket<PositionPacket>(m.header, m.position);
    case 'F': return looksPacket(m.header, Looks{m.name, static_cast<FigureType>(m.figureType), m.colors});
    case 'L': return makePacket<StylePointsPacket>(m.header, m.score);
    case 'M': return makePacket<FinishTimePacket>(m.header, m.time);
    case 'N': return makePacket<JumpPacket>(m.header, m.boost);
    case 'P': return makePacket<ReadyPacket>(m.header, m.isReady);
    case 'V': return makePacket<DirectionPacket>(m.header, m.heading, m.airHeading);
    default: return nullptr;
  }
}

std::unique_ptr<Packet> looksPacket(int32_t n, const Looks& looks) {
  // The order is that of readPlayerInfo: hair, skin, jacket, gloves, trousers, shoes.
  const BodyColors& c = looks.colors;
  return makePacket<PlayerInfoPacket>(n, looks.name, static_cast<int32_t>(looks.figure), c[0], c[1], c[2], c[3], c[4],
                                      c[5]);
}
