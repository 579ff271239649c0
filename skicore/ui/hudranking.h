#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

// The orders of the live ranking and the result lists, apart from OpenGL.
// Scores and results may come from peers as any value, so the comparators
// are total orders and never subtract.

// For qsort: scores and ranking keys in descending order.
int compareStylePoints(int a, int b);
// For qsort: times in ascending order, no result (0, or NaN) behind every time.
int compareTimes(double a, double b);

namespace hudranking {

constexpr int kNoRow = -1;

// Each listed racer, in tieOrder, takes the first position of the sorted keys
// that holds its key and is not taken yet; so equal keys take consecutive rows
// in that order. Keys of unlisted racers keep their positions but take none.
// The row of an unlisted racer, or of one missing from tieOrder, is kNoRow.
template <typename Key, typename Compare>
std::vector<int> assignRows(const std::vector<Key>& keys, const std::vector<bool>& isListed,
                            const std::vector<unsigned>& tieOrder, Compare compare) {
  std::vector<Key> sorted = keys;
  std::sort(sorted.begin(), sorted.end(), [compare](const Key& a, const Key& b) { return compare(a, b) < 0; });
  std::vector<bool> isTaken(sorted.size(), false);
  std::vector<int> rows(keys.size(), kNoRow);
  for (unsigned racer : tieOrder) {
    if (racer >= keys.size() || racer >= isListed.size() || !isListed[racer]) continue;
    for (std::size_t position = 0; position < sorted.size(); ++position) {
      if (!isTaken[position] && sorted[position] == keys[racer]) {
        isTaken[position] = true;
        rows[racer] = static_cast<int>(position);
        break;
      }
    }
  }
  return rows;
}

}  // namespace hudranking
