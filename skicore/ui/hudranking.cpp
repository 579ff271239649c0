#include "skicore/ui/hudranking.h"

#include <cmath>

namespace {

bool isNoResult(double time) { return time == 0.0 || std::isnan(time); }

}  // namespace

int compareStylePoints(int a, int b) { return (a < b) - (a > b); }

int compareTimes(double a, double b) {
  const bool aIsNone = isNoResult(a);
  const bool bIsNone = isNoResult(b);
  if (aIsNone || bIsNone) return aIsNone - bIsNone;
  return (a > b) - (a < b);
}

namespace hudranking {
namespace {

// The racer in row 0, or kNoRow.
int firstRowRacer(const std::vector<int>& rows) {
  for (std::size_t racer = 0; racer < rows.size(); ++racer) {
    if (rows[racer] == 0) return static_cast<int>(racer);
  }
  return kNoRow;
}

}  // namespace

int downhillRecordBreaker(const std::vector<int>& rows, const std::vector<double>& results, double recordSeconds) {
  const int racer = firstRowRacer(rows);
  if (racer == kNoRow || static_cast<std::size_t>(racer) >= results.size()) return kNoRow;
  return results[racer] < recordSeconds ? racer : kNoRow;
}

}  // namespace hudranking
