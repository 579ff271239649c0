// Who takes part in a network game: the host's welcome of a new client, its
// removal, renumbering and replacement, a client's loss of its host, network
// errors, readiness and the way back to single play.
#include "skicore/game/slopewarden.h"

#include "net/packets.h"
#include "skicore/racers/bot.h"
#include "skicore/racers/player.h"
#include "skicore/racers/remoteplayer.h"
#include "skicore/racers/stylepoints.h"
#include "skicore/game/linkmargins.h"
#include "skicore/game/makepacket.h"
#include "skicore/game/menureturn.h"
#include "skicore/game/networkgame.h"

#include <iostream>
#include <string>

namespace {

// Connections turned away get the first free id from here up: no player has one.
constexpr int32_t kFirstTurnedAwayId = ConnectionTable::kBroadcast + 1;
constexpr char kConnectionLostText[] = "Verbindung verloren!";

int32_t disciplineValue(uint32_t flags) {
  if (flags & flagFreestyle) return flagFreestyle;
  if (flags & flagDownhill) return flagDownhill;
  return 0;
}

}  // namespace

// The welcome's order matters: the client counts the players it is told
// about before it learns its own number, and withdraws its readiness only
// once it knows that number.
bool SlopeWarden::createPlayer() {
  if (isNetworkServer() && (flags & flagLobby)) {
    if (players.size() >= networkgame::kMaxPlayers) {
      turnAwayConnection();
      return true;
    }
    const int32_t discipline = disciplineValue(flags);
    if (discipline == 0) return false;
    const int32_t l = addLanPlayer();
    connections.addConnection(l);
    connections.enqueue(l, makePacket<AddPlayersPacket>(0, l));
    connections.enqueue(l, makePacket<PlayerNumPacket>(l));
    peerLine("createPlayer() in Servermode", std::clog)
        << "createPlayer() in Servermode, sending playerNum " << l << "\n";
    connections.enqueue(l, makePacket<GameTypePacket>(0, discipline));
    sendTimeOfDay(l);
    for (int32_t i = 0; i < l; ++i) {
      connections.enqueue(l, playerInfoPacket(static_cast<unsigned>(i)));
      connections.enqueue(l, makePacket<ReadyPacket>(i, players[i]->isReady()));
      // Only remote players have a connection: the host and the bots get nothing.
      connections.enqueue(i, makePacket<AddPlayersPacket>(0, 1));
    }
    withdrawClientsReadiness();
    return true;
  }
  // A client has exactly one connection, the one to its host.
  if (isNetworkClient() && (flags & flagLobby)) {
    if (connections.hasConnections()) return false;
    connections.addConnection(0);
    std::clog << "createPlayer() in Client-Mode, not sending playerNum\n";
    return true;
  }
  peerLine("client wants to connect, but server is closed", std::clog)
      << "client wants to connect, but server is closed\n";
  return false;
}

// Only the host's lobby takes newcomers; a client's one connection comes from
// its own connect.
unsigned SlopeWarden::freePlaces() const {
  if (!isNetworkServer() || !(flags & flagLobby) || players.size() >= networkgame::kMaxPlayers) return 0;
  return static_cast<unsigned>(networkgame::kMaxPlayers - players.size());
}

// The connection is taken only to tell the peer why it cannot join; it
// closes once that has gone out.
void SlopeWarden::turnAwayConnection() {
  int32_t id = kFirstTurnedAwayId;
  while (connections.contains(id)) ++id;
  connections.addConnection(id);
  connections.enqueue(id, makePacket<ErrorPacket>(0, static_cast<int32_t>(networkgame::kServerFull)));
  connections.closeAfterFlush(id);
  peerLine("Server full! sent to client", std::clog) << "Server full! sent to client\n";
}

void SlopeWarden::onConnectionLost(unsigned connection) {
  const int32_t id = connections.removeConnection(connection);
  if (!(flags & flagServer)) {
    returnToSinglePlay();
    return;
  }
  if (id < 0 || id >= ConnectionTable::kBroadcast) return;  // none, or one being turned away
  const unsigned index = static_cast<unsigned>(id);
  if (index >= players.size() || players[index]->getPlayerType() != PlayerType::Remote) {
    std::clog << "lost connection " << connection << " names no remote player: " << id << "\n";
    return;
  }
  if (flags & flagLobby) {
    removePlayerAt(index);
    renumberPlayers(index);
  } else {
    replaceByStandIn(index);
  }
}

// A computer racer finishes the race in the lost client's place, under its
// name in parentheses, from the last position taken from the client; the
// return to the lobby removes it again.
void SlopeWarden::replaceByStandIn(unsigned index) {
  const auto& lost = static_cast<const RemotePlayer&>(*players[index]);
  auto standIn = std::make_unique<Bot>(lost);
  standIn->setPosition(lost.getAcceptedPosition());
  standIn->setMode((flags & flagDownhill) ? Bot::kDownhill : Bot::kFreestyle);
  if (lost.isStopped()) standIn->stop(0.0f);
  standIn->setName(menureturn::standInName(lost.getName()));
  standIn->setReady(true);
  standIn->setStylePoints(stylePoints[index].get());
  standIn->setLabelColor(&labelColor);
  players[index] = std::move(standIn);
  relayPacer.forget(static_cast<int32_t>(index));
  takeCharge(index);
  sendPlayerInfo(index);
  sendReady(index);
}

// A client that leaves the race with Esc for its lobby withdraws its
// readiness at once, which an honest client does during a race for no other
// reason: the host withdrew it as the race started, and a withdrawal that
// answers a change of the lobby went out before the client's next "Bereit".
// Ready with no time of its own (which may still wait for the host's sight of
// the crossing) tells the same after the countdown, but for a freestyle run,
// which gets no time: ready once its run may be over on its own clock (which
// may run ahead of this one), or once it has reached the finish depth (its
// machine sends that position before any Enter), it is on its result screen.
// Within the countdown, readiness may still be on its way from the lobby. Its
// racer slides on, and the host times it for every machine, as it does a
// stand-in's; the host's Enter no longer waits for it.
void SlopeWarden::takeChargeOfLeaver(unsigned index, bool isReady) {
  if (!isNetworkServer() || !isPlaying() || players[index]->getPlayerType() != PlayerType::Remote) return;
  RacerFinish& finish = finishes[index];
  if (finish.hasLeftRace()) return;
  const RacerFinish::State state = finish.state();
  const bool hasNoTime = state == RacerFinish::State::open || state == RacerFinish::State::sighted;
  const bool isFreestyleRunOver = (flags & flagFreestyle) && isRunOver(index, kClockMargin);
  if (isReady && ((flags & flagCountdown) || !hasNoTime || isFreestyleRunOver)) return;
  finish.leaveRace();
  std::clog << "took charge of player " << index << ", whose client left the race\n";
  relayPacer.forget(static_cast<int32_t>(index));
  takeCharge(index);
  // Before the way back to the lobby, which may follow in this same frame.
  if (results[index] != 0.0 && isResultFinal(index)) sendFinishTime(index);
}

// A client that lost its host, or any machine that has left the network game.
// An unasked loss and an error shown a moment ago (on the lobby's parent) end
// there with their text; the text is set after the return to the menu, which
// would clear it. A player who left by choice stays in the menu they chose.
void SlopeWarden::returnToSinglePlay() {
  Menu* back = lobby ? lobby->getParent() : nullptr;
  std::string text;
  if (connections.isLost()) {
    text = networkgame::errorText(networkgame::kTimeOut);
  } else if (flags & flagNetwork) {
    text = kConnectionLostText;
  } else if (back) {
    text = back->getMessage();
  }
  if (isPlaying()) resetToMenu();
  resetToSinglePlayer();
  flags = flagMenu;
  setDayNightFromClock();
  if (back && !text.empty()) {
    lobby->close();
    rootMenu.close();
    back->open();
    back->setMessage(text);
  }
  connections.setOwnNum(0);
}

void SlopeWarden::showNetworkError(int code) {
  if (flags & flagServer) return;
  flags &= ~static_cast<uint32_t>(flagNetwork | flagLobby);
  setDayNightFromClock();
  if (!networkgame::isKnownError(code))
    std::cerr << "\t*** Fehler! ***\nunbekannter Netzwerkfehler: " << code << "\n\n";
  if (!lobby) return;
  Menu* back = lobby->getParent();
  lobby->close();
  if (!back) return;
  back->open();
  back->setMessage(networkgame::errorText(code));
}

void SlopeWarden::resetToSinglePlayer() {
  sceneChanges.forget();
  relayPacer.forgetAll();
  players.resize(1);
  players[0]->setReady(false);
  startClocks.assign(1, 0);
  results.assign(1, 0.0);
  finishes.assign(1, RacerFinish());
  stylePoints.clear();
  stylePoints.push_back(std::make_unique<StylePoints>());
  viewedPlayer = 0;
  hasLeftRunningRace = false;
  raceStartMs.reset();
}

// A remote player leaves through its connection: once the farewell has gone
// out it closes, and onConnectionLost removes the player.
bool SlopeWarden::kickPlayer(unsigned index) {
  if (index == 0 || index >= players.size()) return false;
  const PlayerType type = players[index]->getPlayerType();
  if (type == PlayerType::Remote) {
    const int32_t id = static_cast<int32_t>(index);
    if (!isNetworkServer() || !connections.contains(id)) return false;
    connections.enqueue(id, makePacket<ErrorPacket>(0, static_cast<int32_t>(networkgame::kRemovedByHost)));
    connections.closeAfterFlush(id);
    return true;
  }
  if (type != PlayerType::Bot) return false;
  removePlayerAt(index);
  renumberPlayers(index);
  return true;
}

// The racer behind a removed one would otherwise be viewed in its place, or
// none at all past the end; the players behind it take new numbers. A stream
// of connects removes a lobby player each time, so the farewell is held back
// as peers' lines are.
void SlopeWarden::removePlayerAt(unsigned index) {
  players[index]->setFarewellLog(&peerLine("Loesche Spieler", std::cout));
  relayPacer.forgetAll();
  players.erase(players.begin() + index);
  stylePoints.erase(stylePoints.begin() + index);
  startClocks.erase(startClocks.begin() + index);
  results.erase(results.begin() + index);
  finishes.erase(finishes.begin() + index);
  // The pairs are numbered by the racers' places, which have moved.
  thrownApart.clear();
  viewedPlayer = 0;
}

// Ascending, so that no renamed id meets one not yet renamed. A renumbered
// client answers its new number as on joining, with its looks and version.
void SlopeWarden::renumberPlayers(unsigned removedIndex) {
  for (unsigned k = removedIndex; k < players.size(); ++k) {
    const int32_t number = static_cast<int32_t>(k);
    if (connections.contains(number + 1)) {
      connections.renameId(number + 1, number);
      connections.enqueue(number, makePacket<PlayerNumPacket>(number));
    } else {
      sendPlayerInfo(k);
    }
    sendReady(k);
  }
  connections.enqueue(kEveryone, makePacket<RemovePlayersPacket>(0, 1));
  withdrawClientsReadiness();
  sendPlayerInfo(0);
}

// A client that left the race waits in its lobby, like a computer racer.
bool SlopeWarden::allPlayersReady() const {
  for (unsigned i = 0; i < players.size(); ++i) {
    const Player& player = *players[i];
    if (player.isReady() || player.getPlayerType() == PlayerType::Bot) continue;
    if (player.getPlayerType() == PlayerType::Remote && finishes[i].hasLeftRace()) continue;
    return false;
  }
  return true;
}
