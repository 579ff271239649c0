#include "skicore/racers/travelbudget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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

// Reported in one go at arrivalMs, `count` positions `step` metres apart.
std::vector<Verdict> reportBunch(TravelBudget& budget, Vector3& p, int count, float step, int32_t arrivalMs) {
  std::vector<Verdict> verdicts;
  for (int i = 0; i < count; ++i) {
    p = p + Vector3(0.0f, -step, 0.0f);
    verdicts.push_back(budget.report(p, arrivalMs));
  }
  return verdicts;
}

// Eight seconds of honest positions held up by a stalled link arrive in one
// go: the silence saved the reach they cover.
TEST(TravelBudget, AStalledBunchIsTakenAtOnce) {
  TravelBudget budget;
  budget.reset(kStart, kStartMs);
  Vector3 p = kStart;
  const std::vector<Verdict> verdicts = reportBunch(budget, p, 40, 8.5f, kStartMs + 8000);
  EXPECT_EQ(std::count(verdicts.begin(), verdicts.end(), Verdict::taken), 40);
  EXPECT_EQ(budget.lastTaken(), p);
}

// Faster than the reach of the silence before it: the newest waits until the
// budget has grown back.
TEST(TravelBudget, ABunchBeyondItsSilencesReachWaitsAndIsTakenOnceTheBudgetHasGrownBack) {
  TravelBudget budget;
  budget.reset(kStart, kStartMs);
  const int32_t arrival = kStartMs + 2000;
  Vector3 p = kStart;
  const std::vector<Verdict> verdicts = reportBunch(budget, p, 40, 10.0f, arrival);
  EXPECT_EQ(verdicts.front(), Verdict::taken);
  EXPECT_EQ(verdicts.back(), Verdict::waits);
  EXPECT_FALSE(budget.takeWaiting(arrival + 1000));
  const std::optional<TravelBudget::Report> late = budget.takeWaiting(arrival + 2000);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->position, p);
  EXPECT_EQ(late->arrivedAtMs, arrival);
  EXPECT_EQ(budget.lastTaken(), p);
  EXPECT_FALSE(budget.takeWaiting(arrival + 2020)) << "taken once";
}

// A machine that hung for some seconds takes one long step after it: its
// racer comes on that far, and every position after it counts again.
TEST(TravelBudget, TheLongStepAfterAHangIsTakenAndSoIsEveryPositionAfterIt) {
  // A machine stopped between its step and its send sends the position from
  // before the hang first, and the long step a frame or a period later.
  const struct {
    int32_t hangMs;
    float step;
    int32_t longStepAfterStaleMs;  // 0: no stale position first
  } hangs[] = {{4000, 150.0f, 0},  {5000, 250.0f, 0},   {6000, 250.0f, 0},  {10000, 550.0f, 0},
               {4000, 150.0f, 200}, {5000, 250.0f, 50}, {6000, 250.0f, 20}, {10000, 550.0f, 20}};
  for (const auto& hang : hangs) {
    SCOPED_TRACE(std::to_string(hang.hangMs) + " ms, stale first: " + std::to_string(hang.longStepAfterStaleMs));
    TravelBudget budget;
    budget.reset(kStart, kStartMs);
    int32_t now = kStartMs + 200;
    ASSERT_EQ(budget.report(Vector3(0.0f, -11.0f, 0.0f), now), Verdict::taken);
    now += hang.hangMs;
    if (hang.longStepAfterStaleMs > 0) {
      EXPECT_EQ(budget.report(Vector3(0.0f, -11.0f, 0.0f), now), Verdict::taken);
      now += hang.longStepAfterStaleMs;
    }
    Vector3 p(0.0f, -11.0f - hang.step, 0.0f);
    EXPECT_EQ(budget.report(p, now), Verdict::taken);
    for (int i = 0; i < 20; ++i) {
      now += 200;
      p = p + Vector3(0.0f, -11.0f, 0.0f);
      EXPECT_EQ(budget.report(p, now), Verdict::taken) << i;
    }
    EXPECT_EQ(budget.lastTaken(), p);
  }
}

// What a silence's reach leaves unspent serves the next position alone: two
// positions right after a silence reach no further than one would have.
TEST(TravelBudget, WhatASilenceLeftServesOnlyTheNextPosition) {
  TravelBudget budget;
  budget.reset(kStart, kStartMs);
  int32_t now = kStartMs + 6000;
  ASSERT_EQ(budget.report(kStart, now), Verdict::taken);
  Vector3 p = kStart + Vector3(0.0f, -600.0f, 0.0f);
  EXPECT_LE(600.0, 6.0 * TravelBudget::kReachPerSecond);
  EXPECT_EQ(budget.report(p, now += 20), Verdict::taken);
  EXPECT_EQ(budget.report(p + Vector3(0.0f, -300.0f, 0.0f), now += 20), Verdict::outOfReach);
  EXPECT_EQ(budget.lastTaken(), p);
  EXPECT_NEAR(budget.reachAt(now + 20), TravelBudget::kMostSaved, 1e-3);
}

// A jump further than any racer moves in the silence before it is not
// counted: the next position is measured from the one before it.
TEST(TravelBudget, AJumpOutOfReachIsRefusedAndNotCounted) {
  TravelBudget budget;
  budget.reset(kStart, kStartMs);
  EXPECT_NEAR(budget.reachAt(kStartMs + 2000), 2.0 * TravelBudget::kMostSaved, 1e-3);
  EXPECT_EQ(budget.report(Vector3(0.0f, -400.0f, 0.0f), kStartMs + 2000), Verdict::outOfReach);
  EXPECT_EQ(budget.lastTaken(), kStart);
  EXPECT_EQ(budget.report(Vector3(0.0f, -10.0f, 0.0f), kStartMs + 2200), Verdict::taken);
  EXPECT_NEAR(budget.left(), 2.2 * TravelBudget::kReachPerSecond - 10.0, 1e-3);
  // A silence of 0.2 s, after the 2.2 s that the 10 m left mostly unspent.
  EXPECT_NEAR(budget.reachAt(kStartMs + 2400), 2.2 * TravelBudget::kReachPerSecond - 10.0, 1e-3);
  EXPECT_NEAR(budget.reachAt(kStartMs + 60000), TravelBudget::kReachPerSecond * TravelBudget::kLongestSilence, 1e-3);
}

}  // namespace
