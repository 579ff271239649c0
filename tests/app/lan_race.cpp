/*
 * Drives several real games through whole LAN races, with typed keys as input and console text,
 * window pixels and settings files as evidence. A test opens the lobby, starts the race, waits for
 * the finishes, compares the results and returns to the lobby, each step relying on the menu
 * selection the one before left behind. The machines share one list whose order also indexes the
 * vectors of output sizes. Such a size is taken before an action and the search for its answer
 * starts there, so that the same text from an earlier race does not count.
 */
#include "tests/app/lan_race.h"

#include "skicore/game/racerules.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace apptest {

namespace {

// Each attempt waits up to 2 s for the race, so 40 of them allow about 80 s besides the typing.
constexpr int kStartAttempts = 40;
// A list of four rows lights some thousands of pixels; one character apart
// differs in some tens, the spinning scene behind in a few at most.
constexpr int kListPixels = 500;
constexpr int kSameListPixels = 12;

}  // namespace

LanRace::LanRace(Network network) : LanPlayers(network), run(SNOWVALE_NAMELIST, SNOWVALE_TEXTURE_DIR) {}

// A missing window is only a non-fatal failure here, because a method that returns a reference
// cannot use ASSERT. Callers that need the window have to check it themselves.
Machine& LanRace::start(const std::string& playerName, const Seat& seat) {
  Machine& machine = LanPlayers::start(SNOWVALE_BINARY, playerName, run.bin(), kLoadTimeout, seat);
  EXPECT_NE(machine.window, 0u) << machine.game.output();
  return machine;
}

void LanRace::openLobby(Machine& host, const std::vector<Machine*>& guests) {
  // "Netzwerkspiel", "Erstellen".
  type(host, {XK_Down, XK_Return, XK_Return});
  ASSERT_TRUE(waitFor(host, "successfully started!", kStepTimeout)) << host.game.output();
  // "Netzwerkspiel", "Teilnehmen" with 127.0.0.1, "Verbinden"; each gets its number.
  int number = 1;
  // A guest's number is awaited before the next guest types, so the order of the list fixes the
  // numbers: the first guest must receive 1, the second 2.
  for (Machine* guest : guests) {
    type(*guest, {XK_Down, XK_Return, XK_Down, XK_Return, XK_Down, XK_Return});
    ASSERT_TRUE(waitFor(*guest, "Playernum from Server received: " + std::to_string(number++), kStepTimeout))
        << guest->game.output();
  }
  // "Bot erstellen", back up to "Start".
  type(host, {XK_Down, XK_Down, XK_Return, XK_Up, XK_Up});
  ASSERT_TRUE(waitFor(host, "Neuer KI-Spieler", kStepTimeout));
}

void LanRace::openDownhillLobbyOfThree(const std::vector<Seat>& seats) {
  ASSERT_TRUE(x.isOpen()) << "no X display";
  ASSERT_EQ(seats.size(), 3u);
  const char* names[] = {kHostName, kFirstGuestName, kSecondGuestName};
  for (size_t i = 0; i < seats.size(); ++i) ASSERT_NE(start(names[i], seats[i]).window, 0u) << names[i];
  const std::vector<Machine*> guests = {machines[1].get(), machines[2].get()};
  openLobby(*machines[0], guests);
  // A failed ASSERT in openLobby returns from openLobby alone; without this check the keys for the
  // discipline would go to a menu in an unknown state.
  if (HasFatalFailure()) return;
  // The discipline: downhill.
  chooseDiscipline(*machines[0], guests);
}

// Held over a few frames the key prints a report in each; the first counts.
std::vector<std::vector<std::string>> LanRace::playerReports(const std::vector<Machine*>& asked) {
  // The output sizes are noted before the key goes down, so a report printed for an earlier
  // request is not taken for the new one.
  std::vector<size_t> from;
  for (Machine* machine : asked) {
    from.push_back(machine->game.output().size());
    x.pressKey(machine->window, XK_r);
  }
  pump(kRaceKeyHold);
  for (Machine* machine : asked) x.releaseKey(machine->window, XK_r);
  std::vector<std::vector<std::string>> reports;
  for (size_t i = 0; i < asked.size(); ++i) {
    // The entry is added before the wait, so a machine that prints no complete report leaves an
    // empty list and the later ones keep the index they have in asked.
    std::vector<std::string>& lines = reports.emplace_back();
    if (!waitFor(*asked[i], " *** END ***", kStepTimeout, from[i])) continue;
    const std::string& output = asked[i]->game.output();
    std::istringstream report(output.substr(output.find("FULL PLAYER REPORT", from[i])));
    std::string line;
    // Drops the rest of the heading line; the player lines follow it, up to the "Total Number"
    // line.
    std::getline(report, line);
    while (std::getline(report, line) && line.rfind("Total Number", 0) != 0) lines.push_back(line);
  }
  return reports;
}

std::vector<float> LanRace::ownHeights(const std::vector<Machine*>& asked) {
  const std::vector<std::vector<std::string>> reports = playerReports(asked);
  std::vector<float> heights;
  for (size_t i = 0; i < asked.size(); ++i) {
    float height = 0;
    bool isFound = false;
    for (const std::string& line : reports[i]) {
      const size_t at = line.find("Pos(");
      float x = 0;
      // The second number is the height: "Jana:\tPos(1.5/-20/300)" gives -20. Both numbers must
      // parse for the position to count as found.
      if (nameOf(line) == asked[i]->name && at != std::string::npos)
        isFound = std::sscanf(line.c_str() + at, "Pos(%f/%f", &x, &height) == 2;
    }
    EXPECT_TRUE(isFound) << asked[i]->name << " reports no position of its own";
    // Pushed even when nothing was found, as 0, to keep the heights in step with asked.
    heights.push_back(height);
  }
  return heights;
}

void LanRace::befallNearTheFinish(const std::vector<Mishap>& mishaps) {
  // Each entry is also its mishap's state: the default time point means not begun,
  // time_point::max() means over, and anything between is the moment a running mishap ends.
  std::vector<Clock::time_point> endAt(mishaps.size());
  size_t done = 0;
  const auto deadline = Clock::now() + kRaceTimeout;
  while (done < mishaps.size() && Clock::now() < deadline) {
    // Maps a place in asked back to its mishap. With mishap 0 running and 1 and 2 still to come,
    // waiting is {1, 2} and heights[0] belongs to mishap 1. A machine is not asked for the sake of
    // a mishap already running, since a hung game could not answer and would hold up the loop.
    std::vector<size_t> waiting;
    std::vector<Machine*> asked;
    for (size_t i = 0; i < mishaps.size(); ++i) {
      if (endAt[i] == Clock::time_point()) {
        waiting.push_back(i);
        asked.push_back(mishaps[i].machine);
      } else if (Clock::now() >= endAt[i] && endAt[i] != Clock::time_point::max()) {
        mishaps[i].end();
        endAt[i] = Clock::time_point::max();
        ++done;
      }
    }
    const std::vector<float> heights = asked.empty() ? std::vector<float>() : ownHeights(asked);
    for (size_t k = 0; k < waiting.size(); ++k) {
      const Mishap& mishap = mishaps[waiting[k]];
      // Begins at the first report below the mark, or once latest has passed whatever the height.
      // Ends are checked once per pass, and a pass includes the reports, so a mishap can outlast
      // its length but not fall short of it.
      if (heights[k] >= kFinishDepth + mishap.metresAboveFinish && Clock::now() < mishap.latest) continue;
      mishap.begin();
      endAt[waiting[k]] = Clock::now() + mishap.length;
      std::cout << mishap.machine->name << ": " << mishap.length.count() << " ms from "
                << heights[k] - kFinishDepth << " m above the finish\n";
    }
    pump(milliseconds(50));
  }
  EXPECT_EQ(done, mishaps.size()) << "a racer never came near the finish";
}

// The time is checked between rounds only, so the last round may run past length. Jumpers take
// turns: with two of them a round is two holds of 600 ms and then the 3 s pause.
void LanRace::jumpNowAndThen(const std::vector<Machine*>& jumpers, Clock::duration length) {
  const auto end = Clock::now() + length;
  while (Clock::now() < end) {
    for (Machine* machine : jumpers) type(*machine, {XK_Up}, kRaceKeyHold);
    pump(milliseconds(3000));
  }
}

// "Tobias (stopped):\tPos(..." and "Tobias:\tPos(..." both give "Tobias", so a racer keeps its
// name after the finish. A line without ":\t" is taken whole.
std::string LanRace::nameOf(const std::string& reportLine) {
  std::string name = reportLine.substr(0, reportLine.find(":\t"));
  const std::string stopped = " (stopped)";
  if (name.size() > stopped.size() && name.compare(name.size() - stopped.size(), stopped.size(), stopped) == 0)
    name.resize(name.size() - stopped.size());
  return name;
}

std::set<std::string> LanRace::namesIn(const std::vector<std::string>& report) {
  std::set<std::string> names;
  for (const std::string& line : report) names.insert(nameOf(line));
  return names;
}

bool LanRace::startRaceFromLobby(Machine& host, const std::vector<Machine*>& guests) {
  const size_t from = host.game.output().size();
  type(host, {XK_Return});
  for (Machine* guest : guests) {
    if (!showsLobbyRequest(*guest)) {
      ADD_FAILURE() << guest->name << " shows no \"Bitte auf Bereit wechseln!\"";
      return false;
    }
    // The first Enter clears the request, the second chooses "Bereit".
    type(*guest, {XK_Return, XK_Return});
  }
  // The search keeps its first offset, so a race that begins just after one attempt's wait ran out
  // is found by the next.
  for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
    if (waitFor(host, "Hindernisse erstellt", seconds(2), from)) return true;
    type(host, {XK_Return});
  }
  return false;
}

void LanRace::backToLobbyAfterEveryEnter(Machine& host, const std::vector<Machine*>& racing,
                                         const std::vector<Machine*>& everyone, const std::string& race,
                                         unsigned long hostKey) {
  EXPECT_TRUE(showsPrompt(host, Prompt::waitForOthers, race + "_host_waits"));
  for (size_t i = 0; i < racing.size(); ++i) {
    Machine& guest = *racing[i];
    EXPECT_TRUE(showsPrompt(guest, Prompt::pressEnter, race + "_asked_" + guest.name));
    type(guest, {XK_Return}, kRaceKeyHold);
    EXPECT_TRUE(showsPrompt(guest, Prompt::waitForOthers, race + "_ready_" + guest.name));
    // After the last guest's Enter the host is no longer waiting, so this check is left out for
    // that guest.
    if (i + 1 < racing.size()) {
      EXPECT_TRUE(showsPrompt(host, Prompt::waitForOthers, race + "_host_still_waits"));
    }
  }
  EXPECT_TRUE(showsPrompt(host, Prompt::pressEnter, race + "_host_asked"));
  // Noted before the host's key, because the clients may print their line while the key is still
  // held.
  std::vector<size_t> from;
  for (Machine* guest : everyone) from.push_back(guest->game.output().size());
  type(host, {hostKey}, kRaceKeyHold);
  for (size_t i = 0; i < everyone.size(); ++i)
    EXPECT_TRUE(waitFor(*everyone[i], "prot: T", kStepTimeout, from[i])) << everyone[i]->name;
}

bool LanRace::showsPrompt(Machine& machine, Prompt prompt, const std::string& picture) {
  const auto deadline = Clock::now() + kStepTimeout;
  std::vector<uint8_t> rgb;
  // Grabs at least once, and keeps the last picture to show what was there instead.
  do {
    rgb = grabRaised(machine);
    if (lanscreens::resultPrompt(rgb) == prompt) return true;
  } while (Clock::now() < deadline);
  savePicture(rgb, "lan_" + picture);
  return false;
}

bool LanRace::showsLobbyRequest(Machine& machine) {
  const auto deadline = Clock::now() + kStepTimeout;
  std::vector<uint8_t> rgb;
  do {
    rgb = grabRaised(machine);
    if (lanscreens::showsLobbyStatusLine(rgb)) return true;
  } while (Clock::now() < deadline);
  savePicture(rgb, "lan_no_request_" + machine.name);
  return false;
}

void LanRace::expectTheHostsResults(Machine& host, const std::vector<Machine*>& others, const std::string& race) {
  const auto deadline = Clock::now() + kRaceTimeout;
  bool isEveryoneThrough = false;
  while (!isEveryoneThrough && Clock::now() < deadline) {
    const std::vector<std::string> report = playerReports({&host})[0];
    // all_of is true for an empty list, so a report that did not come has to be ruled out first.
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
    // Both windows are grabbed anew each time, as either list may still be changing. A grab of the
    // wrong size counts as 480000 differing pixels and so cannot pass as equal.
    do {
      hostPicture = grabRaised(host);
      otherPicture = grabRaised(*other);
      differing = lanscreens::differingPixels(lanscreens::resultListText(hostPicture),
                                              lanscreens::resultListText(otherPicture));
    } while (differing > kSameListPixels && Clock::now() < until);
    // Two blank lists would agree perfectly; this makes sure there was a list to compare.
    EXPECT_GT(lanscreens::textPixels(lanscreens::resultListText(hostPicture)), kListPixels);
    EXPECT_LE(differing, kSameListPixels) << other->name;
    savePicture(hostPicture, "lan_" + race + "_results_" + host.name);
    savePicture(otherPicture, "lan_" + race + "_results_" + other->name);
  }
}

void LanRace::expectNothingRefused(const std::vector<size_t>& from) {
  for (size_t i = 0; i < machines.size() && i < from.size(); ++i) {
    const std::string& output = machines[i]->game.output();
    const size_t refused = output.find("refused", from[i]);
    if (refused == std::string::npos) continue;
    // On the first line of the output rfind finds no newline, and npos + 1 wraps round to 0, the
    // start of the text.
    const size_t line = output.rfind('\n', refused) + 1;
    ADD_FAILURE() << machines[i]->name << ": " << output.substr(line, output.find('\n', refused) - line);
  }
}

// One size per machine, in the order of machines; expectNothingRefused and waitForEveryOwnFinish
// match them by index, so the list must not be reordered in between.
std::vector<size_t> LanRace::outputSizes() const {
  std::vector<size_t> sizes;
  for (const auto& machine : machines) sizes.push_back(machine->game.output().size());
  return sizes;
}

void LanRace::waitForOwnFinish(Machine& machine, size_t from) {
  ASSERT_TRUE(waitFor(machine, machine.name + " was restarted.", kStepTimeout, from)) << machine.name;
  // waitFor tells only that the text came. Its position is needed so that a "has stopped." printed
  // before this start is not taken for the finish.
  const size_t started = machine.game.output().find(machine.name + " was restarted.", from);
  ASSERT_TRUE(waitFor(machine, machine.name + " has stopped.", kRaceTimeout, started))
      << machine.game.output().substr(from);
}

// The waits run one after the other, yet a machine that finishes during another's wait is not
// missed, since its search starts at its own earlier offset. raceStart needs an entry for every
// machine.
void LanRace::waitForEveryOwnFinish(const std::vector<size_t>& raceStart) {
  for (size_t i = 0; i < machines.size(); ++i) waitForOwnFinish(*machines[i], raceStart[i]);
}

// Reads the file afresh at each call and returns the first matching line whole, or an empty string
// when the file or the line is not there.
std::string LanRace::recordLine(const Machine& machine, const std::string& start) {
  std::ifstream file(machine.folder.file("snowvale.cfg"));
  std::string line;
  while (std::getline(file, line))
    if (line.rfind(start, 0) == 0) return line;
  return "";
}

void LanRace::chooseDiscipline(Machine& host, const std::vector<Machine*>& guests) {
  std::vector<size_t> before;
  for (Machine* guest : guests) before.push_back(guest->game.output().size());
  // Three steps down and three back up leave the selection on "Start", where startRaceFromLobby
  // presses its first Enter.
  type(host, {XK_Down, XK_Down, XK_Down, XK_Return, XK_Up, XK_Up, XK_Up});
  for (size_t i = 0; i < guests.size(); ++i)
    ASSERT_TRUE(waitFor(*guests[i], "prot: K", kStepTimeout, before[i])) << guests[i]->name;
}

}  // namespace apptest
