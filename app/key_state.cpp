#include "app/key_state.h"

#include <GL/freeglut.h>

namespace shell {
namespace {

constexpr int kCtrlF = 6;

struct CameraKey {
  int key;
  int a, b, c;
};

// F5 left, F6 forward, F7 back, F8 right.
constexpr CameraKey kCameraKeys[] = {
    {GLUT_KEY_F5, 1, 0, 0},
    {GLUT_KEY_F6, 0, 0, 1},
    {GLUT_KEY_F7, 0, 0, -1},
    {GLUT_KEY_F8, -1, 0, 0},
};

// freeglut reports lone Shift, Ctrl, Alt and Super presses as special keys,
// which no other GLUT did: a held Ctrl must not reach the game as a key.
bool isIgnoredSpecial(int key) {
  return key < 0 || key > 255 || (key >= GLUT_KEY_SHIFT_L && key <= GLUT_KEY_SUPER_R);
}

}  // namespace

void KeyState::onKeyboard(int key, int modifiers, KeySink& sink) {
  const int k = key & 0xFF;
  // Ctrl+F toggles the FPS text and still goes on as key 6.
  if (k == kCtrlF && (modifiers & GLUT_ACTIVE_CTRL)) sink.toggleFpsText();
  switch (k) {
    case 'l':
      sink.reportLeaks();
      return;
    case 'm':
      sink.printTerrainStats();
      return;
    case 'q':
      sink.showWireFrame(false);
      return;
    case 'w':
      sink.showWireFrame(true);
      return;
  }
  keyDown_[k] = 1;
  keyModifiers_[k] = modifiers;
  if (sink.isPlaying()) {
    keyTapped_[k] = true;
  } else if (!keyHeldFromRace_[k]) {
    sink.handleKey(k, modifiers, false);
  }
}

void KeyState::onKeyboardUp(int key) {
  const int k = key & 0xFF;
  if (keyDown_[k] == 1) {
    keyDown_[k] = 0;
    return;
  }
  for (int i = 0; i < 256; ++i) {
    if (keyDown_[i] == 1 && isSameKey_(i, k)) keyDown_[i] = 0;
  }
}

void KeyState::onSpecial(int key, int modifiers, KeySink& sink) {
  if (isIgnoredSpecial(key)) return;
  for (const CameraKey& camera : kCameraKeys) {
    if (camera.key == key) {
      sink.moveCamera(camera.a, camera.b, camera.c);
      return;
    }
  }
  specialDown_[key] = 1;
  specialModifiers_[key] = modifiers;
  if (sink.isPlaying()) {
    specialTapped_[key] = true;
  } else if (!specialHeldFromRace_[key]) {
    sink.handleKey(key, modifiers, true);
  }
}

void KeyState::onSpecialUp(int key) {
  if (isIgnoredSpecial(key)) return;
  specialDown_[key] = 0;
}

// The race is checked before every key, not once per frame: when a held Esc
// returns to the menu, the keys after it must not reach the menu as presses.
void KeyState::repeatHeld(KeySink& sink) {
  const bool wasPlaying = wasPlaying_ || sink.isPlaying();
  for (int i = 0; i < 256; ++i) {
    if ((keyDown_[i] == 1 || keyTapped_[i]) && sink.isPlaying()) sink.handleKey(i, keyModifiers_[i], false);
  }
  for (int i = 0; i < 256; ++i) {
    if ((specialDown_[i] == 1 || specialTapped_[i]) && sink.isPlaying()) {
      sink.handleKey(i, specialModifiers_[i], true);
    }
  }
  keyTapped_.fill(false);
  specialTapped_.fill(false);

  // The menu that the race ended in shows why (a lost connection, say): a
  // race key still held must not move its selection and clear that.
  const bool isPlaying = sink.isPlaying();
  for (int i = 0; i < 256; ++i) {
    keyHeldFromRace_[i] = !isPlaying && (wasPlaying || keyHeldFromRace_[i]) && keyDown_[i] == 1;
    specialHeldFromRace_[i] = !isPlaying && (wasPlaying || specialHeldFromRace_[i]) && specialDown_[i] == 1;
  }
  wasPlaying_ = isPlaying;
}

}  // namespace shell
