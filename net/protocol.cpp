#include "net/protocol.h"

#include <cstring>

namespace protocol {
namespace {

bool isOneOf(char letter, const char* letters) { return letter != 0 && std::strchr(letters, letter) != nullptr; }

}  // namespace

// The keep-alive counts for the connection it comes on, whatever it names.
Sender senderOf(char letter) {
  return letter == 'E' || letter == 'S' || isPlayerState(letter) ? Sender::kClients : Sender::kHostOnly;
}

bool isPlayerState(char letter) { return isOneOf(letter, "ABFLMNPRV"); }

// Collisions the host decides alone and never takes from a client.
bool isRelayed(char letter) { return isOneOf(letter, "ABFLMNPV"); }

bool changesLobby(char letter) { return isOneOf(letter, "IJKO"); }

bool hostTakesFromClient(char letter, bool namesOwnPlayer) {
  return senderOf(letter) == Sender::kClients && (namesOwnPlayer || !isPlayerState(letter));
}

}  // namespace protocol
