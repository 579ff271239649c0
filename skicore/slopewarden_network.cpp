// Who takes part in the game, and the messages that keep a network game in step.
#include <algorithm>

#include "skicore/player.h"
#include "skicore/slopewarden.h"
#include "skicore/stylepoints.h"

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

bool SlopeWarden::allPlayersReady() const {
  return std::all_of(players.begin(), players.end(), [](const auto& player) {
    return player->isReady() || player->getPlayerType() == PlayerType::Bot;
  });
}

// The messages of a network game arrive with network play; until then there
// is nobody to tell.
void SlopeWarden::renumberPlayers(unsigned) {}

void SlopeWarden::sendReady(unsigned) {}

void SlopeWarden::sendPlayerStates(float) {}
