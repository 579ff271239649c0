#pragma once
#include "skicore/game/gameflags.h"

#include <cstdint>
#include <string>

// What a return to the menu keeps of a race.
namespace menureturn {

// A network game keeps its role, lobby and race bits ...
constexpr uint32_t kKeptNetworkBits = flagNetwork | flagLobby | flagServer | flagReady | flagNetworkRace;
// ... and, when it goes back to the lobby, its discipline and daytime.
constexpr uint32_t kKeptModeBits = flagDownhill | flagSlalom | flagFreestyle | flagNight;

struct Result {
  uint32_t flags;
  bool opensLobby;  // else the main menu
};

// Single play ends in flagMenu alone; a network game in its lobby with
// nobody ready.
Result flagsAfterReset(uint32_t oldFlags);

// A computer racer that took the place of a lost client is named after it in
// parentheses; the host removes such racers when the race ends.
bool isStandInName(const std::string& name);
// The stand-in's name for a lost client's: at most 30 characters, the
// client's name cut to fit between the parentheses.
std::string standInName(const std::string& lostName);

}  // namespace menureturn
