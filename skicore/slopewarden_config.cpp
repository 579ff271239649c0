#include <cstdlib>
#include <iostream>

#include "skicore/slopewarden.h"

namespace {

void exitProcess(int exitCode) { std::exit(exitCode); }

SlopeWarden::ExitHook exitHook = exitProcess;

}  // namespace

void SlopeWarden::setExitHook(ExitHook hook) { exitHook = hook ? hook : exitProcess; }

// No setting can change yet, so there is never anything to write.
bool SlopeWarden::saveConfig() { return true; }

void SlopeWarden::saveAndQuit(int exitCode) {
  std::cout << "\n\nSpeichere Einstellungen und beende...\n";
  saveConfig();
  std::cout << "Fertig! Ciao!\n";
  exitHook(exitCode);
}
