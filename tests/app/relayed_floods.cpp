// A slow client among floods that its host relays, as a player would meet
// them: the real host and one real client on loopback, with five more
// clients that the test plays through sockets of its own. The real client's
// machine runs a fifth of the time, stopped and continued in turn, so that
// it draws a few frames a second. In a downhill race two of the others send
// 128 speed messages every 20 ms for half a minute; all five report their
// racers straight down to the finish, claim their times and then repeat
// them a thousand times a second, as finished machines do every frame. The
// slow client stays connected through both: it races to its own finish, its
// host keeps it as itself, not as a stand-in, and its result screen still
// asks for its Enter well after it has finished.
//
// The games use the fixed port 2143 on 127.0.0.1, so the test holds the
// machine-wide port lock; CTest's time-out bounds the wait for it.
#include "tests/app/finished_peer.h"
#include "tests/app/lan_race.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace apptest;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kPeers = 5;
constexpr int kFlooders = 2;
// The slow machine's duty cycle.
constexpr milliseconds kRunFor{40};
constexpr milliseconds kStopFor{160};
// Longer than the relayed repeats took to cut such a client off.
constexpr seconds kOnResultScreen{45};
// What the peers sent at the least, well below what they send when they
// run as planned: the floods really came.
constexpr long kFewestSpeeds = 50000;
constexpr long kFewestTimes = 5000;

class RelayedFloods : public LanRace {
 protected:
  // Runs the machine in its duty cycle, the consoles read meanwhile, until
  // isDone or the time is up; it is left running.
  bool slowly(Machine& machine, const std::function<bool()>& isDone, seconds timeout) {
    const auto deadline = Clock::now() + timeout;
    bool done = isDone();
    while (!done && Clock::now() < deadline) {
      machine.game.resume();
      pump(kRunFor);
      machine.game.pause();
      pump(kStopFor);
      done = isDone();
    }
    machine.game.resume();
    return done;
  }

  bool joinPeers() {
    for (int i = 0; i < kPeers; ++i) {
      peers.push_back(std::make_unique<FinishedPeer>("Flut" + std::to_string(i), i < kFlooders));
      if (!peers.back()->connect()) return false;
      const auto deadline = Clock::now() + kStepTimeout;
      while (peers.back()->number() < 0 && Clock::now() < deadline) pump(milliseconds(20));
      if (peers.back()->number() < 0) return false;
    }
    return true;
  }

  // The peers end before the games.
  void TearDown() override {
    peers.clear();
    LanRace::TearDown();
  }

  std::vector<std::unique_ptr<FinishedPeer>> peers;
};

TEST_F(RelayedFloods, ASlowClientStaysConnectedThroughFloodedRelaysInItsRaceAndOnItsResultScreen) {
  ASSERT_TRUE(portLock->isHeld());
  ASSERT_TRUE(x.isOpen()) << "no X display";
  Machine& host = start(kHostName);
  Machine& guest = start(kFirstGuestName);
  ASSERT_NE(host.window, 0u);
  ASSERT_NE(guest.window, 0u);

  // "Netzwerkspiel", "Erstellen"; the guest joins; the discipline: downhill.
  type(host, {XK_Down, XK_Return, XK_Return});
  ASSERT_TRUE(waitFor(host, "successfully started!", kStepTimeout)) << host.game.output();
  type(guest, {XK_Down, XK_Return, XK_Down, XK_Return, XK_Down, XK_Return});
  ASSERT_TRUE(waitFor(guest, "Playernum from Server received: 1", kStepTimeout)) << guest.game.output();
  chooseDiscipline(host, {&guest});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(joinPeers()) << host.game.output();

  const std::vector<size_t> raceStart = outputSizes();
  ASSERT_TRUE(startRaceFromLobby(host, {&guest})) << host.game.output().substr(raceStart[0]);
  ASSERT_TRUE(waitFor(guest, guest.name + " was restarted.", kStepTimeout, raceStart[1]));
  const std::string& console = guest.game.output();
  const std::string finished = guest.name + " has stopped.";
  const bool hasFinished =
      slowly(guest, [&] { return console.find(finished, raceStart[1]) != std::string::npos; }, kRaceTimeout);
  const size_t finishedAt = console.find(finished, raceStart[1]);
  const auto leaveAt = Clock::now() + kOnResultScreen;
  slowly(guest, [&] { return Clock::now() >= leaveAt; }, kOnResultScreen);

  long speeds = 0;
  long times = 0;
  for (const auto& peer : peers) {
    speeds += peer->speedsSent();
    times += peer->timesSent();
    EXPECT_TRUE(peer->hasClaimedTime()) << "peer " << peer->number();
  }
  std::cout << "the peers sent " << speeds << " speed messages and repeated their times " << times << " times\n";
  EXPECT_GT(speeds, kFewestSpeeds);
  EXPECT_GT(times, kFewestTimes);

  const std::string sinceStart = console.substr(raceStart[1]);
  EXPECT_TRUE(hasFinished) << sinceStart;
  EXPECT_EQ(sinceStart.find("Receive queue full"), std::string::npos) << sinceStart;
  EXPECT_EQ(sinceStart.find("Closing socket"), std::string::npos) << sinceStart;
  // The finished peers' times reached it on its result screen.
  EXPECT_NE(console.find("prot: M", finishedAt == std::string::npos ? console.size() : finishedAt), std::string::npos);
  EXPECT_EQ(guest.game.exitStatusIfEnded(), -1);
  EXPECT_TRUE(showsPrompt(guest, Prompt::pressEnter, "relayed_floods_result_screen"));

  // Its host still races it as itself, on the time its machine gave.
  const std::set<std::string> hostsRacers = namesIn(playerReports({&host})[0]);
  EXPECT_EQ(hostsRacers.count(guest.name), 1u) << host.game.output().substr(raceStart[0]);
  EXPECT_EQ(hostsRacers.count("(" + guest.name + ")"), 0u);
  EXPECT_EQ(host.game.output().find("refused M for player 1", raceStart[0]), std::string::npos);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
