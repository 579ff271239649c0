// Machines of a LAN game that hang, as laptops do, played as real processes
// on one display: a host, two clients and a computer racer in two downhill
// races. In the first, one client's machine hangs for 4 s some 90 m above
// the finish and the other's for 5 s some 250 m above it; in the second, the
// first hangs for 6 s some 90 m above it. Each comes back well within the
// host's time-out, so its racer's time stays its own: every machine lists
// the same results, and nothing it sent is refused. At the end of the second
// race the other client freezes for good on its result screen, before its
// Enter: the host gives it up within its time-out, and the host and the
// remaining client go back to the lobby with the same results and record.
//
// The games use the fixed port 2143 on 127.0.0.1, so the test holds the
// machine-wide port lock; CTest's time-out bounds the wait for it.
#include "tests/app/lan_race.h"

#include "skicore/game/racerules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace apptest;
using std::chrono::milliseconds;

class LanHangs : public LanRace {
 protected:
  // A machine hangs as laptops do: stopped, then resumed.
  static Mishap hang(Machine& machine, float metresAboveFinish, milliseconds length) {
    return {&machine, metresAboveFinish, length, [&machine] { machine.game.pause(); },
            [&machine] { machine.game.resume(); }};
  }
};

TEST_F(LanHangs, AHangNearTheFinishKeepsTheTimeAndAFreezeOnTheResultScreenIsGivenUp) {
  ASSERT_TRUE(portLock->isHeld());
  openDownhillLobbyOfThree();
  if (HasFatalFailure()) return;
  auto [host, first, second] = three();
  const std::vector<Machine*> guests = {&first, &second};

  std::vector<size_t> raceStart = outputSizes();
  ASSERT_TRUE(startRaceFromLobby(host, guests)) << host.game.output();
  befallNearTheFinish({hang(first, 90, milliseconds(4000)), hang(second, 250, milliseconds(5000))});
  waitForEveryOwnFinish(raceStart);
  if (HasFatalFailure()) return;
  expectNothingRefused(raceStart);
  expectTheHostsResults(host, guests, "hangs_first_race");
  if (HasFatalFailure()) return;
  backToLobbyAfterEveryEnter(host, guests, guests, "hangs_first_race");
  for (Machine* guest : guests) EXPECT_EQ(downhillRecordLine(*guest), downhillRecordLine(host)) << guest->name;

  raceStart = outputSizes();
  ASSERT_TRUE(startRaceFromLobby(host, guests)) << host.game.output().substr(raceStart[0]);
  befallNearTheFinish({hang(first, 90, milliseconds(6000))});
  waitForEveryOwnFinish(raceStart);
  if (HasFatalFailure()) return;
  expectNothingRefused(raceStart);
  expectTheHostsResults(host, guests, "hangs_second_race");
  if (HasFatalFailure()) return;

  // The second client's machine freezes on its result screen before its
  // player's Enter; the host waits for the first client's Enter alone once
  // its time-out has given the frozen one up.
  ASSERT_TRUE(showsPrompt(second, Prompt::pressEnter, "hangs_frozen_asked"));
  second.game.pause();
  backToLobbyAfterEveryEnter(host, {&first}, {&first}, "hangs_second_race");
  EXPECT_TRUE(waitFor(host, "Loesche Spieler \"" + std::string(kSecondGuestName) + "\"", kStepTimeout, raceStart[0]))
      << host.game.output().substr(raceStart[0]);
  EXPECT_EQ(downhillRecordLine(first), downhillRecordLine(host));
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
