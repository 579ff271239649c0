#pragma once
// Races of a LAN game of real processes, played from the menus as players
// would: a host and its clients start a race from the lobby, race, read
// their result screens and go back to the lobby, each pressing only what
// its screen asks. What each machine lists, saves and prints is read off
// its window, its settings file and its console.
#include "tests/app/game_process.h"
#include "tests/app/lan_screens.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

// Last: these bring Xlib's macros.
#include <X11/keysym.h>

#include "tests/app/lan_players.h"

namespace apptest {

using lanscreens::Prompt;
using std::chrono::milliseconds;

// Generous: three games render in software at once, several times slower
// in the sanitizer build. A downhill race takes one to two minutes.
constexpr seconds kLoadTimeout{180};
constexpr seconds kStepTimeout{60};
constexpr seconds kRaceTimeout{420};
// Long enough for a frame of each game: in a race keys count only while held.
constexpr milliseconds kRaceKeyHold{600};

constexpr char kHostName[] = "Jana";
constexpr char kFirstGuestName[] = "Tobias";
constexpr char kSecondGuestName[] = "Lena";

class LanRace : public ::testing::Test, protected LanPlayers {
 protected:
  explicit LanRace(Network network = Network::loopbackPort);
  // The games end before their run directory goes.
  void TearDown() override { machines.clear(); }

  Machine& start(const std::string& playerName, const Seat& seat = {});
  // The host opens a game, the guests join it in their order, and the host
  // adds a computer racer; everyone ends in the lobby on "Start".
  void openLobby(Machine& host, const std::vector<Machine*>& guests);

  // Each machine's player report, asked of all at once: one line per player,
  // "name:\tPos(x/y/z) Speed(v) Falling(v) ".
  std::vector<std::vector<std::string>> playerReports(const std::vector<Machine*>& asked);
  // The height of each machine's own racer, from its report, asked of all at once.
  std::vector<float> ownHeights(const std::vector<Machine*>& asked);
  // What befalls a racing machine for a while once its racer has come this
  // far above the finish, as its own report gives its height, or at the
  // latest then: a hang, a link that drops its packets.
  struct Mishap {
    Machine* machine;
    float metresAboveFinish;
    milliseconds length;
    std::function<void()> begin;
    std::function<void()> end;
    Clock::time_point latest = Clock::time_point::max();
  };
  // Asks the machines that wait for their mishap for their heights, all at
  // once, until each has passed its mark and its mishap is over.
  void befallNearTheFinish(const std::vector<Mishap>& mishaps);
  // In a freestyle run, every few seconds each jumper jumps, for so long.
  void jumpNowAndThen(const std::vector<Machine*>& jumpers, Clock::duration length);
  static std::string nameOf(const std::string& reportLine);
  static std::set<std::string> namesIn(const std::vector<std::string>& report);

  // The host and its two guests start, at their seats, and meet in the lobby
  // with a computer racer, on downhill; they are machines 0, 1 and 2.
  void openDownhillLobbyOfThree(const std::vector<Seat>& seats = {{}, {}, {}});
  struct Three {
    Machine& host;
    Machine& first;
    Machine& second;
  };
  Three three() { return {*machines[0], *machines[1], *machines[2]}; }

  // In the lobby: the host's start asks every client that is not ready to
  // get ready; each clears the request and chooses "Bereit", and the host
  // presses start again until the race begins, as a player would once the
  // spheres turned.
  bool startRaceFromLobby(Machine& host, const std::vector<Machine*>& guests);
  // After the finish: every client that raced is asked for its Enter and not
  // ready until it gives it, and the host waits until the last of them has;
  // then the host goes back to the lobby with everyone, by its key.
  void backToLobbyAfterEveryEnter(Machine& host, const std::vector<Machine*>& racing,
                                  const std::vector<Machine*>& everyone, const std::string& race,
                                  unsigned long hostKey = XK_Return);
  // Grabs the window until its result screen shows that prompt.
  bool showsPrompt(Machine& machine, Prompt prompt, const std::string& picture);
  bool showsLobbyRequest(Machine& machine);
  // Once the host has seen every racer finish: the other machines' result
  // lists, text and record line, come to read as the host's.
  void expectTheHostsResults(Machine& host, const std::vector<Machine*>& others, const std::string& race);
  // No machine printed a "refused" line since its output's size in from:
  // honest play gives no peer a reason to.
  void expectNothingRefused(const std::vector<size_t>& from);

  std::vector<size_t> outputSizes() const;
  // The machine's own racer starts the race that began after from and crosses
  // the finish.
  void waitForOwnFinish(Machine& machine, size_t from);
  // Every machine's, from its output's size in raceStart.
  void waitForEveryOwnFinish(const std::vector<size_t>& raceStart);
  // A record as the machine saved it, its line of snowvale.cfg that starts so.
  static std::string recordLine(const Machine& machine, const std::string& start);
  static std::string downhillRecordLine(const Machine& machine) { return recordLine(machine, "Downhill="); }
  // In the lobby, the selection on "Start": the host switches the discipline
  // ("Spieltyp") and goes back up to "Start"; the clients hear of it.
  void chooseDiscipline(Machine& host, const std::vector<Machine*>& guests);

  RunDirectory run;
};

}  // namespace apptest
