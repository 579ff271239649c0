// The configuration file with the records, and the way out of the game.
#include <cstdlib>
#include <iostream>

#include "skicore/slopewarden.h"

namespace {

void exitProcess(int exitCode) { std::exit(exitCode); }

SlopeWarden::ExitHook exitHook = exitProcess;

}  // namespace

void SlopeWarden::setExitHook(ExitHook hook) { exitHook = hook ? hook : exitProcess; }

// The file is read and written once its format arrives; until then the
// defaults stand and nothing is written.
void SlopeWarden::loadConfig() {}

bool SlopeWarden::saveConfig() { return true; }

void SlopeWarden::saveAndQuit(int exitCode) {
  std::cout << "\n\nSpeichere Einstellungen und beende...\n";
  saveConfig();
  std::cout << "Fertig! Ciao!\n";
  exitHook(exitCode);
}
