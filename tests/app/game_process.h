#pragma once
// The real game binary run the way a player does: in a run directory with
// bin/namelist.txt and textures/, with a home of its own, on the display the
// tests run under, its standard output read as it is written.
#include "tests/support/temporary_home.h"

#include <sys/types.h>

#include <chrono>
#include <string>

namespace apptest {

using Clock = std::chrono::steady_clock;
using std::chrono::seconds;

// bin/ holds the names of the computer racers, textures/ whatever the build
// has made of them; the game finds both relative to bin/.
class RunDirectory {
 public:
  RunDirectory(const std::string& nameList, const std::string& textureDirectory);
  std::string bin() const { return folder_.file("bin"); }

 private:
  testsupport::TemporaryFolder folder_;
};

// Where the game's console goes: standard output alone, or with the error
// stream, on a pseudo-terminal as on a console; or both streams into one pipe,
// as "snowvale | tee log" gives them.
enum class Console { terminal, terminalWithErrors, pipe };

// The game with its console read as it is written. An empty home keeps the
// test's own; a network namespace's name (of /run/netns) runs it there, on
// a network of its own, rather than on this process's.
class GameProcess {
 public:
  GameProcess(const std::string& binary, const std::string& workingDirectory, const std::string& home = "",
              Console console = Console::terminal, const std::string& networkNamespace = "");
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool isStarted() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }

  // Reads standard output until it contains text at or after position from,
  // the output ends or the time is up.
  bool waitForOutput(const std::string& text, seconds timeout, size_t from = 0);
  // Reads what has arrived so far, waiting at most timeoutMs for something.
  void readSome(int timeoutMs);
  // The exit status once the process has ended and its output is read, or -1.
  int waitForExit(seconds timeout);
  // The exit status if the process has ended by now, or -1; never waits.
  int exitStatusIfEnded();
  // Ends the process at once, as a crash or a pulled plug would.
  void kill();
  // Ends the process with SIGABRT, stopped or not, so that it leaves a core
  // where the system writes one; killed if it has not ended within timeout.
  void abort(seconds timeout);
  // Stops and resumes the process, as a machine that hangs does: its
  // connections stay open but nothing more comes over them.
  void pause();
  void resume();

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool hasExited_ = false;
  int exitStatus_ = -1;
  bool isOutputClosed_ = false;
  std::string output_;
};

}  // namespace apptest
