/*
 * Runs the start-up and the frame, and holds the pointers the GLUT callbacks work through. init
 * creates the game, settles the window size, sets the GL state and only then loads, so it has to
 * run before a callback uses gameInstance. Each frame clears the buffers, loads the camera's view
 * and lets the game tick under it; the overlay comes last, on top of what the tick drew.
 */
#include "app/shell.h"

#include "skicore/game/slopewarden.h"
#include "skicore/game/windowsize.h"
#include "skicore/world/bitmaptext.h"
#include "app/debug_camera.h"
#include "app/fps_counter.h"
#include "app/gl_state.h"

#include <GL/freeglut.h>

#include <iostream>
#include <string>

namespace shell {
namespace {

constexpr int kAxisLength = 20;

FpsCounter fpsCounter;

void drawFpsText() {
  const std::string fpsText = "FPS: " + std::to_string(fpsCounter.fps());
  glColor3f(0.0f, 0.0f, 0.0f);
  // In eye space, where the free camera does not move it.
  glPushMatrix();
  glLoadIdentity();
  glRasterPos3f(1.0f, 1.0f, -3.0f);
  // glRasterPos has already turned the position into window coordinates, so restoring the matrix
  // here does not move the text.
  glPopMatrix();
  // Remembered so that a state the game's frame left off is not switched on here.
  const bool wasTextured = glIsEnabled(GL_TEXTURE_2D);
  const bool wasLit = glIsEnabled(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  drawBitmapText(fpsText);
  if (wasTextured) glEnable(GL_TEXTURE_2D);
  if (wasLit) glEnable(GL_LIGHTING);
}

void drawAxisLines() {
  glBegin(GL_LINES);
  glColor3f(0.0f, 0.0f, 1.0f);
  glVertex3i(-kAxisLength, 0, 0);
  glVertex3i(kAxisLength, 0, 0);
  glColor3f(0.0f, 1.0f, 0.0f);
  glVertex3i(0, -kAxisLength, 0);
  glVertex3i(0, kAxisLength, 0);
  glColor3f(1.0f, 0.0f, 0.0f);
  glVertex3i(0, 0, -kAxisLength);
  glVertex3i(0, 0, kAxisLength);
  glEnd();
}

}  // namespace

SlopeWarden* gameInstance = nullptr;
NetworkManager* networkInstance = nullptr;
bool showFps = false;

void init() {
  std::cout << "Lade...\n";
  std::cout << "\tObjekte...\n";
  gameInstance = new SlopeWarden;
  int width = 0;
  int height = 0;
  windowsize::getWindowSize(width, height);
  const windowsize::WindowSize size = windowsize::acceptedWindowSize(width, height);
  windowsize::setWindowSize(size.width, size.height);
  glutReshapeWindow(size.width, size.height);
  initGlState();
  captureBitmapFont();
  gameInstance->load();
  std::cout << "Fertig!\n\n";
  showFps = true;
}

void display() {
  fpsCounter.countFrame();
  drawFrame();
  glutSwapBuffers();
}

void drawFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  loadFrameView(gameInstance->isPlaying());
  gameInstance->tick();
  drawDebugOverlay();
}

void drawDebugOverlay() {
  if (showFps) drawFpsText();
  drawAxisLines();
}

void reshape(int width, int height) {
  // Stored first, because updateProjection takes its aspect ratio from the window size.
  windowsize::setWindowSize(width, height);
  glViewport(0, 0, width, height);
  updateProjection();
}

void forwardMenuCallback(Menu* menu, unsigned index) { gameInstance->menuCallback(menu, index); }

}  // namespace shell
