/*
 * Builds record entries from a value and a holder; the check for an empty name comes before
 * printableName, on the name as given.
 */
#include "skicore/game/highscoreentry.h"

#include "skicore/racers/printablename.h"

namespace {
constexpr char kUnnamedHolder[] = "?";
constexpr char kNoRecordHolder[] = "Niemand";
constexpr double kNoTimeRecord = 180.0;
}

HighscoreEntry newRecord(double value, const std::string& holder) {
  return {value, holder.empty() ? kUnnamedHolder : printableName(holder)};
}

HighscoreEntry noPointsRecord() { return {0.0, kNoRecordHolder}; }

HighscoreEntry noTimeRecord() { return {kNoTimeRecord, kNoRecordHolder}; }
