// A LAN game of real processes: the game binary three times on one display,
// a host and two clients, each with a home of its own, played from the menus
// by keys typed into their windows, each player pressing only what their
// screen asks. The host adds a computer racer and starts a downhill race
// once its start has asked the clients to get ready and they have; every
// machine builds the same obstacles, reaches the finish, lists the same
// players and times and saves the same downhill record, though one client's
// machine hangs for six seconds of that race. After the race each
// client is asked for its Enter and the host waits for all of them before it
// goes back to the lobby. In a second race a client leaves with Esc for its
// lobby and never chooses "Bereit"; its racer slides on, and the others list
// the same time for it. The host's Enter waits only for the client still in
// the race; the host leaves its result screen with Esc instead, which takes
// everyone back to the lobby, and all three save the same record. A
// freestyle round follows, whose clients press Enter as soon as their runs
// are over, the second just after a jump: neither has left, and all three
// list the same scores and save the same record. No machine refuses anything
// of these honest races. In a third race a client's machine freezes for
// good, its connection open, while the other client goes on talking: the
// host gives it up within its time-out and its computer racer "(name)" races
// on in its place to the finish; the host and the other client list the
// same results and go back to the lobby. Then the host is killed and the
// remaining client is back in its menu with "Verbindung verloren!".
//
// The games use the fixed port 2143 on 127.0.0.1, so the test holds the
// machine-wide port lock; CTest's time-out bounds the wait for it.
#include "tests/app/lan_race.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace apptest;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
// A freestyle run lasts 90 s on each machine's clock.
constexpr seconds kFreestyleJumpsFor{80};

// "Verbindung verloren!" lights some 1500 pixels, nothing else there any.
constexpr int kStatusLinePixels = 100;

// The status line of a menu of three entries stands where a fourth would,
// indented and half a line lower; it is drawn in the title's colour, whatever
// the lighting makes of it. In window pixels: the title's band, then the
// line below three entries.
int statusLinePixelsInTitleColour(const std::vector<uint8_t>& rgb) {
  if (rgb.empty()) return 0;
  auto at = [&](int column, int row) { return &rgb[(static_cast<size_t>(row) * kWindowWidth + column) * 3]; };
  std::map<std::vector<uint8_t>, int> titleColours;
  for (int row = 55; row < 92; ++row)
    for (int column = 330; column < 550; ++column) ++titleColours[{at(column, row), at(column, row) + 3}];
  // The sky is the most common colour of the title band, the title's the next.
  std::vector<std::pair<int, std::vector<uint8_t>>> byCount;
  for (const auto& [colour, count] : titleColours) byCount.push_back({count, colour});
  std::sort(byCount.rbegin(), byCount.rend());
  if (byCount.size() < 2) return 0;
  const std::vector<uint8_t>& title = byCount[1].second;
  int matching = 0;
  for (int row = 278; row < 318; ++row)
    for (int column = 100; column < 560; ++column)
      if (std::equal(title.begin(), title.end(), at(column, row))) ++matching;
  return matching;
}

class LanGame : public apptest::LanRace {
 protected:
  // The three obstacle lines of the race started after from: how many, how
  // many trees, how many rocks.
  static std::string obstacleCount(const Machine& machine, size_t from) {
    const std::string& output = machine.game.output();
    const size_t found = output.find("Hindernisse erstellt", from);
    const size_t rocks = output.find("davon Felsen", found);
    if (found == std::string::npos || rocks == std::string::npos) return "";
    const size_t begin = output.rfind('\n', found) + 1;
    return output.substr(begin, output.find('\n', rocks) - begin);
  }

  // The machine's menu shows a status line. Its window goes to the corner of
  // the screen that the GL tests' windows, at the top left, do not reach, and
  // is grabbed until the line shows: a window mapped meanwhile may still
  // cover part of it for a moment.
  bool showsStatusLine(Machine& machine, const std::string& name) {
    x.move(machine.window, x.screenWidth() - kWindowWidth, x.screenHeight() - kWindowHeight);
    const auto deadline = Clock::now() + kStepTimeout;
    std::vector<uint8_t> rgb;
    bool isShown = false;
    while (!isShown && Clock::now() < deadline) {
      rgb = grabRaised(machine);
      isShown = statusLinePixelsInTitleColour(rgb) > kStatusLinePixels;
    }
    savePicture(rgb, name);
    return isShown;
  }

};

TEST_F(LanGame, PlayersHostJoinRaceAndLeaveFromTheMenus) {
  ASSERT_TRUE(portLock->isHeld());
  openDownhillLobbyOfThree();
  if (HasFatalFailure()) return;
  auto [host, first, second] = three();
  const std::vector<Machine*> guests = {&first, &second};

  std::vector<size_t> raceStart = outputSizes();
  ASSERT_TRUE(startRaceFromLobby(host, guests)) << host.game.output();
  for (size_t i = 0; i < machines.size(); ++i) {
    Machine& machine = *machines[i];
    ASSERT_TRUE(waitFor(machine, "Hindernisse erstellt", kStepTimeout, raceStart[i])) << machine.name;
    EXPECT_NE(obstacleCount(machine, raceStart[i]), "");
    EXPECT_EQ(obstacleCount(machine, raceStart[i]), obstacleCount(host, raceStart[0])) << machine.name;
  }
  // On the start circle that the host's start angle gives, in every list,
  // asked during the countdown while everyone stands.
  const std::vector<std::vector<std::string>> startReports = playerReports({&host, &first, &second});
  std::map<std::string, std::string> hostPlaces;
  for (const std::string& line : startReports[0]) hostPlaces[nameOf(line)] = line;
  EXPECT_EQ(hostPlaces.size(), 4u);
  for (size_t i = 1; i < startReports.size(); ++i) {
    EXPECT_EQ(startReports[i].size(), hostPlaces.size());
    for (const std::string& line : startReports[i]) EXPECT_EQ(line, hostPlaces[nameOf(line)]) << guests[i - 1]->name;
  }

  // The first client's machine hangs for six seconds of the race, as a
  // stalled link does, and comes back well within the host's time-out: its
  // racer's time is still its own.
  ASSERT_TRUE(waitFor(first, first.name + " was restarted.", kStepTimeout, raceStart[1]));
  pump(milliseconds(5000));
  first.game.pause();
  pump(milliseconds(6000));
  first.game.resume();

  // Each machine's own racer crosses the finish; the result lists name the
  // same four with the same times.
  waitForEveryOwnFinish(raceStart);
  if (HasFatalFailure()) return;
  const std::vector<std::vector<std::string>> finalReports = playerReports({&host, &first, &second});
  for (size_t i = 1; i < finalReports.size(); ++i) EXPECT_EQ(namesIn(finalReports[i]), namesIn(finalReports[0]));
  EXPECT_EQ(namesIn(finalReports[0]).size(), 4u);
  expectNothingRefused(raceStart);
  expectTheHostsResults(host, guests, "first_race");
  if (HasFatalFailure()) return;
  backToLobbyAfterEveryEnter(host, guests, guests, "first_race");
  // Every finish time reached every machine before the way back to the lobby,
  // and each took the time of the machine in charge of the racer: all saved
  // the same record.
  const std::string record = downhillRecordLine(host);
  EXPECT_NE(record, "");
  for (Machine* guest : guests) EXPECT_EQ(downhillRecordLine(*guest), record) << guest->name;

  // A second race, which the second client leaves with Esc for its lobby and
  // stays there without "Bereit". The host takes charge of its racer at once:
  // the racer slides on, and the host times it for everyone, the leaver too.
  // The host's Enter waits for the first client alone; the host leaves with
  // Esc instead, and everyone is back in the lobby.
  raceStart = outputSizes();
  ASSERT_TRUE(startRaceFromLobby(host, guests)) << host.game.output().substr(raceStart[0]);
  ASSERT_TRUE(waitFor(second, second.name + " was restarted.", kStepTimeout, raceStart[2]));
  pump(milliseconds(3000));
  const size_t left = second.game.output().size();
  type(second, {XK_Escape}, kRaceKeyHold);
  ASSERT_TRUE(waitFor(second, second.name + " has stopped.", kStepTimeout, left));
  // The second client joined second, before the computer racer: number 2.
  ASSERT_TRUE(waitFor(host, "took charge of player 2", kStepTimeout, raceStart[0])) << host.game.output();
  waitForOwnFinish(host, raceStart[0]);
  waitForOwnFinish(first, raceStart[1]);
  if (HasFatalFailure()) return;
  expectTheHostsResults(host, {&first}, "second_race");
  if (HasFatalFailure()) return;
  backToLobbyAfterEveryEnter(host, {&first}, guests, "second_race", XK_Escape);
  EXPECT_EQ(downhillRecordLine(first), downhillRecordLine(host));
  EXPECT_EQ(downhillRecordLine(second), downhillRecordLine(host));

  // A freestyle round: each player jumps now and then, the second client
  // once more as its run ends, and both clients press Enter as soon as their
  // result screens ask. Neither has left the race, and every machine lists
  // the same scores and saves the same record.
  chooseDiscipline(host, guests);
  if (HasFatalFailure()) return;
  raceStart = outputSizes();
  ASSERT_TRUE(startRaceFromLobby(host, guests)) << host.game.output().substr(raceStart[0]);
  for (size_t i = 0; i < machines.size(); ++i)
    ASSERT_TRUE(waitFor(*machines[i], machines[i]->name + " was restarted.", kStepTimeout, raceStart[i]));
  const auto runStart = Clock::now();
  jumpNowAndThen({&host, &first, &second}, kFreestyleJumpsFor);
  while (second.game.output().find(second.name + " has stopped.", raceStart[2]) == std::string::npos &&
         Clock::now() - runStart < kRaceTimeout)
    type(second, {XK_Up}, kRaceKeyHold);
  type(second, {XK_Return});
  waitForEveryOwnFinish(raceStart);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(showsPrompt(second, Prompt::waitForOthers, "freestyle_ready_" + second.name));
  expectTheHostsResults(host, guests, "freestyle");
  if (HasFatalFailure()) return;
  backToLobbyAfterEveryEnter(host, {&first}, guests, "freestyle");
  EXPECT_EQ(host.game.output().find("took charge", raceStart[0]), std::string::npos)
      << host.game.output().substr(raceStart[0]);
  expectNothingRefused(raceStart);
  for (Machine* guest : guests)
    EXPECT_EQ(recordLine(*guest, "Freestyle="), recordLine(host, "Freestyle=")) << guest->name;
  chooseDiscipline(host, guests);
  if (HasFatalFailure()) return;

  // A third race, in which a client's machine freezes and never comes back,
  // while the other's messages are relayed to it: a computer racer takes its
  // place, and the host and the other client race on to their result
  // screens, which list the same, and back to the lobby.
  raceStart = outputSizes();
  ASSERT_TRUE(startRaceFromLobby(host, guests));
  ASSERT_TRUE(waitFor(host, std::string(kHostName) + " was restarted.", kStepTimeout, raceStart[0]));
  pump(milliseconds(3000));
  first.game.pause();
  const std::string standIn = "(" + std::string(kFirstGuestName) + ")";
  ASSERT_TRUE(waitFor(host, "Loesche Spieler \"" + std::string(kFirstGuestName) + "\"", kStepTimeout, raceStart[0]));
  auto standInLine = [this, &standIn, hostMachine = &host] {
    const std::vector<std::string> report = playerReports({hostMachine})[0];
    for (const std::string& line : report)
      if (line.rfind(standIn, 0) == 0) return line;
    return std::string();
  };
  const std::string earlier = standInLine();
  pump(milliseconds(3000));
  const std::string later = standInLine();
  ASSERT_NE(earlier, "") << host.game.output().substr(raceStart[0]);
  EXPECT_NE(later, earlier) << "the stand-in moves on";
  waitForOwnFinish(host, raceStart[0]);
  waitForOwnFinish(second, raceStart[2]);
  if (HasFatalFailure()) return;
  expectTheHostsResults(host, {&second}, "third_race");
  if (HasFatalFailure()) return;
  backToLobbyAfterEveryEnter(host, {&second}, {&second}, "third_race");
  EXPECT_EQ(downhillRecordLine(second), downhillRecordLine(host));

  // The host gone: the remaining client is back in "Teilnehmen" with the news.
  const size_t lost = second.game.output().size();
  host.game.kill();
  ASSERT_TRUE(waitFor(second, "Loesche Spieler \"" + std::string(kHostName) + "\"", kStepTimeout, lost));
  EXPECT_TRUE(showsStatusLine(second, "lan_connection_lost")) << "no \"Verbindung verloren!\" under the entries";
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
