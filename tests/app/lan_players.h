#pragma once
// Players of a LAN game on one display, each at the real game on a machine of
// its own: the game's window, keys typed into it, its pixels, its console.
// The games use the fixed port 2143 on 127.0.0.1, so the players hold the
// machine-wide port lock for as long as they exist, unless they meet in
// network namespaces of the test's own.
#include "tests/support/game_port_lock.h"
#include "tests/support/temporary_home.h"
#include "tests/app/game_process.h"

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Last: Xlib's macros.
#include "tests/app/x_display.h"

namespace apptest {

using std::chrono::milliseconds;

// Where a machine stands on the network: the network namespace its game
// runs in and the host's address in its settings; empty for this process's
// network and the game's own default.
struct Seat {
  std::string networkNamespace;
  std::string hostAddress;
};

// One player's machine: its home with the player's name in the settings,
// the game process and its window.
struct Machine {
  Machine(const std::string& binary, const std::string& playerName, const std::string& runBin, const Seat& seat);

  std::string name;
  testsupport::TemporaryFolder folder;
  std::string home;
  GameProcess game;
  Window window = 0;
};

enum class Network { loopbackPort, ownNamespaces };

class LanPlayers {
 public:
  explicit LanPlayers(Network network = Network::loopbackPort);

  // Starts the game in runBin; its window is found once it has loaded.
  Machine& launch(const std::string& binary, const std::string& playerName, const std::string& runBin,
                  const Seat& seat = {});
  // Launches the game and, once it has loaded, finds its window, told apart
  // from the others' by being the one that is new. The window stays 0 when
  // the game does not load within loadTimeout or show a window soon after.
  Machine& start(const std::string& binary, const std::string& playerName, const std::string& runBin,
                 seconds loadTimeout, const Seat& seat = {});

  // Every game's output is read while waiting: a game whose terminal fills
  // up stops at its next line.
  bool waitFor(Machine& machine, const std::string& text, seconds timeout, size_t from = 0);
  void pump(milliseconds duration);
  // Keys one after the other, each held for a moment, as a player types them.
  void type(Machine& machine, std::initializer_list<unsigned long> keys, milliseconds hold = milliseconds(100));
  // The picture of a machine's window, raised above the others first.
  std::vector<uint8_t> grabRaised(Machine& machine);
  static void savePicture(const std::vector<uint8_t>& rgb, const std::string& name);

  // Held on the loopback port alone.
  std::optional<testsupport::GamePortLock> portLock;
  XConnection x;
  std::set<Window> windows;
  std::vector<std::unique_ptr<Machine>> machines;
};

}  // namespace apptest
