#include "platform/keyboard.h"
#include "net/networkmanager.h"
#include "skicore/game/slopewarden.h"
#include "app/debug_camera.h"
#include "app/key_state.h"
#include "app/shell.h"

#include <GL/freeglut.h>

#include <array>

namespace shell {
namespace {

// The keys' way into the game object and the shell.
class GameKeys : public KeySink {
 public:
  bool isPlaying() override { return gameInstance->isPlaying(); }
  void handleKey(int key, int modifiers, bool isSpecial) override {
    gameInstance->handleKey(key, modifiers, isSpecial);
  }
  void reportLeaks() override { gameInstance->reportLeaks(); }
  void printTerrainStats() override { gameInstance->printTerrainStats(); }
  void showWireFrame(bool isWireFrame) override {
    glPolygonMode(GL_FRONT_AND_BACK, isWireFrame ? GL_LINE : GL_FILL);
  }
  void moveCamera(int a, int b, int c) override { move(a, b, c); }
  void toggleFpsText() override { showFps = !showFps; }
};

GameKeys gameKeys;
KeyState keyState(platform::isTypedBySameKey);

int mouseX = 0;
int mouseY = 0;
// Left, middle and right, indexed by the GLUT button number.
std::array<bool, 3> isButtonDown{};

}  // namespace

// glutGetModifiers is valid only inside an input callback, so it is read here
// and handed on.
void keyboard(unsigned char key, int, int) { keyState.onKeyboard(key, glutGetModifiers(), gameKeys); }

void keyboardUp(unsigned char key, int, int) { keyState.onKeyboardUp(key); }

void special(int key, int, int) { keyState.onSpecial(key, glutGetModifiers(), gameKeys); }

void specialUp(int key, int, int) { keyState.onSpecialUp(key); }

void mouse(int button, int state, int x, int y) {
  mouseX = x;
  mouseY = y;
  const bool isKnownButton = button >= 0 && button < static_cast<int>(isButtonDown.size());
  if (isKnownButton && (state == GLUT_DOWN || state == GLUT_UP)) isButtonDown[button] = state == GLUT_DOWN;
}

void motion(int x, int y) {
  if (isButtonDown[GLUT_RIGHT_BUTTON]) rotateScene(static_cast<float>(y - mouseY), static_cast<float>(x - mouseX), 0.0f);
  mouseX = x;
  mouseY = y;
}

void idle() {
  networkInstance->update();
  keyState.repeatHeld(gameKeys);
  display();
}

}  // namespace shell
