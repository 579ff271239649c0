// The messages that tell the other machines of an event. Every message names its player in the host's
// numbering.
#include "skicore/game/slopewarden.h"

#include "net/packets.h"
#include "skicore/racers/player.h"
#include "skicore/game/makepacket.h"
#include "skicore/game/relayedpacket.h"

#include <algorithm>
#include <numeric>

int32_t SlopeWarden::hostPlayerNumber(unsigned index) const {
  return connections.mapPlayerNum(static_cast<int32_t>(index));
}

std::vector<unsigned> SlopeWarden::racersInHostOrder() const {
  std::vector<unsigned> racers(players.size());
  std::iota(racers.begin(), racers.end(), 0u);
  std::sort(racers.begin(), racers.end(),
            [this](unsigned a, unsigned b) { return hostPlayerNumber(a) < hostPlayerNumber(b); });
  return racers;
}

void SlopeWarden::sendReady(unsigned index) {
  if (index >= players.size()) return;
  connections.enqueue(kEveryone, makePacket<ReadyPacket>(hostPlayerNumber(index), players[index]->isReady()));
}

void SlopeWarden::sendPlayerInfo(unsigned index) {
  if (index < players.size()) connections.enqueue(kEveryone, playerInfoPacket(index));
}

std::unique_ptr<Packet> SlopeWarden::playerInfoPacket(unsigned index) const {
  return looksPacket(hostPlayerNumber(index), players[index]->getLooks());
}

// Only the host decides collisions, and on the host a player's number is its index.
void SlopeWarden::sendCollision(unsigned playerIndex, unsigned otherIndex, int kind) {
  connections.enqueue(kEveryone,
                      makePacket<CollisionPacket>(static_cast<int32_t>(playerIndex), static_cast<int32_t>(otherIndex),
                                                  static_cast<uint8_t>(kind)));
}

// The other machines replay the jump with the impulse it had here.
void SlopeWarden::sendJump(unsigned index) {
  if (index >= players.size()) return;
  connections.enqueue(
      kEveryone, makePacket<JumpPacket>(hostPlayerNumber(index), players[index]->getBoost() * Player::kFullCharge));
}

void SlopeWarden::sendRaceStart() {
  connections.enqueue(kEveryone, makePacket<RaceStartPacket>(0, obstacleSeed, startAngle));
}

void SlopeWarden::sendAddPlayers(int32_t count) {
  connections.enqueue(kEveryone, makePacket<AddPlayersPacket>(0, count));
  withdrawClientsReadiness();
}

// Every client that knows its number answers a change of the lobby by
// withdrawing its readiness. The host takes that at once: it never starts a
// race while such an answer is on its way, where it would read as the
// client leaving the race.
void SlopeWarden::withdrawClientsReadiness() {
  for (auto& player : players)
    if (player->getPlayerType() == PlayerType::Remote) player->setReady(false);
}

void SlopeWarden::sendBackToLobby() { connections.enqueue(kEveryone, makePacket<BackToLobbyPacket>(0)); }

void SlopeWarden::sendTimeOfDay(int32_t destination) {
  connections.enqueue(destination, makePacket<TimeOfDayPacket>(0, static_cast<int32_t>(flags & flagNight)));
}
