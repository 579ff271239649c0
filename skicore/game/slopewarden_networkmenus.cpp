// What the entries of the network menus do. Nothing here opens a socket: the
// choices set the game flags, and the network manager starts the server,
// connects or closes every connection from them on its next update.
#include "skicore/game/slopewarden.h"

#include "platform/adapters.h"
#include "net/packets.h"
#include "skicore/racers/player.h"
#include "skicore/ui/lobby.h"
#include "skicore/game/addresslisting.h"
#include "skicore/game/makepacket.h"

#include <iostream>

static_assert(Lobby::kDownhillBit == flagDownhill && Lobby::kFreestyleBit == flagFreestyle &&
                  Lobby::kNightBit == flagNight &&
                  Lobby::kModeMask == (flagDownhill | flagSlalom | flagFreestyle | flagNight),
              "the lobby's labels read the game's flag bits");

namespace {

enum NetworkGameEntry : unsigned { kHostEntry = 0, kNetworkGameCancel = 2 };
enum JoinEntry : unsigned { kConnectEntry = 1, kJoinCancel = 2 };


constexpr uint32_t kDisciplines = flagFreestyle | flagDownhill | flagSlalom;
// Everything a network game has set; leaving it clears them all.
constexpr uint32_t kNetworkGameBits = kDisciplines | flagNetwork | flagReady | flagLobby | flagNetworkRace | flagServer;

}  // namespace

void SlopeWarden::chooseNetworkGameEntry(Menu* menu, unsigned index) {
  if (index == kHostEntry) {
    hostNetworkGame(menu);
  } else if (index == kNetworkGameCancel) {
    flags &= ~static_cast<uint32_t>(flagNetwork | flagLobby | flagServer);
    goBack(menu);
  }
}

// A hosted game starts as freestyle; the host counts as ready from the start.
void SlopeWarden::hostNetworkGame(Menu* menu) {
  flags = (flags & ~kDisciplines) | flagFreestyle | flagReady | flagNetwork | flagLobby | flagServer;
  setDayNightFromClock();
  players[0]->setReady(true);
  enterLobby(menu, false);

  const addresslisting::Listing listing = addresslisting::collectAddresses(platform::listAdapters());
  std::clog << listing.log;
  std::cerr << listing.errors;
  std::cout << listing.report;
  lobby->setAddresses(listing.addresses);
}

// The joining player keeps whatever discipline was set; the host's message
// tells it the real one.
void SlopeWarden::chooseConnectEntry(Menu* menu, unsigned index) {
  if (index == kConnectEntry) {
    flags =
        (flags | flagLobby | flagNetwork) & ~static_cast<uint32_t>(flagReady | flagServer | flagDownhill | flagSlalom);
    players[0]->setReady(false);
    enterLobby(menu, true);
  } else if (index == kJoinCancel) {
    flags &= ~static_cast<uint32_t>(flagLobby | flagNetwork);
    goBack(menu);
  }
}

// Choosing the entry has opened the lobby already, which closed the menu the
// lobby was last entered from, not necessarily this one. Closing this menu
// (and with it the lobby) and opening the lobby again leaves the lobby the
// only menu shown, with this menu to go back to.
void SlopeWarden::enterLobby(Menu* from, bool asClient) {
  lobby->reset();
  lobby->setParent(from);
  lobby->setClient(asClient);
  from->close();
  lobby->open();
}

// The entries that change the game belong to the host; a client's lobby only
// declares itself ready or leaves.
void SlopeWarden::chooseLobbyEntry(Menu* menu, unsigned index) {
  const bool isHost = !lobby->isClient();
  switch (index) {
    case Lobby::kStartEntry:
      if (isHost) {
        startWhenEveryoneIsReady();
      } else {
        flags |= flagReady;
        players[0]->setReady(true);
        sendReady(0);
      }
      break;
    case Lobby::kLeaveEntry:
      flags &= ~kNetworkGameBits;
      resetToSinglePlayer();
      setDayNightFromClock();
      goBack(menu);
      break;
    case Lobby::kAddBotEntry:
      if (isHost) addBots(1);
      break;
    case Lobby::kDisciplineEntry:
      if (isHost) switchNetworkDiscipline();
      break;
    case Lobby::kDaytimeEntry:
      if (isHost) {
        flags ^= flagNight;
        applyDayNight();
        sendTimeOfDay(kEveryone);
        withdrawClientsReadiness();
      }
      break;
    default:
      if (isHost) kickSelectedRow();
      break;
  }
}

// The clients that are not ready are asked to get ready.
void SlopeWarden::startWhenEveryoneIsReady() {
  if (allPlayersReady()) {
    startRace();
  } else {
    connections.enqueue(kEveryone, makePacket<NotReadyPacket>(0));
  }
}

// Freestyle and downhill only: a network game offers no slalom. The message
// carries the discipline's flag; the entry's label follows the flags on the
// next menu frame.
void SlopeWarden::switchNetworkDiscipline() {
  const uint32_t discipline = (flags & flagFreestyle) ? flagDownhill : flagFreestyle;
  flags = (flags & ~kDisciplines) | discipline;
  connections.enqueue(kEveryone, makePacket<GameTypePacket>(0, static_cast<int32_t>(discipline)));
  withdrawClientsReadiness();
}

// Once a player is removed the selection rests on the host's own row, where a
// second Enter removes nobody: on the removed row it would name the next
// player. Player 0 is never removed.
void SlopeWarden::kickSelectedRow() {
  const int row = lobby->getSelectedPlayer();
  if (row > 0 && kickPlayer(static_cast<unsigned>(row))) rootMenu.moveSelection(-row);
}
