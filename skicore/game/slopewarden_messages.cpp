// The receiving end of the protocol: one message at a time, from the network
// manager, connection by connection and oldest first.
//
// The header names the player in the host's numbering. What the host takes
// from a client, what it relays and what changes the lobby is the protocol
// table's (net/protocol.h); a client in turn takes no racer state of its own
// player from the host but the withdrawal of its readiness. Every field is
// read and checked in readPeerMessage before any of it is used, and what the
// host passes on to the other clients is made afresh from the checked values.
#include "skicore/game/slopewarden.h"

#include "net/packets.h"
#include "net/protocol.h"
#include "net/rawpacket.h"
#include "skicore/world/worldobject.h"
#include "skicore/racers/player.h"
#include "skicore/racers/stylepoints.h"
#include "skicore/game/makepacket.h"
#include "skicore/game/networkgame.h"
#include "skicore/game/peermessage.h"
#include "skicore/game/relayedpacket.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace {

constexpr char kGetReadyText[] = "Bitte auf Bereit wechseln!";

// A racer's state and looks: what only the machine in charge of it says, so
// the host passes it on to the others.
bool isRacerState(char letter) { return protocol::isPlayerState(letter) && protocol::isRelayed(letter); }

// The host asks each client to confirm its readiness again when a race starts
// and ends; ready again it becomes only through its own Enter.
bool withdrawsReadiness(const PeerMessage& m) { return m.letter == 'P' && !m.isReady; }

}  // namespace

// A line of each kind (its fixed words and the letter) at most once a
// second: see PeerLog.
void SlopeWarden::handleMessage(MessageBlock block, unsigned connection) {
  // Whatever a peer sends shows that it is there. After its link dropped
  // packets for seconds, its stream comes back oldest first: the messages
  // sent during the drop arrive seconds before its next keep-alive.
  connections.resetIdleTimer(connections.idAt(connection));
  const PeerMessage message = readPeerMessage(block);
  if (message.letter == 0) {
    peerLine("message refused", std::clog) << "message refused: " << message.refusal << "\n";
    return;
  }
  const std::string letter(1, message.letter);
  const int32_t n = connections.mapPlayerNum(message.header);
  // The keep-alive names its sender, whatever number it knows: a client sends
  // its first ones before it knows its number, and a renumbered one its old
  // number until it hears of the new one.
  const bool isKeepAlive = message.letter == 'S';
  if (!isKeepAlive && static_cast<uint32_t>(n) >= players.size()) {
    peerLine("playerNum from Server is too high! " + letter, std::clog)
        << "playerNum from Server is too high! "
        << "max: " << (players.size() - 1) << " // received: " << n << " // Prot_ID: " << message.letter << "\n";
    return;
  }
  peerLine("prot: " + letter, std::clog) << "prot: " << message.letter << "\n";
  if (isKeepAlive) return;

  const bool isServer = (flags & flagServer) != 0;
  if (isServer && !acceptsFromClient(message.letter, n, connection)) {
    peerLine("ignored " + letter, std::clog)
        << "ignored " << message.letter << " for player " << n << " from connection " << connection << "\n";
    return;
  }
  // A client is in charge of its own racer, whatever a host says about it,
  // until it leaves the race. Then the host's stand-in races under its
  // number, and what the host relays of it is no news here.
  const bool takesOwnTime = message.letter == 'M' && hasLeftRunningRace;
  if (!isServer && n == 0 && isRacerState(message.letter) && !withdrawsReadiness(message) && !takesOwnTime) {
    if (!hasLeftRunningRace)
      peerLine("ignored own " + letter, std::clog) << "ignored " << message.letter << " for this machine's own player\n";
    return;
  }
  if (!message.isAccepted()) {
    peerLine("refused " + letter, std::clog) << "refused " << message.letter << ": " << message.refusal << "\n";
    return;
  }
  if (!isServer && protocol::changesScene(message.letter) && !sceneChanges.admits(message)) {
    peerLine("refused " + letter + " within a second", std::clog)
        << "refused " << message.letter << ": within a second of the last race start or return to the lobby\n";
    return;
  }
  const unsigned index = static_cast<unsigned>(n);
  if (!applyMessage(message, index)) return;
  if (isServer && protocol::isRelayed(message.letter)) {
    if (std::unique_ptr<Packet> relayed = relayedPacket(message)) relayRacerState(std::move(relayed), n);
  }
  if (!isServer && protocol::changesLobby(message.letter) && connections.mapPlayerNum(0) != 0) {
    players[0]->setReady(false);
    sendReady(0);
  }
}

// Ids are unique on the host, and a turned-away connection's id names no player.
// Of a client that has left the race only its readiness counts until the race
// ends: the host moves and times its racer.
bool SlopeWarden::acceptsFromClient(char letter, int32_t n, unsigned connection) const {
  const bool namesOwnPlayer = connections.idAt(connection) == n;
  if (namesOwnPlayer && letter != 'P' && isInChargeOf(static_cast<unsigned>(n))) return false;
  return protocol::hostTakesFromClient(letter, namesOwnPlayer);
}

bool SlopeWarden::applyMessage(const PeerMessage& m, unsigned index) {
  Player& p = *players[index];
  switch (m.letter) {
    case 'A':
      p.setSpeed(m.speed);
      // Player::turn, not turnPlayer: the racer's yaw, heading and figure
      // follow, and no camera or style points turn with it.
      p.turn(m.yaw - p.getYaw());
      return true;
    case 'B': return takePosition(m, index);
    case 'C': return applyCollision(m, index);
    case 'D':
    case 'T': takeSceneChange(m); return true;
    // Held back, it is passed on once taken, at the start of a frame.
    case 'F': return p.offerLooks(Looks{m.name, static_cast<FigureType>(m.figureType), m.colors});
    case 'G': return takePlayerNumber(index);
    case 'I': return addAnnouncedPlayers(m.count);
    case 'J': return removeRemotePlayers(m.count);
    case 'K':
      if (m.value == static_cast<int32_t>(flagDownhill) || m.value == static_cast<int32_t>(flagFreestyle)) {
        flags &= ~static_cast<uint32_t>(flagDownhill | flagFreestyle | flagSlalom);
        flags |= static_cast<uint32_t>(m.value);
      }
      return true;
    case 'L': return takeStylePoints(m, index);
    case 'M': return takeFinishTime(m, index);
    case 'N': p.applyBoost(m.boost); return true;
    case 'O':
      if (m.value == static_cast<int32_t>(flagNight)) {
        flags |= flagNight;
      } else {
        flags &= ~static_cast<uint32_t>(flagNight);
      }
      applyDayNight();
      return true;
    case 'P':
      p.setReady(m.isReady);
      takeChargeOfLeaver(index, m.isReady);
      return true;
    case 'Q': showNetworkError(m.value); return true;
    case 'R':
      // Only the host checks versions: a client has nobody to turn away.
      if ((flags & flagServer) && m.value < networkgame::kProtocolVersion) {
        connections.enqueue(static_cast<int32_t>(index),
                            makePacket<ErrorPacket>(0, static_cast<int32_t>(networkgame::kWrongVersion)));
        connections.closeAfterFlush(static_cast<int32_t>(index));
      }
      return true;
    case 'U':
      if (!players[0]->isReady() && lobby) lobby->setMessage(kGetReadyText);
      return true;
    case 'V':
      p.setHeading(m.heading);
      p.setAirHeading(m.airHeading);
      return true;
    default: return true;  // E: nothing but the log line
  }
}

void SlopeWarden::takeSceneChange(const PeerMessage& m) {
  if (m.letter == 'D') {
    obstacleSeed = m.seed;
    startAngle = m.angle;
    startRace();
    return;
  }
  // A client that left the race waits in its lobby already, where the race's
  // state messages still moved the racers; the race and its clock end here.
  if (hasLeftRunningRace && (flags & flagMenu)) {
    standRacersAtSummit();
    raceStartMs.reset();
  }
  hasLeftRunningRace = false;
  resetToMenu();
}

// Only a client takes collisions: the host decides them. It takes each pair at
// most once a frame, and one that involves its own racer only when the two
// touch here too, since that racer is this machine's to steer.
// An obstacle's collision that comes once the race has ended here (a client
// that left it) belongs to a course that is gone, and says nothing.
bool SlopeWarden::applyCollision(const PeerMessage& m, unsigned index) {
  Player& p = *players[index];
  if (m.kind == static_cast<uint8_t>(ObjectKind::Obstacle)) {
    if (!isPlaying()) return false;
    if (static_cast<uint32_t>(m.other) >= obstacles.size()) {
      peerLine("refused C", std::clog) << "refused C: obstacle " << m.other << " of " << obstacles.size() << "\n";
      return false;
    }
    const unsigned k = static_cast<unsigned>(m.other);
    if (!takesCollision({m.kind, index, k}, index == 0, p, *obstacles[k])) return false;
    crashReported(index, obstacles[k]->getPosition());
    return true;
  }
  const int32_t other = connections.mapPlayerNum(m.other);
  if (static_cast<uint32_t>(other) >= players.size()) {
    peerLine("refused C", std::clog) << "refused C: player " << other << " of " << players.size() << "\n";
    return false;
  }
  const unsigned j = static_cast<unsigned>(other);
  Player& q = *players[j];
  const CollisionPair pair{m.kind, std::min(index, j), std::max(index, j)};
  if (!takesCollision(pair, index == 0 || j == 0, p, q)) return false;
  crashReported(index, q.getPosition());
  crashReported(j, p.getPosition());  // where the first crash has put p
  return true;
}

bool SlopeWarden::takesCollision(const CollisionPair& pair, bool isOwnRacer, const WorldObject& a,
                                 const WorldObject& b) {
  if (isOwnRacer && !collides(&a, &b)) {
    peerLine("ignored C", std::clog) << "ignored C: no contact with this machine's own player\n";
    return false;
  }
  return collisionsThisFrame.insert(pair).second;
}

// One crash line a second per racer, on the host as on a client: an honest
// collision crashes two, and a peer may bring one about in every frame.
void SlopeWarden::crashReported(unsigned index, Vector3 point) {
  Player& racer = *players[index];
  racer.crash(point, racer.isStopped() ? nullptr : &peerLine("*CRASH!* " + std::to_string(index), std::clog));
}

std::ostream& SlopeWarden::peerLine(const std::string& kind, std::ostream& out) { return peerLog.line(kind, out); }

// The looks first: a new look of a figure still waiting keeps it waiting.
// Then the racer states the host held back whose time has come.
void SlopeWarden::beginPeerFrame() {
  if (const std::optional<PeerMessage> due = sceneChanges.takeDue()) takeSceneChange(*due);
  collisionsThisFrame.clear();
  playersAddedThisFrame = playersRemovedThisFrame = 0;
  for (unsigned i = 0; i < players.size(); ++i) {
    if (players[i]->beginLooksFrame() && isNetworkServer())
      relayToClients(*playerInfoPacket(i), static_cast<int32_t>(i));
    players[i]->getAvatar().buildWaiting();
  }
  if (isNetworkServer())
    for (RelayPacer::Relay& due : relayPacer.takeDue()) relayToClients(*due.packet, due.sender);
}

// The new number is the host's index of this client: never the host's own,
// never the broadcast id.
bool SlopeWarden::takePlayerNumber(unsigned number) {
  if (number == 0 || number >= networkgame::kMaxPlayers) {
    peerLine("refused G", std::clog) << "refused G: player number " << number << "\n";
    return false;
  }
  const int32_t n = static_cast<int32_t>(number);
  connections.renameId(connections.mapPlayerNum(0), n);
  connections.setOwnNum(n);
  sendPlayerInfo(0);
  connections.enqueue(0, makePacket<VersionPacket>(connections.mapPlayerNum(0), networkgame::kProtocolVersion));
  peerLine("Playernum from Server received", std::cout) << "Playernum from Server received: " << n << "\n";
  return true;
}

// Each racer added or removed costs its objects, so a frame takes no more of
// either than a game holds besides this machine's own: an honest host
// announces one newcomer or leaver at a time, and no more could come or go in
// the time of a frame.
bool SlopeWarden::addAnnouncedPlayers(int32_t count) {
  if (players.size() + static_cast<uint32_t>(count) > networkgame::kMaxPlayers) {
    peerLine("refused I", std::clog) << "refused I: " << count << " more players than a game holds\n";
    return false;
  }
  if (playersAddedThisFrame + static_cast<uint32_t>(count) >= networkgame::kMaxPlayers) {
    peerLine("refused I", std::clog) << "refused I: " << count << " more players in one frame than a game holds\n";
    return false;
  }
  playersAddedThisFrame += static_cast<uint32_t>(count);
  for (int32_t i = 0; i < count; ++i) addLanPlayer();
  return true;
}

// The removals stop at this machine's own racer and at the host's, wherever
// the host's racer is kept (an honest host renumbers the clients behind a
// leaver before it removes the last place), and at the frame's bound.
bool SlopeWarden::removeRemotePlayers(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const unsigned last = static_cast<unsigned>(players.size() - 1);
    const bool isHostsRacer = static_cast<int32_t>(last) == connections.mapPlayerNum(0);
    if (players[last]->getPlayerType() != PlayerType::Remote || isHostsRacer) return false;
    if (playersRemovedThisFrame + 1 >= networkgame::kMaxPlayers) {
      peerLine("refused J", std::clog) << "refused J: more players in one frame than a game holds\n";
      return false;
    }
    ++playersRemovedThisFrame;
    removePlayerAt(last);
  }
  return true;
}

void SlopeWarden::relayRacerState(std::unique_ptr<Packet> packet, int32_t n) {
  if (const std::unique_ptr<Packet> now = relayPacer.admit(n, std::move(packet))) relayToClients(*now, n);
}

void SlopeWarden::relayToClients(const Packet& packet, int32_t n) {
  for (unsigned i = 0; i < players.size(); ++i) {
    if (players[i]->getPlayerType() != PlayerType::Remote || static_cast<int32_t>(i) == n) continue;
    connections.enqueue(static_cast<int32_t>(i), std::make_unique<RawPacket>(packet));
  }
}
