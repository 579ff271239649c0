// lan_soak: downhill races of a LAN game on loopback, one after the other
// for as long as asked, to catch a game that dies in one. Four real games on
// one display and a peer of this program: the host, who adds a computer
// racer; a client who leaves each race with Esc; a client lost mid-race,
// stopped so that its link stalls until the host gives up on it, or killed,
// and started afresh for the next race; an honest client who finishes and
// gives its Enter; and the limit peer (limit_peer.h). Each game runs in a run
// folder of its own, where its core stays.
//
// Prints each race played and each death: the game, how it ended and its
// stack, with its run folder and console kept under the artefacts. A step
// that does not come in time is a finding as well: it ends the games with
// SIGABRT, each leaving a core where the build lets it, and keeps a picture
// of every window and every game as for a death. Every tenth race it prints
// each game's memory. Exit status 1 after any death or stuck step, or when
// no race was played.
//
// usage: app_soak <minutes> [seed]   (make soak; see the README)
#include "skicore/game/windowsize.h"
#include "tests/app/game_death.h"
#include "tests/app/game_process.h"
#include "tests/app/lan_screens.h"
#include "tests/app/limit_peer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>
// Last: these bring Xlib's macros.
#include <X11/keysym.h>

#include "tests/app/lan_players.h"

namespace {

namespace fs = std::filesystem;
using namespace apptest;
using lanscreens::Prompt;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Generous: four games render in software on few cores, several times slower
// in the sanitizer build.
constexpr seconds kLoadTimeout{300};
constexpr seconds kStepTimeout{90};
constexpr seconds kRaceTimeout{600};
// The host gives up on a stalled link after 15 s without a keep-alive.
constexpr seconds kLostTimeout{120};
// The limit peer says it is ready up to about a minute into the race.
constexpr seconds kHostReadyTimeout{180};
// The host may take charge of a leaver as soon as it leaves; if not, the
// leaver's player chooses "Bereit" in the lobby, which tells it.
constexpr seconds kLeaverNoticeWait{5};
constexpr int kStartAttempts = 30;
constexpr milliseconds kRaceKeyHold{600};
constexpr int kTailLines = 15;
constexpr int kMemoryReportRaces = 10;
// An aborted game writes its core meanwhile.
constexpr seconds kAbortTimeout{60};

constexpr char kHost[] = "Jana";
constexpr char kLeaver[] = "Tobias";
constexpr char kFinisher[] = "Mira";
constexpr char kLost[] = "Lena";
constexpr char kPeer[] = "Grenzwert";

// A step that did not come, or a death: the games of the session end.
struct SessionEnd {
  std::string why;
};

struct Seat {
  std::string role;
  std::unique_ptr<RunDirectory> run;  // its own: a core stays in its bin/
  Machine* machine = nullptr;
  bool isEnding = false;  // ended on purpose
  size_t scanned = 0;     // of its console, for reports
};

std::string tail(const std::string& text, int lines) {
  std::size_t at = text.size();
  for (int i = 0; i <= lines && at != std::string::npos && at > 0; ++i) at = text.rfind('\n', at - 1);
  return text.substr(at == std::string::npos ? 0 : at + 1);
}

// The host's lines about what it did not take from a peer, each for a run of
// such messages.
int refusals(const std::string& console) {
  int count = 0;
  for (size_t at = console.find("refused "); at != std::string::npos; at = console.find("refused ", at + 1)) ++count;
  return count;
}

// The number the host gave the client last.
int32_t lastNumber(const std::string& console) {
  const std::string text = "Playernum from Server received: ";
  const std::size_t at = console.rfind(text);
  return at == std::string::npos ? -1 : std::atoi(console.c_str() + at + text.size());
}

// The resident memory of a running process, in MB, or a dash.
std::string residentMemory(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) != 0) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", std::atol(line.c_str() + 6) / 1024.0);
    return text;
  }
  return "-";
}

std::string elapsed(Clock::time_point since) {
  const long total = std::chrono::duration_cast<seconds>(Clock::now() - since).count();
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  return text;
}

class Soak {
 public:
  explicit Soak(uint32_t seed) : seed_(seed), random_(seed) {}

  // Sessions of races until the time is up, one race at least; a race begun
  // is played out.
  void play(Clock::time_point until) {
    do {
      try {
        openSession();
        do playRace(); while (Clock::now() < until);
      } catch (const SessionEnd& end) {
        std::cout << "soak: session ended: " << end.why << std::endl;
        ++failures_;
      }
      closeSession();
    } while (Clock::now() < until);
  }

  int races() const { return races_; }
  int deaths() const { return deaths_; }
  const std::vector<std::string>& stuckSteps() const { return stuckSteps_; }
  int failures() const { return failures_; }

 private:
  Seat& seat(const std::string& role, const std::string& player) {
    Seat& s = *seats_.emplace_back(std::make_unique<Seat>());
    s.role = role;
    s.run = std::make_unique<RunDirectory>(SNOWVALE_NAMELIST, SNOWVALE_TEXTURE_DIR);
    s.machine = &players_.launch(SNOWVALE_BINARY, player, s.run->bin());
    require(await(s, "Fertig!\n\n", kLoadTimeout), role + " loads");
    s.machine->window = players_.x.findWindow(windowsize::kWindowTitle, kStepTimeout, players_.windows);
    require(s.machine->window != 0, role + " shows its window");
    players_.windows.insert(s.machine->window);
    return s;
  }

  Seat& find(const std::string& role) {
    for (auto& s : seats_)
      if (s->role == role) return *s;
    throw SessionEnd{"no " + role};
  }

  void drop(Seat& gone) {
    gone.isEnding = true;
    gone.machine->game.kill();
    players_.windows.erase(gone.machine->window);
    auto& machines = players_.machines;
    machines.erase(std::find_if(machines.begin(), machines.end(), [&](const auto& m) { return m.get() == gone.machine; }));
    seats_.erase(std::find_if(seats_.begin(), seats_.end(), [&](const auto& s) { return s.get() == &gone; }));
  }

  void openSession() {
    Seat& host = seat("host", kHost);
    // "Netzwerkspiel", "Erstellen".
    players_.type(*host.machine, {XK_Down, XK_Return, XK_Return});
    require(await(host, "successfully started!", kStepTimeout), "the host opens its game");
    join(seat("leaver", kLeaver));
    join(seat("finisher", kFinisher));
    join(seat("lost", kLost));
    peer_ = std::make_unique<LimitPeer>(kPeer, seed_ + static_cast<uint32_t>(races_));
    require(peer_->connect(), "the limit peer connects");
    const auto deadline = Clock::now() + kStepTimeout;
    while (peer_->number() < 0 && Clock::now() < deadline) pump(milliseconds(100));
    require(peer_->number() >= 0, "the limit peer gets its number");
    // "Bot erstellen", then the discipline: downhill, and back up to the start.
    const size_t from = host.machine->game.output().size();
    players_.type(*host.machine, {XK_Down, XK_Down, XK_Return});
    require(await(host, "Neuer KI-Spieler", kStepTimeout, from), "the host adds a computer racer");
    const size_t leaverFrom = find("leaver").machine->game.output().size();
    players_.type(*host.machine, {XK_Down, XK_Return, XK_Up, XK_Up, XK_Up});
    require(await(find("leaver"), "prot: K", kStepTimeout, leaverFrom), "the clients hear of the downhill race");
  }

  void closeSession() {
    for (auto& s : seats_) s->isEnding = true;
    peer_.reset();
    players_.machines.clear();
    players_.windows.clear();
    seats_.clear();
  }

  // "Netzwerkspiel", "Teilnehmen" with 127.0.0.1, "Verbinden".
  void join(Seat& s) {
    const size_t from = s.machine->game.output().size();
    players_.type(*s.machine, {XK_Down, XK_Return, XK_Down, XK_Return, XK_Down, XK_Return});
    require(await(s, "Playernum from Server received: ", kStepTimeout, from), s.role + " joins");
  }

  void playRace() {
    const int number = races_ + 1;
    const auto begun = Clock::now();
    Seat& host = find("host");
    Seat& leaver = find("leaver");
    Seat& finisher = find("finisher");
    Seat& lost = find("lost");
    const size_t hostFrom = host.machine->game.output().size();
    const size_t finisherFrom = finisher.machine->game.output().size();
    startRace(host, {&leaver, &finisher, &lost});
    require(await(host, std::string(kHost) + " was restarted.", kStepTimeout, hostFrom), "the host's racer starts");

    // The leaver leaves and the lost client goes, in either order, seconds in.
    const bool isStalled = number % 2 == 1;
    const int leaveAfterMs = 3000 + static_cast<int>(random_() % 6000);
    const int loseAfterMs = 3000 + static_cast<int>(random_() % 12000);
    const auto raceStart = Clock::now();
    bool hasLeft = false;
    bool isGone = false;
    while (!hasLeft || !isGone) {
      const auto sinceStart = std::chrono::duration_cast<milliseconds>(Clock::now() - raceStart).count();
      if (!hasLeft && sinceStart >= leaveAfterMs) {
        hasLeft = true;
        leave(host, leaver);
      } else if (!isGone && sinceStart >= loseAfterMs) {
        isGone = true;
        checkDeaths();
        lost.isEnding = true;
        if (isStalled) lost.machine->game.pause(); else lost.machine->game.kill();
      } else {
        pump(milliseconds(100));
      }
    }
    require(await(host, "Loesche Spieler \"" + std::string(kLost) + "\"", kLostTimeout, hostFrom),
            "the host gives up on the lost client");
    lost.machine->game.kill();

    require(await(host, std::string(kHost) + " has stopped.", kRaceTimeout, hostFrom), "the host's racer finishes");
    require(await(finisher, std::string(kFinisher) + " has stopped.", kRaceTimeout, finisherFrom),
            "the finisher's racer finishes");
    require(showsPrompt(finisher, Prompt::pressEnter, kStepTimeout), "the finisher is asked for its Enter");
    players_.type(*finisher.machine, {XK_Return}, kRaceKeyHold);
    require(showsPrompt(host, Prompt::pressEnter, kHostReadyTimeout), "the host is asked for its Enter");
    const size_t leaverBack = leaver.machine->game.output().size();
    const size_t finisherBack = finisher.machine->game.output().size();
    players_.type(*host.machine, {XK_Return}, kRaceKeyHold);
    require(await(leaver, "prot: T", kStepTimeout, leaverBack), "the leaver hears of the way back to the lobby");
    require(await(finisher, "prot: T", kStepTimeout, finisherBack), "the finisher goes back to the lobby");
    require(peer_->isConnected(), "the limit peer keeps its connection");
    checkDeaths();
    ++races_;
    std::cout << "soak: race " << number << " played in " << elapsed(begun) << ": " << kLeaver << " left with Esc at "
              << leaveAfterMs / 1000.0 << " s, " << kLost << (isStalled ? " stalled (SIGSTOP)" : " killed")
              << " at " << loseAfterMs / 1000.0 << " s, " << kFinisher << " finished, the limit peer has sent "
              << peer_->messagesSent() << " messages in " << peer_->racesStarted() << " races, the host refused "
              << refusals(host.machine->game.output().substr(hostFrom)) << " in lines of its own" << std::endl;
    if (number == 1 || number % kMemoryReportRaces == 0) reportMemory(number);

    drop(lost);
    join(seat("lost", kLost));
  }

  // The host presses start until the race begins; each client whose lobby
  // asks it to get ready clears the request and chooses "Bereit", once.
  void startRace(Seat& host, const std::vector<Seat*>& guests) {
    const size_t from = host.machine->game.output().size();
    std::vector<bool> hasAnswered(guests.size(), false);
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
      players_.type(*host.machine, {XK_Return});
      if (await(host, "Hindernisse erstellt", seconds(3), from)) return;
      for (size_t i = 0; i < guests.size(); ++i) {
        if (hasAnswered[i] || !lanscreens::showsLobbyStatusLine(players_.grabRaised(*guests[i]->machine))) continue;
        players_.type(*guests[i]->machine, {XK_Return, XK_Return});
        hasAnswered[i] = true;
      }
    }
    require(false, "the race starts");
  }

  void leave(Seat& host, Seat& leaver) {
    const size_t from = leaver.machine->game.output().size();
    const size_t hostFrom = host.machine->game.output().size();
    players_.type(*leaver.machine, {XK_Escape}, kRaceKeyHold);
    require(await(leaver, std::string(kLeaver) + " has stopped.", kStepTimeout, from), "the leaver is in its lobby");
    const std::string charge = "took charge of player " + std::to_string(lastNumber(leaver.machine->game.output()));
    if (await(host, charge, kLeaverNoticeWait, hostFrom)) return;
    players_.type(*leaver.machine, {XK_Return});
    require(await(host, charge, kStepTimeout, hostFrom), "the host takes charge of the leaver's racer");
  }

  // Reads every console meanwhile; stops early when a game has died.
  bool await(Seat& s, const std::string& text, seconds timeout, size_t from = 0) {
    const auto deadline = Clock::now() + timeout;
    auto nextCheck = Clock::now();
    while (s.machine->game.output().find(text, from) == std::string::npos) {
      if (Clock::now() > deadline) return false;
      players_.pump(milliseconds(20));
      if (Clock::now() >= nextCheck) {
        checkDeaths();
        nextCheck = Clock::now() + seconds(1);
      }
    }
    return true;
  }

  void pump(milliseconds duration) {
    players_.pump(duration);
    checkDeaths();
  }

  bool showsPrompt(Seat& s, Prompt prompt, seconds timeout) {
    const auto deadline = Clock::now() + timeout;
    do {
      if (lanscreens::resultPrompt(players_.grabRaised(*s.machine)) == prompt) return true;
      checkDeaths();
    } while (Clock::now() < deadline);
    return false;
  }

  // The lost client of this race is gone by now, or stopped.
  void reportMemory(int race) {
    std::cout << "soak: memory after race " << race << ":";
    for (auto& s : seats_) {
      if (s->role == "lost") continue;
      std::cout << " " << s->role << " " << residentMemory(s->machine->game.pid());
    }
    std::cout << std::endl;
  }

  void require(bool isDone, const std::string& step) {
    if (isDone) return;
    checkDeaths();
    stuckSteps_.push_back(step);
    std::cout << "soak: STUCK: " << step << " did not happen in time" << std::endl;
    for (auto& s : seats_) {
      const std::string name = "stuck-" + std::to_string(stuckSteps_.size()) + "-" + s->role;
      if (s->machine->game.exitStatusIfEnded() == -1)
        LanPlayers::savePicture(players_.grabRaised(*s->machine), "soak/" + name);
      std::cout << "--- " << s->role << " (" << s->machine->name << "), last lines:\n"
                << tail(s->machine->game.output(), kTailLines) << std::endl;
      s->isEnding = true;
      s->machine->game.abort(kAbortTimeout);
      const fs::path kept = fs::path(SNOWVALE_ARTEFACT_DIR) / "soak" / name;
      std::ofstream(kept / "stack.log") << keep(*s, kept);
      std::cout << "soak: kept in " << kept.string() << std::endl;
    }
    throw SessionEnd{step};
  }

  void checkDeaths() {
    for (auto& s : seats_) {
      const int status = s->machine->game.exitStatusIfEnded();
      // A report's first mark may have come in two pieces.
      const std::string& console = s->machine->game.output();
      const size_t from = s->scanned > 256 ? s->scanned - 256 : 0;
      s->scanned = console.size();
      const std::string how = deathOf(s->isEnding ? -1 : status, console.substr(from));
      if (!how.empty()) reportDeath(*s, how);
      if (status != -1 && !s->isEnding) reportDeath(*s, "ended by itself, status " + std::to_string(status));
    }
  }

  void reportDeath(Seat& s, const std::string& how) {
    ++deaths_;
    // A sanitizer reports before the process is gone, and its core is written.
    s.machine->game.waitForExit(seconds(60));
    s.machine->game.kill();
    s.isEnding = true;
    const fs::path kept = fs::path(SNOWVALE_ARTEFACT_DIR) / "soak" / ("death-" + std::to_string(deaths_) + "-" + s.role);
    const std::string stack = keep(s, kept);
    std::cout << "soak: DEATH of the " << s.role << " (" << s.machine->name << ") in race " << races_ + 1 << ": " << how
              << "\n" << stack << "soak: kept in " << kept.string() << std::endl;
    throw SessionEnd{"the " + s.role + " died"};
  }

  // The game's run folder (with its core), home and console, in kept; its
  // stack from the console or the core.
  static std::string keep(Seat& s, const fs::path& kept) {
    std::error_code error;
    fs::remove_all(kept, error);
    fs::create_directories(kept);
    fs::rename(fs::path(s.run->bin()).parent_path(), kept / "run", error);
    fs::rename(s.machine->folder.path(), kept / "home", error);
    std::ofstream(kept / "console.log") << s.machine->game.output();
    return stackOf(s.machine->game.output(), SNOWVALE_BINARY, (kept / "run" / "bin").string(),
                   (kept / "gdb.log").string());
  }

  uint32_t seed_;
  std::mt19937 random_;
  LanPlayers players_;
  std::vector<std::unique_ptr<Seat>> seats_;
  std::unique_ptr<LimitPeer> peer_;
  int races_ = 0;
  int deaths_ = 0;
  std::vector<std::string> stuckSteps_;
  int failures_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;
  const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10))
                                 : static_cast<uint32_t>(std::random_device()());
  std::cout << "soak: " << minutes << " min of races, seed " << seed << ", " << SNOWVALE_SOAK_BUILD
            << " build; waiting for the port lock" << std::endl;
  Soak soak(seed);
  std::cout << "soak: port lock held" << std::endl;
  const auto begun = Clock::now();
  soak.play(Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(minutes * 60)));
  std::ifstream loadFile("/proc/loadavg");
  std::string load;
  std::getline(loadFile, load);
  std::cout << "soak: " << soak.races() << " races played in " << elapsed(begun) << ", " << soak.deaths()
            << " deaths, " << soak.stuckSteps().size() << " stuck steps, " << soak.failures()
            << " sessions ended early (" << SNOWVALE_SOAK_BUILD << " build, load " << load << ")" << std::endl;
  for (const std::string& step : soak.stuckSteps()) std::cout << "soak: stuck: " << step << std::endl;
  return soak.deaths() == 0 && soak.failures() == 0 && soak.races() > 0 ? 0 : 1;
}
