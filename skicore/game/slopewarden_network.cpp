// Who takes part in the game, and the messages that keep a network game in step.
#include "skicore/racers/player.h"
#include "skicore/game/slopewarden.h"
#include "skicore/racers/stylepoints.h"

void SlopeWarden::resetToSinglePlayer() {
  players.resize(1);
  players[0]->setReady(false);
  startClocks.assign(1, 0);
  results.assign(1, 0.0);
  stylePoints.clear();
  stylePoints.push_back(std::make_unique<StylePoints>());
  viewedPlayer = 0;
}

// Remote players leave through their connection, which arrives with network play.
bool SlopeWarden::kickPlayer(unsigned index) {
  if (index == 0 || index >= players.size()) return false;
  if (players[index]->getPlayerType() != PlayerType::Bot) return false;
  removePlayerAt(index);
  renumberPlayers(index);
  return true;
}

// The racer behind a removed one would otherwise be viewed in its place, or
// none at all past the end.
void SlopeWarden::removePlayerAt(unsigned index) {
  players.erase(players.begin() + index);
  stylePoints.erase(stylePoints.begin() + index);
  startClocks.erase(startClocks.begin() + index);
  results.erase(results.begin() + index);
  viewedPlayer = 0;
}

// Joining arrives with the lobby's membership rules; until then no connection
// is admitted.
bool SlopeWarden::createPlayer() { return false; }

// The game's answers to the messages arrive with the lobby and the race
// messages; until then a received message is dropped.
void SlopeWarden::handleMessage(MessageBlock, unsigned) {}

// Keeps the table in step with the network manager's connections; what the
// game does about a lost player arrives with the lobby's membership rules.
void SlopeWarden::onConnectionLost(unsigned connection) { connections.removeConnection(connection); }

// The menus that show network errors arrive with the lobby.
void SlopeWarden::showNetworkError(int) {}

// The messages of a network game arrive with network play; until then there
// is nobody to tell.
void SlopeWarden::renumberPlayers(unsigned) {}

void SlopeWarden::sendReady(unsigned) {}

void SlopeWarden::sendPlayerStates(float) {}

bool SlopeWarden::allPlayersReady() const {
  for (const auto& player : players) {
    if (!player->isReady() && player->getPlayerType() != PlayerType::Bot) return false;
  }
  return true;
}

// This machine's list is the host's until a client renumbers it.
unsigned SlopeWarden::hostPlayerNumber(unsigned index) const { return index; }

// Without connections the messages go nowhere.
void SlopeWarden::sendCollision(unsigned, unsigned, int) {}

void SlopeWarden::sendJump(unsigned) {}

void SlopeWarden::sendRaceStart() {}

void SlopeWarden::sendAddPlayers(int32_t) {}

void SlopeWarden::sendPlayerInfo(unsigned) {}

void SlopeWarden::sendBackToLobby() {}
