/*
 * Checks the two comparators and the row assignment of the ranking. A comparator answers in the
 * manner of qsort, negative when its first argument belongs higher up. assignRows takes the
 * scores, a flag per racer that says whether it is listed, the order that settles ties and a
 * comparator, and returns the row by racer index, or kNoRow.
 */
#include "skicore/ui/hudranking.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

using hudranking::assignRows;
using hudranking::kNoRow;

TEST(Comparators, StylePointsSortDescendingWithoutOverflow) {
  EXPECT_LT(compareStylePoints(10, 5), 0);
  EXPECT_GT(compareStylePoints(5, 10), 0);
  EXPECT_EQ(compareStylePoints(7, 7), 0);
  // The difference of these two does not fit an int, so a comparator that subtracted could return
  // the wrong sign.
  EXPECT_LT(compareStylePoints(INT_MAX, INT_MIN), 0);
  EXPECT_GT(compareStylePoints(INT_MIN, INT_MAX), 0);

  std::vector<int> scores = {3, INT_MIN, 1250, -1, INT_MAX, 0};
  std::qsort(scores.data(), scores.size(), sizeof(int), [](const void* a, const void* b) {
    return compareStylePoints(*static_cast<const int*>(a), *static_cast<const int*>(b));
  });
  EXPECT_EQ(scores, (std::vector<int>{INT_MAX, 1250, 3, 0, -1, INT_MIN}));
}

// Zero and NaN both stand for no result: they equal each other and come after a real time,
// although 0.0 is the smaller number.
TEST(Comparators, TimesSortAscendingWithNoResultLast) {
  const double nan = std::nan("");
  EXPECT_GT(compareTimes(0.0, 45.2), 0);
  EXPECT_LT(compareTimes(45.2, 0.0), 0);
  EXPECT_LT(compareTimes(45.2, 65.43), 0);
  EXPECT_GT(compareTimes(65.43, 45.2), 0);
  EXPECT_EQ(compareTimes(45.2, 45.2), 0);
  EXPECT_EQ(compareTimes(0.0, 0.0), 0);
  EXPECT_EQ(compareTimes(nan, 0.0), 0);
  EXPECT_LT(compareTimes(1e300, nan), 0);
}

std::vector<unsigned> inIndexOrder(std::size_t count) {
  std::vector<unsigned> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<unsigned>(i);
  return order;
}

TEST(RankingRows, EqualScoresTakeConsecutiveRowsInTheGivenOrder) {
  const std::vector<int> scores = {300, 1250, 300, 40, 1250};
  const std::vector<bool> everyone(scores.size(), true);
  // The 1250s at indices 1 and 4 take rows 0 and 1, the 300s at 0 and 2 take rows 2 and 3, and 40
  // comes last in row 4.
  EXPECT_EQ(assignRows(scores, everyone, inIndexOrder(5), compareStylePoints), (std::vector<int>{2, 0, 3, 4, 1}));
  // A client at index 0 that is number 2 on the host lists the ties as the host does.
  const std::vector<unsigned> clientsOrder = {1, 2, 0, 3, 4};
  EXPECT_EQ(assignRows(scores, everyone, clientsOrder, compareStylePoints), (std::vector<int>{3, 0, 2, 4, 1}));
  EXPECT_EQ(assignRows(scores, everyone, {0, 1, 2}, compareStylePoints), (std::vector<int>{2, 0, 3, kNoRow, kNoRow}))
      << "a racer missing from the order takes no row";
}

TEST(RankingRows, AScoreEqualToAMarkerValueKeepsItsOwnRow) {
  // -1 was the taken marker once; negative air points make it a real score.
  const std::vector<int> scores = {-1, -1, 5};
  EXPECT_EQ(assignRows(scores, std::vector<bool>(3, true), inIndexOrder(3), compareStylePoints),
            (std::vector<int>{1, 2, 0}));
}

TEST(RankingRows, UnlistedRacersKeepTheirPlaceButTakeNoRow) {
  // Finished downhill racers by key int(result x -100); racers under way
  // carry the lowest key and are listed later.
  const std::vector<int> keys = {-9999999, -4520, -9999999, -4520, -3999};
  const std::vector<bool> isStopped = {false, true, false, true, true};
  // Key -3999 is the highest and takes row 0; the equal -4520s take rows 1 and 2 in index order.
  EXPECT_EQ(assignRows(keys, isStopped, inIndexOrder(5), compareStylePoints),
            (std::vector<int>{kNoRow, 1, kNoRow, 2, 0}));
}

TEST(RankingRows, TimesWithoutAResultAreNotListed) {
  const std::vector<double> results = {65.43, 0.0, 45.2, 45.2, std::nan("")};
  std::vector<bool> hasResult;
  // NaN fails this comparison just as zero does, so neither is listed.
  for (double r : results) hasResult.push_back(r > 0.0);
  EXPECT_EQ(assignRows(results, hasResult, inIndexOrder(5), compareTimes), (std::vector<int>{2, kNoRow, 0, 1, kNoRow}));
}

}  // namespace
