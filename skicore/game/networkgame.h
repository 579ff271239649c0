#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The rules of a network game that both sides share: its limits, the
// protocol version and what the error codes tell the player.
namespace networkgame {

// Host, computer racers and clients together.
constexpr std::size_t kMaxPlayers = 8;
constexpr int32_t kProtocolVersion = 4;

// The codes of message Q; 1 never travels, the client raises it itself.
enum ErrorCode : int32_t {
  kServerNotFound = 1,
  kWrongVersion = 2,
  kRemovedByHost = 3,
  kServerFull = 4,
  kTimeOut = 5,
};

// The status line shown for a code; any code outside the table is an unknown error.
std::string errorText(int32_t code);
bool isKnownError(int32_t code);

}  // namespace networkgame
