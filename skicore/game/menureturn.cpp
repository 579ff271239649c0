#include "skicore/game/menureturn.h"

namespace menureturn {
namespace {

// "(" and the name together, before the closing parenthesis.
constexpr std::size_t kOpenedNameLength = 29;

}  // namespace

Result flagsAfterReset(uint32_t oldFlags) {
  const uint32_t kept = oldFlags & kKeptNetworkBits;
  if (kept == 0) return {flagMenu, false};
  const uint32_t mode = oldFlags & kKeptModeBits;
  // Ready is cleared last because kept may carry it.
  return {(flagMenu | kept | mode | flagLobby) & ~static_cast<uint32_t>(flagReady), true};
}

bool isStandInName(const std::string& name) {
  return name.size() >= 2 && name.front() == '(' && name.back() == ')';
}

std::string standInName(const std::string& lostName) {
  // A 40-character name keeps its first 28; the closing parenthesis is added after the cut, so
  // isStandInName still matches.
  return ("(" + lostName).substr(0, kOpenedNameLength) + ")";
}

}  // namespace menureturn
