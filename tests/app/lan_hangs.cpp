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
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace apptest;
using std::chrono::milliseconds;

// A hang of some seconds once the machine's racer is this far above the
// finish, as its own report gives its height.
struct Hang {
  Machine* machine;
  float metresAboveFinish;
  milliseconds length;
};

class LanHangs : public LanRace {
 protected:
  // Asks the racing machines for their heights, all at once, until each has
  // passed its hang's mark, and hangs it there: stopped, then resumed after
  // its length. A machine is asked only while it runs.
  void hangNearTheFinish(const std::vector<Hang>& hangs) {
    std::vector<Clock::time_point> resumeAt(hangs.size());
    size_t done = 0;
    const auto deadline = Clock::now() + kRaceTimeout;
    while (done < hangs.size() && Clock::now() < deadline) {
      std::vector<size_t> waiting;
      std::vector<Machine*> asked;
      for (size_t i = 0; i < hangs.size(); ++i) {
        if (resumeAt[i] == Clock::time_point()) {
          waiting.push_back(i);
          asked.push_back(hangs[i].machine);
        } else if (Clock::now() >= resumeAt[i] && resumeAt[i] != Clock::time_point::max()) {
          hangs[i].machine->game.resume();
          resumeAt[i] = Clock::time_point::max();
          ++done;
        }
      }
      const std::vector<float> heights = asked.empty() ? std::vector<float>() : ownHeights(asked);
      for (size_t k = 0; k < waiting.size(); ++k) {
        const Hang& hang = hangs[waiting[k]];
        if (heights[k] >= kFinishDepth + hang.metresAboveFinish) continue;
        hang.machine->game.pause();
        resumeAt[waiting[k]] = Clock::now() + hang.length;
        std::cout << hang.machine->name << " hangs for " << hang.length.count() << " ms at "
                  << heights[k] - kFinishDepth << " m above the finish\n";
      }
      pump(milliseconds(50));
    }
    EXPECT_EQ(done, hangs.size()) << "a racer never came near the finish";
  }

  void waitForEveryOwnFinish(const std::vector<size_t>& raceStart) {
    for (size_t i = 0; i < machines.size(); ++i) waitForOwnFinish(*machines[i], raceStart[i]);
  }
};

TEST_F(LanHangs, AHangNearTheFinishKeepsTheTimeAndAFreezeOnTheResultScreenIsGivenUp) {
  ASSERT_TRUE(portLock.isHeld());
  ASSERT_TRUE(x.isOpen()) << "no X display";
  Machine& host = start(kHostName);
  Machine& first = start(kFirstGuestName);
  Machine& second = start(kSecondGuestName);
  for (Machine* machine : {&host, &first, &second}) ASSERT_NE(machine->window, 0u) << machine->name;
  const std::vector<Machine*> guests = {&first, &second};
  openLobby(host, guests);
  if (HasFatalFailure()) return;
  // The discipline: downhill.
  chooseDiscipline(host, guests);
  if (HasFatalFailure()) return;

  std::vector<size_t> raceStart = outputSizes();
  ASSERT_TRUE(startRaceFromLobby(host, guests)) << host.game.output();
  hangNearTheFinish({{&first, 90, milliseconds(4000)}, {&second, 250, milliseconds(5000)}});
  waitForEveryOwnFinish(raceStart);
  if (HasFatalFailure()) return;
  expectNothingRefused(raceStart);
  expectTheHostsResults(host, guests, "hangs_first_race");
  if (HasFatalFailure()) return;
  backToLobbyAfterEveryEnter(host, guests, guests, "hangs_first_race");
  for (Machine* guest : guests) EXPECT_EQ(downhillRecordLine(*guest), downhillRecordLine(host)) << guest->name;

  raceStart = outputSizes();
  ASSERT_TRUE(startRaceFromLobby(host, guests)) << host.game.output().substr(raceStart[0]);
  hangNearTheFinish({{&first, 90, milliseconds(6000)}});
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
