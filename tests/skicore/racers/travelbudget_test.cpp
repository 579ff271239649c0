#include "skicore/racers/travelbudget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t kStartMs = 1000;
const Vector3 kStart(0.0f, 0.0f, 0.0f);

using Verdict = TravelBudget::Verdict;

// Positions reported every periodMs, each `step` metres down the fall line
// from the last; bunched, they all arrive at once.
struct Positions {
  int count;
  float step;
  int32_t periodMs;
  bool isBunched;
};

TEST(TravelBudget, TakesWhatTheReachAllowsAndNoMore) {
  const struct {
    const char* what;
    Positions run;
    bool isAllTaken;
  } cases[] = {
      {"an honest racer at top speed, 0.2 s apart", {50, 11.1f, 200, false}, true},
      {"a second of positions held up and arriving together", {5, 11.0f, 200, true}, true},
      {"twice the top speed, 0.2 s apart", {50, 22.2f, 200, false}, true},
      {"90 m every 20 ms (4 500 m/s)", {87, 90.0f, 20, false}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TravelBudget budget;
    budget.reset(kStart, kStartMs);
    Vector3 p = kStart;
    int32_t now = kStartMs;
    bool isAllTaken = true;
    for (int i = 0; i < c.run.count; ++i) {
      if (!c.run.isBunched) now += c.run.periodMs;
      p = p + Vector3(0.0f, -c.run.step, 0.0f);
      isAllTaken &= budget.report(p, now) == Verdict::taken;
    }
    EXPECT_EQ(isAllTaken, c.isAllTaken);
    // Never further than the reach of the time passed and the one second saved.
    const double seconds = (now - kStartMs) / 1000.0;
    EXPECT_LE((budget.lastTaken() - kStart).length(),
              TravelBudget::kReachPerSecond * seconds + TravelBudget::kMostSaved + 0.01);
  }
}

// Eight seconds of honest positions held up by a stalled link arrive in one
// go: they overdraw the budget, and the newest waits until it has grown back.
TEST(TravelBudget, AStalledBunchWaitsAndIsTakenOnceTheBudgetHasGrownBack) {
  TravelBudget budget;
  budget.reset(kStart, kStartMs);
  const int32_t arrival = kStartMs + 8000;
  Vector3 p = kStart;
  std::vector<Verdict> verdicts;
  for (int i = 0; i < 40; ++i) {
    p = p + Vector3(6.0f, -6.0f, 0.0f);  // 8.5 m in 0.2 s
    verdicts.push_back(budget.report(p, arrival));
  }
  EXPECT_EQ(verdicts.front(), Verdict::taken);
  EXPECT_EQ(verdicts.back(), Verdict::waits);
  EXPECT_FALSE(budget.takeWaiting(arrival + 1000));
  const std::optional<TravelBudget::Report> late = budget.takeWaiting(arrival + 3000);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->position, p);
  EXPECT_EQ(late->arrivedAtMs, arrival);
  EXPECT_EQ(budget.lastTaken(), p);
  EXPECT_FALSE(budget.takeWaiting(arrival + 3020)) << "taken once";
}

// A jump further than any racer moves between two positions is not counted:
// the next position is measured from the one before it.
TEST(TravelBudget, AJumpOutOfReachIsRefusedAndNotCounted) {
  TravelBudget budget;
  budget.reset(kStart, kStartMs);
  EXPECT_EQ(budget.report(Vector3(0.0f, -400.0f, 0.0f), kStartMs + 2000), Verdict::outOfReach);
  EXPECT_EQ(budget.lastTaken(), kStart);
  EXPECT_EQ(budget.report(Vector3(0.0f, -10.0f, 0.0f), kStartMs + 2200), Verdict::taken);
  EXPECT_NEAR(budget.left(), TravelBudget::kMostSaved - 10.0, 1e-3);
}

}  // namespace
