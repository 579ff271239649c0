#include "skicore/game/highscoreentry.h"

#include "skicore/racers/printablename.h"

namespace {
constexpr char kUnnamedHolder[] = "?";
}

HighscoreEntry newRecord(double value, const std::string& holder) {
  return {value, holder.empty() ? kUnnamedHolder : printableName(holder)};
}
