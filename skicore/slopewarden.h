#pragma once
#include <cstdint>

#include "skicore/gameflags.h"

class Menu;

// The one game object: the whole state of the game. The shell creates it once
// and forwards every frame, key and menu choice to it.
class SlopeWarden {
 public:
  // How saveAndQuit ends the process; null restores the plain exit. Tests
  // install one that returns.
  using ExitHook = void (*)(int exitCode);

  SlopeWarden();
  SlopeWarden(const SlopeWarden&) = delete;
  SlopeWarden& operator=(const SlopeWarden&) = delete;

  void load();
  void tick();

  void handleKey(int key, int modifiers, bool isSpecial);
  void reportLeaks();
  void printTerrainStats();

  void menuCallback(Menu* menu, unsigned index);

  // True when the file was written or nothing had changed.
  bool saveConfig();
  // Saves and ends the process with exitCode through the exit hook.
  void saveAndQuit(int exitCode);
  static void setExitHook(ExitHook hook);

  // A race is shown: countdown, racing and finish.
  bool isPlaying() const { return (flags & flagMenu) == 0; }

  uint32_t flags = 0;
};
