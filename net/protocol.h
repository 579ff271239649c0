#pragma once

// What the host does with each message letter.
namespace protocol {

// Who may send a letter to the host.
enum class Sender { kHostOnly, kClients };

Sender senderOf(char letter);
// About the player it names, which a client may only be for its own.
bool isPlayerState(char letter);
// The host passes it on from one client to the others.
bool isRelayed(char letter);
// A change of the lobby, after which a client confirms its readiness again.
bool changesLobby(char letter);

// The host's trust rule: whether it takes a letter from a client whose
// connection does or does not belong to the player the message names.
bool hostTakesFromClient(char letter, bool namesOwnPlayer);

}  // namespace protocol
