// A LAN game of real processes on one display whose client's link drops
// every packet for seconds, as Wi-Fi does: a host and one client meet on
// the loopback of a network namespace of the test's own; the other client
// sits across a virtual cable in a namespace of its own, whose every packet
// the kernel drops, both ways, for a while. TCP at each end then resends
// with its back-off, as over a real link that has gone quiet. In the first
// downhill race the link drops for 8 s some 500 m above the finish, and
// again for 8 s from just above it, so that the client crosses the finish
// with its link down; in the second for 12 s some 500 m above it; in a
// freestyle round for 8 s across the end of the run. The link comes back
// within the time-out each time: nobody is timed out, no stand-in races for
// the client, every machine lists its own time or score and saves the same
// record, and nothing any machine sent is refused.
#include "tests/app/dropping_link.h"
#include "tests/app/lan_race.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace apptest;
using std::chrono::milliseconds;

class LanDrops : public LanRace {
 protected:
  LanDrops() : LanRace(Network::ownNamespaces) {}

  // The link of the machine across the cable drops every packet for a while.
  Mishap linkDrop(Machine& machine, float metresAboveFinish, milliseconds length) {
    return {&machine, metresAboveFinish, length, [this] { EXPECT_TRUE(link.drop()) << link.failure(); },
            [this] { EXPECT_TRUE(link.carry()) << link.failure(); }};
  }

  // A drop that the racer's crossing of the finish falls within: its machine
  // said so on its console while the link was down.
  Mishap linkDropAcrossTheFinish(Machine& machine, float metresAboveFinish, milliseconds length) {
    Mishap drop = linkDrop(machine, metresAboveFinish, length);
    drop.begin = [this, &machine, begin = drop.begin] {
      EXPECT_EQ(machine.game.output().find(machine.name + " has stopped.", raceStart), std::string::npos)
          << "crossed before the drop";
      begin();
    };
    drop.end = [this, &machine, end = drop.end] {
      pump(milliseconds(100));
      EXPECT_NE(machine.game.output().find(machine.name + " has stopped.", raceStart), std::string::npos)
          << "not across the finish within the drop";
      end();
    };
    return drop;
  }

  // No machine gave up on another since the race began.
  void expectNobodyTimedOut(const std::vector<size_t>& from) {
    for (size_t i = 0; i < machines.size(); ++i) {
      const std::string& output = machines[i]->game.output();
      for (const char* loss : {"timed out", "Loesche Spieler", "Closing socket"})
        EXPECT_EQ(output.find(loss, from[i]), std::string::npos) << machines[i]->name << ": " << loss;
    }
  }

  // Each machine's own racer crosses the finish; every machine lists the same
  // results and then saves the same record, its line starting so.
  void finishTheRace(Machine& host, const std::vector<Machine*>& guests, const std::vector<size_t>& from,
                     const std::string& race, const std::string& record) {
    waitForEveryOwnFinish(from);
    if (HasFatalFailure()) return;
    expectNobodyTimedOut(from);
    const std::vector<std::string> hostReport = playerReports({&host})[0];
    EXPECT_EQ(namesIn(hostReport).count(kSecondGuestName), 1u) << "the client races as itself on the host";
    expectNothingRefused(from);
    expectTheHostsResults(host, guests, race);
    if (HasFatalFailure()) return;
    backToLobbyAfterEveryEnter(host, guests, guests, race);
    expectNobodyTimedOut(from);
    EXPECT_NE(recordLine(host, record), "");
    for (Machine* guest : guests) EXPECT_EQ(recordLine(*guest, record), recordLine(host, record)) << guest->name;
  }

  DroppingLink link;
  size_t raceStart = 0;  // in the dropping machine's output
};

TEST_F(LanDrops, AClientWhoseLinkDropsEveryPacketForSecondsKeepsItsRaceAndItsTime) {
  if (!link.isUp()) GTEST_SKIP() << "no network namespaces of our own: " << link.failure();
  const Seat onTheHostsSide{link.hostSide(), ""};
  openDownhillLobbyOfThree({onTheHostsSide, onTheHostsSide, {link.farSide(), DroppingLink::kHostAddress}});
  if (HasFatalFailure()) return;
  auto [host, first, second] = three();
  const std::vector<Machine*> guests = {&first, &second};

  std::vector<size_t> from = outputSizes();
  raceStart = from[2];
  ASSERT_TRUE(startRaceFromLobby(host, guests)) << host.game.output();
  befallNearTheFinish({linkDrop(second, 500, milliseconds(8000))});
  befallNearTheFinish({linkDropAcrossTheFinish(second, 40, milliseconds(8000))});
  finishTheRace(host, guests, from, "drops_first_race", "Downhill=");
  if (HasFatalFailure()) return;

  from = outputSizes();
  raceStart = from[2];
  ASSERT_TRUE(startRaceFromLobby(host, guests)) << host.game.output().substr(from[0]);
  befallNearTheFinish({linkDrop(second, 500, milliseconds(12000))});
  finishTheRace(host, guests, from, "drops_second_race", "Downhill=");
  if (HasFatalFailure()) return;

  // Freestyle: everyone jumps now and then; the run ends at the finish or
  // 90 s after its start, whichever comes first, within the drop.
  chooseDiscipline(host, guests);
  if (HasFatalFailure()) return;
  from = outputSizes();
  raceStart = from[2];
  ASSERT_TRUE(startRaceFromLobby(host, guests)) << host.game.output().substr(from[0]);
  ASSERT_TRUE(waitFor(second, second.name + " was restarted.", kStepTimeout, raceStart));
  const auto runStart = Clock::now();
  jumpNowAndThen({&host, &first, &second}, seconds(40));
  Mishap drop = linkDropAcrossTheFinish(second, 40, milliseconds(8000));
  drop.latest = runStart + seconds(86);
  befallNearTheFinish({drop});
  finishTheRace(host, guests, from, "drops_freestyle", "Freestyle=");
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
