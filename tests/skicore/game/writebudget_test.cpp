/*
 * Checks a limiter on writes, using made-up times instead of a clock: two writes may follow each
 * other at once, after that one a second.
 */
#include "skicore/game/writebudget.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kStartMs = 5000;

// Writes allowed in each of the given steps, each at its time.
int writesAt(WriteBudget& budget, int32_t fromMs, int32_t toMs, int32_t stepMs) {
  int writes = 0;
  for (int32_t t = fromMs; t < toMs; t += stepMs) writes += budget.spend(t);
  return writes;
}

TEST(WriteBudget, AChangeInEveryFrameIsWrittenTwiceAtOnceThenOnceASecond) {
  WriteBudget budget;
  EXPECT_TRUE(budget.spend(kStartMs));
  EXPECT_TRUE(budget.spend(kStartMs + 20));
  EXPECT_FALSE(budget.spend(kStartMs + 40));
  // 250 calls, 20 ms apart, cover 5 seconds and so earn 5 writes.
  EXPECT_EQ(writesAt(budget, kStartMs + 60, kStartMs + 5060, 20), 5);
}

TEST(WriteBudget, AQuietSpellSavesNoMoreThanTheWritesAtOnce) {
  WriteBudget budget;
  EXPECT_EQ(writesAt(budget, kStartMs, kStartMs + 100, 20), 2);
  EXPECT_EQ(writesAt(budget, kStartMs + 60000, kStartMs + 60100, 20), 2);
}

}  // namespace
