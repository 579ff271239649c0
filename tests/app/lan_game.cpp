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
// list the same scores and save the same record. In a
// third race a client's machine freezes for good, its connection open, while
// the other client goes on talking: the host gives it up within its time-out
// and its computer racer "(name)" races on in its place; then the host is
// killed and the remaining client is back in its menu with "Verbindung
// verloren!".
//
// The games use the fixed port 2143 on 127.0.0.1, so the test holds the
// machine-wide port lock; CTest's time-out bounds the wait for it.
#include "tests/app/game_process.h"
#include "tests/app/lan_screens.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
// Last: these bring Xlib's macros.
#include <X11/keysym.h>

#include "tests/app/lan_players.h"

namespace {

using apptest::Clock;
using apptest::Machine;
using apptest::RunDirectory;
using lanscreens::Prompt;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
// Generous: three games render in software at once, several times slower
// in the sanitizer build. A downhill race takes one to two minutes.
constexpr seconds kLoadTimeout{180};
constexpr seconds kStepTimeout{60};
constexpr seconds kRaceTimeout{420};
constexpr int kStartAttempts = 40;
// A freestyle run lasts 90 s on each machine's clock.
constexpr seconds kFreestyleJumpsFor{80};
// Long enough for a frame of each game: in a race keys count only while held.
constexpr milliseconds kRaceKeyHold{600};

// "Verbindung verloren!" lights some 1500 pixels, nothing else there any.
constexpr int kStatusLinePixels = 100;
// A list of four rows lights some thousands of pixels; one character apart
// differs in some tens, the spinning scene behind in a few at most.
constexpr int kListPixels = 500;
constexpr int kSameListPixels = 12;

constexpr char kHostName[] = "Jana";
constexpr char kFirstGuestName[] = "Tobias";
constexpr char kSecondGuestName[] = "Lena";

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

class LanGame : public ::testing::Test, protected apptest::LanPlayers {
 protected:
  // The games end before their run directory goes.
  void TearDown() override { machines.clear(); }

  Machine& start(const std::string& playerName) {
    Machine& machine = LanPlayers::start(SNOWVALE_BINARY, playerName, run.bin(), kLoadTimeout);
    EXPECT_NE(machine.window, 0u) << machine.game.output();
    return machine;
  }

  // Each machine's player report, asked of all at once: one line per player,
  // "name:\tPos(x/y/z) Speed(v) Falling(v) ". Held over a few frames the key
  // prints a report in each; the first counts.
  std::vector<std::vector<std::string>> playerReports(const std::vector<Machine*>& asked) {
    std::vector<size_t> from;
    for (Machine* machine : asked) {
      from.push_back(machine->game.output().size());
      x.pressKey(machine->window, XK_r);
    }
    pump(kRaceKeyHold);
    for (Machine* machine : asked) x.releaseKey(machine->window, XK_r);
    std::vector<std::vector<std::string>> reports;
    for (size_t i = 0; i < asked.size(); ++i) {
      std::vector<std::string>& lines = reports.emplace_back();
      if (!waitFor(*asked[i], " *** END ***", kStepTimeout, from[i])) continue;
      const std::string& output = asked[i]->game.output();
      std::istringstream report(output.substr(output.find("FULL PLAYER REPORT", from[i])));
      std::string line;
      std::getline(report, line);
      while (std::getline(report, line) && line.rfind("Total Number", 0) != 0) lines.push_back(line);
    }
    return reports;
  }

  static std::string nameOf(const std::string& reportLine) {
    std::string name = reportLine.substr(0, reportLine.find(":\t"));
    const std::string stopped = " (stopped)";
    if (name.size() > stopped.size() && name.compare(name.size() - stopped.size(), stopped.size(), stopped) == 0)
      name.resize(name.size() - stopped.size());
    return name;
  }

  static std::set<std::string> namesIn(const std::vector<std::string>& report) {
    std::set<std::string> names;
    for (const std::string& line : report) names.insert(nameOf(line));
    return names;
  }

  // In the lobby: the host's start asks every client that is not ready to
  // get ready; each clears the request and chooses "Bereit" (two Enters),
  // and the host presses start again until the race begins, as a player
  // would once the spheres turned.
  bool startRaceFromLobby(Machine& host, const std::vector<Machine*>& guests) {
    const size_t from = host.game.output().size();
    type(host, {XK_Return});
    for (Machine* guest : guests) {
      if (!showsLobbyRequest(*guest)) {
        ADD_FAILURE() << guest->name << " shows no \"Bitte auf Bereit wechseln!\"";
        return false;
      }
      type(*guest, {XK_Return, XK_Return});
    }
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
      if (waitFor(host, "Hindernisse erstellt", seconds(2), from)) return true;
      type(host, {XK_Return});
    }
    return false;
  }

  // After the finish: every client that raced is asked for its Enter and not
  // ready until it gives it, and the host waits until the last of them has;
  // then the host goes back to the lobby with everyone, by its key.
  void backToLobbyAfterEveryEnter(Machine& host, const std::vector<Machine*>& racing,
                                  const std::vector<Machine*>& everyone, const std::string& race,
                                  unsigned long hostKey = XK_Return) {
    EXPECT_TRUE(showsPrompt(host, Prompt::waitForOthers, race + "_host_waits"));
    for (size_t i = 0; i < racing.size(); ++i) {
      Machine& guest = *racing[i];
      EXPECT_TRUE(showsPrompt(guest, Prompt::pressEnter, race + "_asked_" + guest.name));
      type(guest, {XK_Return}, kRaceKeyHold);
      EXPECT_TRUE(showsPrompt(guest, Prompt::waitForOthers, race + "_ready_" + guest.name));
      if (i + 1 < racing.size()) {
        EXPECT_TRUE(showsPrompt(host, Prompt::waitForOthers, race + "_host_still_waits"));
      }
    }
    EXPECT_TRUE(showsPrompt(host, Prompt::pressEnter, race + "_host_asked"));
    std::vector<size_t> from;
    for (Machine* guest : everyone) from.push_back(guest->game.output().size());
    type(host, {hostKey}, kRaceKeyHold);
    for (size_t i = 0; i < everyone.size(); ++i)
      EXPECT_TRUE(waitFor(*everyone[i], "prot: T", kStepTimeout, from[i])) << everyone[i]->name;
  }

  // Grabs the window until its result screen shows that prompt.
  bool showsPrompt(Machine& machine, Prompt prompt, const std::string& picture) {
    const auto deadline = Clock::now() + kStepTimeout;
    std::vector<uint8_t> rgb;
    do {
      rgb = grabRaised(machine);
      if (lanscreens::resultPrompt(rgb) == prompt) return true;
    } while (Clock::now() < deadline);
    savePicture(rgb, "lan_" + picture);
    return false;
  }

  bool showsLobbyRequest(Machine& machine) {
    const auto deadline = Clock::now() + kStepTimeout;
    std::vector<uint8_t> rgb;
    do {
      rgb = grabRaised(machine);
      if (lanscreens::showsLobbyStatusLine(rgb)) return true;
    } while (Clock::now() < deadline);
    savePicture(rgb, "lan_no_request_" + machine.name);
    return false;
  }

  // Once the host has seen every racer finish: the other machines' result
  // lists, text and record line, come to read as the host's.
  void expectTheHostsResults(Machine& host, const std::vector<Machine*>& others, const std::string& race) {
    const auto deadline = Clock::now() + kRaceTimeout;
    bool isEveryoneThrough = false;
    while (!isEveryoneThrough && Clock::now() < deadline) {
      const std::vector<std::string> report = playerReports({&host})[0];
      isEveryoneThrough = !report.empty() && std::all_of(report.begin(), report.end(), [](const std::string& line) {
        return line.find(" (stopped):") != std::string::npos;
      });
      if (!isEveryoneThrough) pump(milliseconds(2000));
    }
    ASSERT_TRUE(isEveryoneThrough) << host.game.output();
    for (Machine* other : others) {
      std::vector<uint8_t> hostPicture;
      std::vector<uint8_t> otherPicture;
      int differing = 0;
      const auto until = Clock::now() + kStepTimeout;
      do {
        hostPicture = grabRaised(host);
        otherPicture = grabRaised(*other);
        differing = lanscreens::differingPixels(lanscreens::resultListText(hostPicture),
                                                lanscreens::resultListText(otherPicture));
      } while (differing > kSameListPixels && Clock::now() < until);
      EXPECT_GT(lanscreens::textPixels(lanscreens::resultListText(hostPicture)), kListPixels);
      EXPECT_LE(differing, kSameListPixels) << other->name;
      savePicture(hostPicture, "lan_" + race + "_results_" + host.name);
      savePicture(otherPicture, "lan_" + race + "_results_" + other->name);
    }
  }

  std::vector<size_t> outputSizes() const {
    std::vector<size_t> sizes;
    for (const auto& machine : machines) sizes.push_back(machine->game.output().size());
    return sizes;
  }

  // The machine's own racer starts the race that began after from and crosses
  // the finish.
  void waitForOwnFinish(Machine& machine, size_t from) {
    ASSERT_TRUE(waitFor(machine, machine.name + " was restarted.", kStepTimeout, from)) << machine.name;
    const size_t started = machine.game.output().find(machine.name + " was restarted.", from);
    ASSERT_TRUE(waitFor(machine, machine.name + " has stopped.", kRaceTimeout, started))
        << machine.game.output().substr(from);
  }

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

  // A record as the machine saved it, its line of snowvale.cfg that starts so.
  static std::string recordLine(const Machine& machine, const std::string& start) {
    std::ifstream file(machine.folder.file("snowvale.cfg"));
    std::string line;
    while (std::getline(file, line))
      if (line.rfind(start, 0) == 0) return line;
    return "";
  }
  static std::string downhillRecordLine(const Machine& machine) { return recordLine(machine, "Downhill="); }

  // In the lobby, the selection on "Start": the host switches the discipline
  // ("Spieltyp") and goes back up to "Start"; the clients hear of it.
  void chooseDiscipline(Machine& host, const std::vector<Machine*>& guests) {
    std::vector<size_t> before;
    for (Machine* guest : guests) before.push_back(guest->game.output().size());
    type(host, {XK_Down, XK_Down, XK_Down, XK_Return, XK_Up, XK_Up, XK_Up});
    for (size_t i = 0; i < guests.size(); ++i)
      ASSERT_TRUE(waitFor(*guests[i], "prot: K", kStepTimeout, before[i])) << guests[i]->name;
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

  RunDirectory run{SNOWVALE_NAMELIST, SNOWVALE_TEXTURE_DIR};
};

TEST_F(LanGame, PlayersHostJoinRaceAndLeaveFromTheMenus) {
  ASSERT_TRUE(portLock.isHeld());
  ASSERT_TRUE(x.isOpen()) << "no X display";
  Machine& host = start(kHostName);
  Machine& first = start(kFirstGuestName);
  Machine& second = start(kSecondGuestName);
  for (Machine* machine : {&host, &first, &second}) ASSERT_NE(machine->window, 0u) << machine->name;
  const std::vector<Machine*> guests = {&first, &second};

  // "Netzwerkspiel", "Erstellen".
  type(host, {XK_Down, XK_Return, XK_Return});
  ASSERT_TRUE(waitFor(host, "successfully started!", kStepTimeout)) << host.game.output();
  // "Netzwerkspiel", "Teilnehmen" with 127.0.0.1, "Verbinden"; each gets its number.
  int number = 1;
  for (Machine* guest : guests) {
    type(*guest, {XK_Down, XK_Return, XK_Down, XK_Return, XK_Down, XK_Return});
    ASSERT_TRUE(waitFor(*guest, "Playernum from Server received: " + std::to_string(number++), kStepTimeout))
        << guest->game.output();
  }
  // "Bot erstellen", then the discipline: downhill. The clients hear of both.
  type(host, {XK_Down, XK_Down, XK_Return, XK_Up, XK_Up});
  ASSERT_TRUE(waitFor(host, "Neuer KI-Spieler", kStepTimeout));
  chooseDiscipline(host, guests);
  if (HasFatalFailure()) return;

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
  for (size_t i = 0; i < machines.size(); ++i) waitForOwnFinish(*machines[i], raceStart[i]);
  if (HasFatalFailure()) return;
  const std::vector<std::vector<std::string>> finalReports = playerReports({&host, &first, &second});
  for (size_t i = 1; i < finalReports.size(); ++i) EXPECT_EQ(namesIn(finalReports[i]), namesIn(finalReports[0]));
  EXPECT_EQ(namesIn(finalReports[0]).size(), 4u);
  EXPECT_EQ(host.game.output().find("refused M", raceStart[0]), std::string::npos) << host.game.output();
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
  while (Clock::now() - runStart < kFreestyleJumpsFor) {
    for (Machine* machine : {&host, &first, &second}) type(*machine, {XK_Up}, kRaceKeyHold);
    pump(milliseconds(3000));
  }
  while (second.game.output().find(second.name + " has stopped.", raceStart[2]) == std::string::npos &&
         Clock::now() - runStart < kRaceTimeout)
    type(second, {XK_Up}, kRaceKeyHold);
  type(second, {XK_Return});
  for (size_t i = 0; i < machines.size(); ++i) waitForOwnFinish(*machines[i], raceStart[i]);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(showsPrompt(second, Prompt::waitForOthers, "freestyle_ready_" + second.name));
  expectTheHostsResults(host, guests, "freestyle");
  if (HasFatalFailure()) return;
  backToLobbyAfterEveryEnter(host, {&first}, guests, "freestyle");
  EXPECT_EQ(host.game.output().find("took charge", raceStart[0]), std::string::npos)
      << host.game.output().substr(raceStart[0]);
  for (Machine* guest : guests)
    EXPECT_EQ(recordLine(*guest, "Freestyle="), recordLine(host, "Freestyle=")) << guest->name;
  chooseDiscipline(host, guests);
  if (HasFatalFailure()) return;

  // A third race.
  const size_t thirdRace = host.game.output().size();
  ASSERT_TRUE(startRaceFromLobby(host, guests));
  ASSERT_TRUE(waitFor(host, std::string(kHostName) + " was restarted.", kStepTimeout, thirdRace));

  // A client whose machine freezes mid-race and never comes back, while the
  // other's messages are relayed to it: a computer racer takes its place.
  pump(milliseconds(3000));
  first.game.pause();
  const std::string standIn = "(" + std::string(kFirstGuestName) + ")";
  ASSERT_TRUE(waitFor(host, "Loesche Spieler \"" + std::string(kFirstGuestName) + "\"", kStepTimeout, thirdRace));
  auto standInLine = [&] {
    const std::vector<std::string> report = playerReports({&host})[0];
    for (const std::string& line : report)
      if (line.rfind(standIn, 0) == 0) return line;
    return std::string();
  };
  const std::string earlier = standInLine();
  pump(milliseconds(3000));
  const std::string later = standInLine();
  ASSERT_NE(earlier, "") << host.game.output().substr(thirdRace);
  EXPECT_NE(later, earlier) << "the stand-in moves on";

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
