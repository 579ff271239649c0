#pragma once
// The LAN protocol: every fact about a message letter, one row per letter.
//
// One TCP connection joins each client to the host (port 2143). Messages
// follow each other on it with nothing between them: no length field, no
// delimiter, no checksum. A message is
//
//   offset 0   1 byte     type letter, an ASCII capital
//   offset 1   4 bytes    player number, int32, in the host's numbering
//   offset 5   N - 4      body, laid out per letter (packets.h)
//
// N, the length after the letter, comes from the table below alone; a byte
// with no row starts no message. Integers are two's complement, floats and
// doubles IEEE 754, all little-endian; a Vector3 is x, y, z and a Color r, g,
// b, each an f32; a flag is one byte, 1 or 0. Every byte that no field covers
// is zero.
//
// The host trusts a client only with its own player: it takes the player
// state from the connection of the player it names, the keep-alive and E
// under any number, and nothing that only the host may say.
#include <array>
#include <cstddef>
#include <cstdint>

namespace protocol {

// Who may send a letter to the host.
enum class Sender : uint8_t { kHostOnly, kClients };

constexpr std::size_t kPlayerNumberBytes = 4;

struct Message {
  char letter;
  uint8_t length;           // N: the player number and the body
  const char* packetClass;  // the class of packets.h that writes it; none for E
  Sender sender;
  bool isRelayed;      // the host passes it on from one client to the others
  bool changesLobby;   // so a client withdraws its readiness and confirms it again
  bool isPlayerState;  // about the player it names: a client's own only
  bool changesScene;   // starts a race or ends one: the last message a connection hands over in a frame
};

// Collisions the host decides alone and never takes from a client. The
// keep-alive names its sender by whatever number it knows.
constexpr Message kMessages[] = {
    // letter, N, class, sender, relayed, changes the lobby, player state, changes the scene
    {'A',  12,  "SpeedPacket",         Sender::kClients,   true,  false, true,  false},
    {'B',  16,  "PositionPacket",      Sender::kClients,   true,  false, true,  false},
    {'C',  9,   "CollisionPacket",     Sender::kHostOnly,  false, false, false, false},
    {'D',  12,  "RaceStartPacket",     Sender::kHostOnly,  false, false, false, true},
    {'E',  8,   nullptr,               Sender::kClients,   false, false, false, false},
    {'F',  110, "PlayerInfoPacket",    Sender::kClients,   true,  false, true,  false},
    {'G',  4,   "PlayerNumPacket",     Sender::kHostOnly,  false, false, false, false},
    {'I',  8,   "AddPlayersPacket",    Sender::kHostOnly,  false, true,  false, false},
    {'J',  8,   "RemovePlayersPacket", Sender::kHostOnly,  false, true,  false, false},
    {'K',  8,   "GameTypePacket",      Sender::kHostOnly,  false, true,  false, false},
    {'L',  8,   "StylePointsPacket",   Sender::kClients,   true,  false, true,  false},
    {'M',  12,  "FinishTimePacket",    Sender::kClients,   true,  false, true,  false},
    {'N',  8,   "JumpPacket",          Sender::kClients,   true,  false, true,  false},
    {'O',  8,   "TimeOfDayPacket",     Sender::kHostOnly,  false, true,  false, false},
    {'P',  8,   "ReadyPacket",         Sender::kClients,   true,  false, true,  false},
    {'Q',  8,   "ErrorPacket",         Sender::kHostOnly,  false, false, false, false},
    {'R',  8,   "VersionPacket",       Sender::kClients,   false, false, true,  false},
    {'S',  4,   "KeepAlivePacket",     Sender::kClients,   false, false, false, false},
    {'T',  4,   "BackToLobbyPacket",   Sender::kHostOnly,  false, false, false, true},
    {'U',  4,   "NotReadyPacket",      Sender::kHostOnly,  false, false, false, false},
    {'V',  28,  "DirectionPacket",     Sender::kClients,   true,  false, true,  false},
};

namespace detail {

constexpr std::size_t kNoRow = std::size(kMessages);

constexpr std::array<std::size_t, 256> rowsByByte() {
  std::array<std::size_t, 256> rows{};
  for (std::size_t& row : rows) row = kNoRow;
  for (std::size_t i = 0; i < std::size(kMessages); ++i) rows[static_cast<unsigned char>(kMessages[i].letter)] = i;
  return rows;
}

inline constexpr std::array<std::size_t, 256> kRowOf = rowsByByte();

constexpr bool rowsAreWellFormed() {
  for (std::size_t i = 0; i < std::size(kMessages); ++i) {
    const Message& m = kMessages[i];
    if (m.letter < 'A' || m.letter > 'Z' || kRowOf[static_cast<unsigned char>(m.letter)] != i) return false;
    if (m.length < kPlayerNumberBytes) return false;
    if ((m.isRelayed || m.isPlayerState) && m.sender != Sender::kClients) return false;
  }
  return true;
}

}  // namespace detail

// Capitals, each once, each at least a player number long; what the host
// relays or holds a client to its own player, a client may send.
static_assert(detail::rowsAreWellFormed());

// The row of a letter; null for a byte that starts no message.
constexpr const Message* find(char letter) {
  const std::size_t row = detail::kRowOf[static_cast<unsigned char>(letter)];
  return row == detail::kNoRow ? nullptr : &kMessages[row];
}

// N, or 0 for a byte that starts no message.
constexpr unsigned messageLength(char letter) {
  const Message* m = find(letter);
  return m ? m->length : 0;
}

constexpr Sender senderOf(char letter) {
  const Message* m = find(letter);
  return m ? m->sender : Sender::kHostOnly;
}

constexpr bool isRelayed(char letter) {
  const Message* m = find(letter);
  return m && m->isRelayed;
}

constexpr bool changesLobby(char letter) {
  const Message* m = find(letter);
  return m && m->changesLobby;
}

constexpr bool isPlayerState(char letter) {
  const Message* m = find(letter);
  return m && m->isPlayerState;
}

// One race start or return to the lobby a frame at most: each builds or frees
// a whole course, and an honest host sends them seconds apart.
constexpr bool changesScene(char letter) {
  const Message* m = find(letter);
  return m && m->changesScene;
}

// The host's trust rule: whether it takes a letter from a client whose
// connection does or does not belong to the player the message names.
constexpr bool hostTakesFromClient(char letter, bool namesOwnPlayer) {
  return senderOf(letter) == Sender::kClients && (namesOwnPlayer || !isPlayerState(letter));
}

// Whether a message class's body layout, after the player number, fills its
// letter's length exactly.
constexpr bool bodyFills(char letter, std::size_t bodyBytes) {
  const Message* m = find(letter);
  return m && m->packetClass && m->length == kPlayerNumberBytes + bodyBytes;
}

}  // namespace protocol
