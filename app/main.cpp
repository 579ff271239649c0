#include "platform/sanitizer_defaults.h"
#include "net/networkmanager.h"
#include "skicore/game/slopewarden.h"
#include "skicore/game/windowsize.h"
#include "app/shell.h"

#include <GL/freeglut.h>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
  // Standard output shares the console with the unbuffered log and error
  // streams: flushed after every write it keeps the order the game writes in,
  // and a pipe or a file gets each line as it is written, not at the exit.
  std::cout << std::unitbuf;
  // Mesa's software renderer (llvmpipe, 22.3) frees the fence of a finished
  // part of a frame after a check made without its lock, while the renderer
  // thread that signalled it may still be letting go of it: on a loaded
  // machine that write into freed memory broke the heap of LAN games. Without
  // renderer threads nobody races; the frame is kept cheap for the one
  // thread. A player's own setting stays, and with it the fault.
  setenv("LP_NUM_THREADS", "0", 0);
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowPosition(350, 50);
  glutInitWindowSize(windowsize::kDefaultWindowSize.width, windowsize::kDefaultWindowSize.height);
  glutCreateWindow(windowsize::kWindowTitle);
  // The program ends only through SlopeWarden::saveAndQuit, also when the
  // window manager closes the window: GLUT must not exit on its own.
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
  SlopeWarden::setExitHook(shell::endProcess);
  SlopeWarden::setMenuForwarder(shell::forwardMenuCallback);

  shell::init();

  glutReshapeFunc(shell::reshape);
  glutDisplayFunc(shell::display);
  glutKeyboardFunc(shell::keyboard);
  glutKeyboardUpFunc(shell::keyboardUp);
  glutSpecialFunc(shell::special);
  glutSpecialUpFunc(shell::specialUp);
  glutMouseFunc(shell::mouse);
  glutMotionFunc(shell::motion);
  glutIdleFunc(shell::idle);
  glutCloseFunc(shell::closeWindow);

  shell::networkInstance = new NetworkManager(shell::gameInstance);
  glutMainLoop();
  return 0;
}
