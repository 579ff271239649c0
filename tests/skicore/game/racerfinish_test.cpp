/*
 * Drives RacerFinish, the record of how one racer's finish time is settled, through short event
 * sequences and compares where each ends. A claim is a reported time, a sighting is the moment the
 * crossing was seen, and either may come first. The state follows from what the record holds: a
 * verdict shows before a claim or a departure, and a claim shows before a sighting.
 */
#include "skicore/game/racerfinish.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using State = RacerFinish::State;

// The two claims and the two sightings carry different values, so a case can tell which of them
// the record kept.
enum class Event { claim40, claim50, sight7, sight9, dropClaim, leave, makeFinal, refuse, startRun, endRace };

// Only the seconds of a claim are read back by the test; the second argument of claim is not
// checked.
void apply(RacerFinish& finish, Event event) {
  switch (event) {
    case Event::claim40: finish.claim(40.0, 1000); break;
    case Event::claim50: finish.claim(50.0, 2000); break;
    case Event::sight7: finish.sight(7000); break;
    case Event::sight9: finish.sight(9000); break;
    case Event::dropClaim: finish.dropClaim(); break;
    case Event::leave: finish.leaveRace(); break;
    case Event::makeFinal: finish.makeFinal(); break;
    case Event::refuse: finish.refuse(); break;
    case Event::startRun: finish.startRun(); break;
    case Event::endRace: finish.endRace(); break;
  }
}

// Each case walks a fresh record through its events and names where it
// ends, with the claim and the sighting it still holds.
TEST(RacerFinish, WalksFromOpenThroughClaimSightAndLeavingToItsVerdict) {
  using E = Event;
  // A hidden claim is still held: after refuse and claim50 the state is refused, yet the 50.0
  // waits. Dropping a claim keeps the sighting, as the claim judged good shows with its 7000. A
  // new run clears claim, sighting and verdict but not the departure, so a leaver falls back from
  // final to leftRace; only endRace clears that as well.
  const struct {
    const char* what;
    std::vector<Event> events;
    State state;
    std::optional<double> claimed;
    std::optional<int32_t> sighted;
    bool hasLeft;
  } cases[] = {
      {"a new racer", {}, State::open, {}, {}, false},
      {"a time before the crossing waits", {E::claim40}, State::claimed, 40.0, {}, false},
      {"the first claim waits, a later one changes nothing", {E::claim40, E::claim50}, State::claimed, 40.0, {}, false},
      {"the crossing before the time", {E::sight7}, State::sighted, {}, 7000, false},
      {"the first sighting counts", {E::sight7, E::sight9}, State::sighted, {}, 7000, false},
      {"a claim sighted waits to be judged", {E::claim40, E::sight7}, State::claimed, 40.0, 7000, false},
      {"a claim judged or waited out is dropped", {E::claim40, E::dropClaim}, State::open, {}, {}, false},
      {"a client back in its lobby", {E::leave}, State::leftRace, {}, {}, true},
      {"a leaver's time is final", {E::leave, E::makeFinal}, State::final, {}, {}, true},
      {"a claim judged good", {E::claim40, E::sight7, E::dropClaim, E::makeFinal}, State::final, {}, 7000, false},
      {"a claim judged against its positions", {E::sight7, E::refuse}, State::refused, {}, 7000, false},
      {"a claim never sighted", {E::claim40, E::dropClaim, E::refuse}, State::refused, {}, {}, false},
      {"a verdict outranks a claim after it", {E::refuse, E::claim50}, State::refused, 50.0, {}, false},
      {"a new run forgets claim, sighting and verdict",
       {E::claim40, E::sight7, E::refuse, E::startRun}, State::open, {}, {}, false},
      {"a leaver stays out for the rest of the race",
       {E::leave, E::makeFinal, E::startRun}, State::leftRace, {}, {}, true},
      {"the race's end opens every racer again",
       {E::leave, E::claim40, E::sight7, E::makeFinal, E::endRace}, State::open, {}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RacerFinish finish;
    for (Event event : c.events) apply(finish, event);
    EXPECT_EQ(finish.state(), c.state);
    // Only the two verdicts count as judged; a racer that left without one does not.
    EXPECT_EQ(finish.isJudged(), c.state == State::final || c.state == State::refused);
    // A missing claim becomes nullopt, so one comparison covers both whether a claim waits and
    // which time it holds.
    const std::optional<double> claimed =
        finish.waitingClaim() ? std::optional<double>(finish.waitingClaim()->seconds) : std::nullopt;
    EXPECT_EQ(claimed, c.claimed);
    EXPECT_EQ(finish.sightedAtMs(), c.sighted);
    EXPECT_EQ(finish.hasLeftRace(), c.hasLeft);
  }
}

}  // namespace
