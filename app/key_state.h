#pragma once
#include <array>
#include <cstdint>

namespace shell {

// Where key events end up: the game, or one of the few shell actions that
// some keys trigger instead of reaching the game.
class KeySink {
 public:
  virtual ~KeySink() = default;
  virtual bool isPlaying() = 0;
  virtual void handleKey(int key, int modifiers, bool isSpecial) = 0;
  virtual void reportLeaks() = 0;
  virtual void printTerrainStats() = 0;
  virtual void showWireFrame(bool isWireFrame) = 0;
  virtual void moveCamera(int a, int b, int c) = 0;
  virtual void toggleFpsText() = 0;
};

// Which normal and special keys are held, each with the modifiers of its last
// press. In the menu a press reaches the game once; in a race the game sees
// every held key once per frame through repeatHeld, and a key pressed in a
// race since the last frame once even when it was released again before.
class KeyState {
 public:
  // Whether one key types both characters, with or without modifiers.
  using SameKeyTest = bool (*)(int a, int b);
  explicit KeyState(SameKeyTest isSameKey) : isSameKey_(isSameKey) {}

  void onKeyboard(int key, int modifiers, KeySink& sink);
  // A key let go after its modifier is reported as another character than
  // its press (Shift+8 presses "*" and releases "8"): that release lets go
  // of what the same key pressed.
  void onKeyboardUp(int key);
  void onSpecial(int key, int modifiers, KeySink& sink);
  void onSpecialUp(int key);

  // Once a frame. While a race is shown: held or tapped normal keys in
  // ascending order, then held or tapped special keys. Forgets the taps.
  // A key still held as the race ends reaches the menu only once it has been
  // let go: the display repeats a held key as presses.
  void repeatHeld(KeySink& sink);

 private:
  SameKeyTest isSameKey_;
  std::array<int32_t, 256> keyDown_{};
  std::array<int32_t, 256> keyModifiers_{};
  std::array<int32_t, 256> specialDown_{};
  std::array<int32_t, 256> specialModifiers_{};
  // Pressed during a race since the last frame; a press in the menu has
  // reached the game already.
  std::array<bool, 256> keyTapped_{};
  std::array<bool, 256> specialTapped_{};
  // Held since the race ended; a repeat lets go and presses again between
  // two frames, so only a release seen at a frame ends it.
  std::array<bool, 256> keyHeldFromRace_{};
  std::array<bool, 256> specialHeldFromRace_{};
  bool wasPlaying_ = false;
};

}  // namespace shell
