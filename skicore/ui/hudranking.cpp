/*
 * Three-way comparators giving -1, 0 or 1, with missing times last.
 */
#include "skicore/ui/hudranking.h"

#include <cmath>

namespace {

bool isNoResult(double time) { return time == 0.0 || std::isnan(time); }

}  // namespace

// For 7 and 3 this gives 0 - 1 = -1, so the higher score comes first.
int compareStylePoints(int a, int b) { return (a < b) - (a > b); }

int compareTimes(double a, double b) {
  const bool aIsNone = isNoResult(a);
  const bool bIsNone = isNoResult(b);
  // Two missing results tie at 0.
  if (aIsNone || bIsNone) return aIsNone - bIsNone;
  return (a > b) - (a < b);
}
