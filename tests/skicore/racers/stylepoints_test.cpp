/*
 * Checks how jumps, turns, crashes, heights and extra points add up to a score. A jump is built
 * with fly and turn, settled by land, and then shown until update returns to idle. Height and
 * added points count towards the score without a jump. Each case starts from a new StylePoints or
 * a reset one, so no total carries over by accident.
 */
#include "skicore/racers/stylepoints.h"

#include <gtest/gtest.h>

#include <climits>


namespace {

// Flies for the given seconds in frames of 0.1 s.
void flyFor(StylePoints& points, float seconds) {
  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
  // one: 3 s gives 30 calls.
  for (int frame = 0; frame < static_cast<int>(seconds * 10 + 0.5f); ++frame) points.fly(0.1f);
}

// Air time earns 100 points a second, times one plus the whole quarter turns: 3 s with 200 degrees
// is 300 x 3 = 900. A crash takes off the bare 300, without the multiplier. Turns of 100 and -200
// run through 100 to -100, so the largest magnitude is 100 and the multiplier 2.
TEST(StylePoints, JumpScenarios) {
  const struct {
    const char* name;
    float seconds;
    float turns[2];
    bool crashed;
    int startTotal;
    int expectedAir;
    int expectedScore;
  } cases[] = {
      {"straight 3 s", 3, {0, 0}, false, 0, 300, 300},
      {"3 s with a 200 degree turn", 3, {200, 0}, false, 0, 900, 900},
      {"crash takes the points off", 3, {200, 0}, true, 1000, -300, 700},
      {"crash never goes below 0", 3, {200, 0}, true, 100, -300, 0},
      {"turn back through 0 counts the largest magnitude", 1, {100, -200}, false, 0, 200, 200},
      {"89.99 degrees is still one", 1, {89.99f, 0}, false, 0, 100, 100},
      {"90 degrees doubles", 1, {-90, 0}, false, 0, 200, 200},
  };
  for (const auto& c : cases) {
    StylePoints points;
    // The starting total is earned by a straight flight, 1000 points being 10 s at x1. Landing it
    // makes the next flight a jump of its own.
    if (c.startTotal > 0) {
      flyFor(points, c.startTotal / 100.0f);
      points.land(false);
    }
    flyFor(points, c.seconds);
    for (float t : c.turns) points.turn(t);
    points.land(c.crashed);
    // The air points keep the full -300 even where the score stops at 0.
    EXPECT_EQ(points.getAirPoints(), c.expectedAir) << c.name;
    EXPECT_EQ(points.getScore(), c.expectedScore) << c.name;
    EXPECT_EQ(points.getState(), StylePoints::kLanded) << c.name;
  }
}

TEST(StylePoints, MultiplierCountsWholeQuarterTurns) {
  const struct {
    float turn;
    int multiplier;
  } cases[] = {{0, 1}, {89.99f, 1}, {90, 2}, {180, 3}, {200, 3}, {-365, 5}, {1170, 14}};
  for (const auto& c : cases) {
    StylePoints points;
    points.fly(0.1f);
    points.turn(c.turn);
    EXPECT_EQ(points.getMultiplier(), c.multiplier) << c.turn;
  }
}

TEST(StylePoints, SignedTurnSumPassesBackThroughZero) {
  StylePoints points;
  points.fly(0.1f);
  points.turn(100);
  points.turn(-200);
  // The sum is now -100, no larger than the 100 before. Adding up the magnitudes instead would
  // give 300 degrees and a multiplier of 4.
  EXPECT_EQ(points.getMultiplier(), 2);
  points.turn(-30);  // now -130: larger magnitude than 100
  EXPECT_EQ(points.getMultiplier(), 2);
}

TEST(StylePoints, LevelUpWhenTheMultiplierGrows) {
  StylePoints points;
  points.fly(0.1f);
  points.turn(80);
  EXPECT_FALSE(points.takeLevelUp());
  points.turn(20);
  EXPECT_TRUE(points.takeLevelUp());
  // Taking the level-up clears it, so one rise is reported once.
  EXPECT_FALSE(points.takeLevelUp());
  points.land(false);
  points.fly(0.1f);  // a new jump from the landed state starts afresh
  EXPECT_EQ(points.getMultiplier(), 1);
  EXPECT_EQ(points.getAirPoints(), 10);
  EXPECT_EQ(points.getState(), StylePoints::kAirborne);
}

TEST(StylePoints, LandedPointsShowForTwoSeconds) {
  StylePoints points;
  flyFor(points, 1);
  EXPECT_EQ(points.update(0.1f), StylePoints::kAirborne);  // the caller's cue to land
  points.land(false);
  // Nineteen frames make 1.9 s, still inside the two seconds. The next step of 0.2 s goes clearly
  // past the limit, so rounding in the sum cannot decide the result.
  for (int frame = 0; frame < 19; ++frame) ASSERT_EQ(points.update(0.1f), StylePoints::kLanded);
  EXPECT_EQ(points.getAirPoints(), 100);
  EXPECT_EQ(points.update(0.2f), StylePoints::kIdle);
  EXPECT_EQ(points.getAirPoints(), 0);
  EXPECT_EQ(points.getScore(), 100);
}

TEST(StylePoints, HeightBonus) {
  // Each metre above 50 earns 25 points up to 100 m, and 50 beyond: 120 m gives 1250 + 20 x 50 =
  // 2250.
  const struct {
    float height;
    int bonus;
  } cases[] = {{49.9f, 0}, {50, 0}, {60, 250}, {99, 1225}, {100, 1250}, {120, 2250}};
  for (const auto& c : cases) {
    StylePoints points;
    points.noteHeight(c.height);
    points.noteHeight(c.height - 10);  // only the greatest height counts
    EXPECT_EQ(points.getScore(), c.bonus) << c.height;
    EXPECT_EQ(points.getMaxHeight(), c.height);
  }
}

TEST(StylePoints, BonusNeverGoesBelowZero) {
  StylePoints points;
  flyFor(points, 3);
  points.land(false);
  points.addPoints(200);
  EXPECT_EQ(points.getScore(), 500);
  // The deduction exceeds the 200 added points, which stop at 0 and leave the 300 from the jump
  // alone. No debt remains, so the next 100 count in full.
  points.addPoints(-500);
  EXPECT_EQ(points.getScore(), 300);
  points.addPoints(100);
  EXPECT_EQ(points.getScore(), 400);
}

TEST(StylePoints, ResetClearsTheRun) {
  StylePoints points;
  flyFor(points, 2);
  points.turn(200);
  points.land(false);
  points.noteHeight(80);
  points.addPoints(50);
  // By now the jump, the height and the added points have all contributed, so a part that reset
  // missed would show below.
  points.reset();
  EXPECT_EQ(points.getScore(), 0);
  EXPECT_EQ(points.getAirPoints(), 0);
  EXPECT_EQ(points.getState(), StylePoints::kIdle);
  EXPECT_EQ(points.getMaxHeight(), 0.0f);
  EXPECT_EQ(points.getMultiplier(), 1);
}

TEST(StylePoints, ExtremeInputsSaturateInsteadOfOverflowing) {
  StylePoints points;
  points.addPoints(INT_MAX);
  points.addPoints(INT_MAX);
  EXPECT_EQ(points.getScore(), INT_MAX);
  points.addPoints(INT_MIN);
  EXPECT_EQ(points.getScore(), 0);
  points.noteHeight(1e30f);
  EXPECT_EQ(points.getScore(), INT_MAX);
  // The height bonus already holds the score at its maximum, so without this reset the flight
  // below would prove nothing.
  points.reset();
  points.fly(1e30f);  // a frame after a very long stall
  points.turn(1e30f);
  EXPECT_EQ(points.getMultiplier(), INT_MAX);
  points.land(false);
  EXPECT_EQ(points.getScore(), INT_MAX);
  // The crash penalty is huge as well, and must bring a full score to 0 without wrapping round.
  points.fly(1e30f);
  points.land(true);
  EXPECT_EQ(points.getScore(), 0);
}

// Long flights, big spins and great heights, as freestyle bots reach them in
// ordinary races, score what they earn.
TEST(StylePoints, ResultsBeyondTheDesignLimitsAreNotCapped) {
  // For example, 1800 degrees are 20 quarter turns, hence x21, and 60 s earn 6000 x 21 = 126000.
  // That minute is 600 additions of 0.1f, whose rounding error must not reach the points.
  const struct {
    const char* name;
    float seconds;
    float turn;
    int multiplier;
    int points;
  } jumps[] = {
      {"10 s at x5", 10, 360, 5, 5000},
      {"8 s at x7", 8, 540, 7, 5600},
      {"a 1260-degree turn", 1, 1260, 15, 1500},
      {"a minute at x21", 60, 1800, 21, 126000},
  };
  for (const auto& jump : jumps) {
    StylePoints points;
    flyFor(points, jump.seconds);
    points.turn(jump.turn);
    EXPECT_EQ(points.getMultiplier(), jump.multiplier) << jump.name;
    points.land(false);
    EXPECT_EQ(points.getAirPoints(), jump.points) << jump.name;
    EXPECT_EQ(points.getScore(), jump.points) << jump.name;
  }
  StylePoints high;
  // 1250 for the first 100 m plus 800 x 50 gives 41250.
  high.noteHeight(900);
  EXPECT_EQ(high.getScore(), 41250);
}

}  // namespace
