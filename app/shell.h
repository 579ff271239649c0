#pragma once

class Menu;
class NetworkManager;
class SlopeWarden;

// The program's link to GLUT: start-up, the nine callbacks and the helpers
// the game calls back into. Everything runs on the one GLUT thread.
namespace shell {

// Created at start-up and never deleted.
extern SlopeWarden* gameInstance;
extern NetworkManager* networkInstance;

extern bool showFps;

// Creates the game object, sets the GL state and loads the game. The window
// must already exist: the game builds display lists while it loads.
void init();

// Counts the frame for the FPS figure, draws it and swaps the buffers.
void display();
// One frame without the count and the swap: clear, the free camera's view,
// the game's tick, then the debug overlay.
void drawFrame();
void reshape(int width, int height);
void keyboard(unsigned char key, int x, int y);
void keyboardUp(unsigned char key, int x, int y);
void special(int key, int x, int y);
void specialUp(int key, int x, int y);
void mouse(int button, int state, int x, int y);
void motion(int x, int y);
void idle();

// What display draws after the game's frame: the FPS text when shown, then
// the three axis lines, which the free camera looks at like the world.
void drawDebugOverlay();

// The callback every menu gets; passes the choice on to the game.
void forwardMenuCallback(Menu* menu, unsigned index);

// Closing the window saves and quits like Alt+F4.
void closeWindow();
// The game's way out of the process (its exit hook): leaves GLUT, then exits.
void endProcess(int exitCode);

}  // namespace shell
