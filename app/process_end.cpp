#include "skicore/game/slopewarden.h"
#include "app/shell.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace shell {

void closeWindow() { gameInstance->saveAndQuit(0); }

void endProcess(int exitCode) {
  // Leaving GLUT destroys the window, and that must not save and quit again.
  if (glutGetWindow() != 0) glutCloseFunc(nullptr);
  std::cout.flush();
  std::fflush(nullptr);
#ifdef __SANITIZE_ADDRESS__
  // Check for leaks while the GL driver is still loaded: once GLUT has closed
  // the display the driver may be unloaded, and its own allocations could no
  // longer be told apart from ours. Later checks at exit are skipped.
  __lsan_do_leak_check();
#endif
  // Mesa's software renderer can crash in the static destructors at exit while
  // a context is still alive.
  glutExit();
  std::exit(exitCode);
}

}  // namespace shell
