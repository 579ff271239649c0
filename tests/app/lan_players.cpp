/*
 * Runs the game processes of a LAN test and plays them through their windows. Each machine gets a
 * settings file in its own folder before its game starts; its console output then tells when a
 * step is done, and keys and screen grabs go through its window. Waiting is done by pumping, which
 * reads the output of all machines, not just the one waited for.
 */
#include "tests/app/lan_players.h"

#include "skicore/game/windowsize.h"
#include "tests/app/lan_screens.h"
#include "tests/support/gl_window.h"

#include <fstream>
#include <iostream>

namespace apptest {

namespace {

constexpr seconds kWindowTimeout{60};

// Called while a Machine's members are initialised, so the folder must be built before home, and
// home before the game. The file is closed on return, before the game can read it.
std::string writeSettings(const testsupport::TemporaryFolder& folder, const std::string& playerName,
                          const Seat& seat) {
  std::ofstream settings(folder.file("snowvale.cfg"));
  settings << "Name=" << playerName << "\n";
  if (!seat.hostAddress.empty()) settings << "IP=" << seat.hostAddress << "\n";
  return folder.path();
}

}  // namespace

Machine::Machine(const std::string& binary, const std::string& playerName, const std::string& runBin,
                 const Seat& seat)
    : name(playerName),
      home(writeSettings(folder, playerName, seat)),
      game(binary, runBin, home, Console::terminalWithErrors, seat.networkNamespace) {}

// With any other network portLock stays empty and must not be dereferenced.
LanPlayers::LanPlayers(Network network) {
  if (network == Network::loopbackPort) portLock.emplace();
}

Machine& LanPlayers::launch(const std::string& binary, const std::string& playerName, const std::string& runBin,
                            const Seat& seat) {
  machines.push_back(std::make_unique<Machine>(binary, playerName, runBin, seat));
  return *machines.back();
}

Machine& LanPlayers::start(const std::string& binary, const std::string& playerName, const std::string& runBin,
                           seconds loadTimeout, const Seat& seat) {
  Machine& machine = launch(binary, playerName, runBin, seat);
  // On a time-out the machine comes back with no window looked up, so callers must check.
  if (!waitFor(machine, "Fertig!\n\n", loadTimeout)) return machine;
  // All games share one title; the windows found so far are passed along to tell them apart.
  machine.window = x.findWindow(windowsize::kWindowTitle, kWindowTimeout, windows);
  if (machine.window != 0) windows.insert(machine.window);
  return machine;
}

// Searches from the offset again each round, so text split across two reads is still found.
bool LanPlayers::waitFor(Machine& machine, const std::string& text, seconds timeout, size_t from) {
  const auto deadline = Clock::now() + timeout;
  while (machine.game.output().find(text, from) == std::string::npos) {
    if (Clock::now() > deadline) return false;
    pump(milliseconds(20));
  }
  return true;
}

void LanPlayers::pump(milliseconds duration) {
  const auto end = Clock::now() + duration;
  // Even a zero duration reads each machine once.
  do {
    for (auto& machine : machines) machine->game.readSome(5);
  } while (Clock::now() < end);
}

void LanPlayers::type(Machine& machine, std::initializer_list<unsigned long> keys, milliseconds hold) {
  for (unsigned long key : keys) {
    x.pressKey(machine.window, key);
    pump(hold);
    x.releaseKey(machine.window, key);
    pump(milliseconds(100));
  }
}

std::vector<uint8_t> LanPlayers::grabRaised(Machine& machine) {
  x.raise(machine.window);
  // Leaves the raised window time to be redrawn before the grab.
  pump(milliseconds(800));
  return x.grab(machine.window, lanscreens::kWidth, lanscreens::kHeight);
}

void LanPlayers::savePicture(const std::vector<uint8_t>& rgb, const std::string& name) {
  if (!rgb.empty())
    std::cout << "picture: " << testsupport::saveArtefactPng(name, lanscreens::kWidth, lanscreens::kHeight, rgb)
              << "\n";
}

}  // namespace apptest
