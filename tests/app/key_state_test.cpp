#include "app/key_state.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell::KeyState;
using Calls = std::vector<std::string>;

// Writes down every call, in order, as one short line each.
class RecordingSink : public shell::KeySink {
 public:
  bool isPlaying() override { return playing; }
  void handleKey(int key, int modifiers, bool isSpecial) override {
    calls.push_back((isSpecial ? "special " : "key ") + std::to_string(key) + " mods " + std::to_string(modifiers));
    if (key == menuKey && !isSpecial) playing = false;
  }
  void reportLeaks() override { calls.push_back("reportLeaks"); }
  void printTerrainStats() override { calls.push_back("printTerrainStats"); }
  void showWireFrame(bool isWireFrame) override { calls.push_back(isWireFrame ? "wire" : "fill"); }
  void moveCamera(int a, int b, int c) override {
    calls.push_back("move " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
  }
  void toggleFpsText() override { calls.push_back("toggleFps"); }

  // Calls of one step, forgotten afterwards.
  Calls take() {
    Calls taken;
    taken.swap(calls);
    return taken;
  }

  bool playing = false;
  int menuKey = -1;  // a held key whose handling returns to the menu
  Calls calls;
};

// The keys of a US keyboard that the cases use, each with the characters it
// types (Ctrl+F types 6).
const std::string kKeyboard[] = {"8*", "9(", "fF\x06", "aA\x01"};

bool isTypedBySameKey(int a, int b) {
  if (a == b) return true;
  for (const std::string& key : kKeyboard) {
    if (key.find(static_cast<char>(a)) != std::string::npos && key.find(static_cast<char>(b)) != std::string::npos) {
      return true;
    }
  }
  return false;
}

struct KeyEvent {
  bool isPress;
  int key;
  int modifiers = 0;
};

enum class Kind { Normal, Special };

struct Press {
  Kind kind;
  int key;
  int modifiers;
};

void press(KeyState& keys, const Press& p, RecordingSink& sink) {
  if (p.kind == Kind::Normal) {
    keys.onKeyboard(p.key, p.modifiers, sink);
  } else {
    keys.onSpecial(p.key, p.modifiers, sink);
  }
}

struct RoutingCase {
  const char* name;
  Press press;
  Calls inMenu;     // calls of the press while the menu is shown
  Calls inRace;     // calls of the press while a race is shown
  Calls perFrame;   // what a race frame repeats while the key is held
};

const RoutingCase kRouting[] = {
    {"l", {Kind::Normal, 'l', 0}, {"reportLeaks"}, {"reportLeaks"}, {}},
    {"m", {Kind::Normal, 'm', 0}, {"printTerrainStats"}, {"printTerrainStats"}, {}},
    {"q", {Kind::Normal, 'q', 0}, {"fill"}, {"fill"}, {}},
    {"w", {Kind::Normal, 'w', 0}, {"wire"}, {"wire"}, {}},
    {"F5", {Kind::Special, GLUT_KEY_F5, 0}, {"move 1 0 0"}, {"move 1 0 0"}, {}},
    {"F6", {Kind::Special, GLUT_KEY_F6, 0}, {"move 0 0 1"}, {"move 0 0 1"}, {}},
    {"F7", {Kind::Special, GLUT_KEY_F7, 0}, {"move 0 0 -1"}, {"move 0 0 -1"}, {}},
    {"F8", {Kind::Special, GLUT_KEY_F8, 0}, {"move -1 0 0"}, {"move -1 0 0"}, {}},
    {"Ctrl+F", {Kind::Normal, 6, GLUT_ACTIVE_CTRL}, {"toggleFps", "key 6 mods 2"}, {"toggleFps"}, {"key 6 mods 2"}},
    {"code 6 without Ctrl", {Kind::Normal, 6, 0}, {"key 6 mods 0"}, {}, {"key 6 mods 0"}},
    {"Shift+a", {Kind::Normal, 'A', GLUT_ACTIVE_SHIFT}, {"key 65 mods 1"}, {}, {"key 65 mods 1"}},
    {"Alt+F4", {Kind::Special, GLUT_KEY_F4, GLUT_ACTIVE_ALT}, {"special 4 mods 4"}, {}, {"special 4 mods 4"}},
    {"Up", {Kind::Special, GLUT_KEY_UP, 0}, {"special 101 mods 0"}, {}, {"special 101 mods 0"}},
    {"lone Shift", {Kind::Special, GLUT_KEY_SHIFT_L, GLUT_ACTIVE_SHIFT}, {}, {}, {}},
    {"lone Ctrl", {Kind::Special, GLUT_KEY_CTRL_R, GLUT_ACTIVE_CTRL}, {}, {}, {}},
    {"lone Super", {Kind::Special, GLUT_KEY_SUPER_R, 0}, {}, {}, {}},
    {"special code 256", {Kind::Special, 256, 0}, {}, {}, {}},
    {"special code -1", {Kind::Special, -1, 0}, {}, {}, {}},
};

TEST(KeyState, RoutesEachKeyInMenuAndRace) {
  for (const RoutingCase& c : kRouting) {
    for (bool playing : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (playing ? " in a race" : " in the menu"));
      KeyState keys(isTypedBySameKey);
      RecordingSink sink;
      sink.playing = playing;
      press(keys, c.press, sink);
      EXPECT_EQ(sink.take(), playing ? c.inRace : c.inMenu);
      sink.playing = true;
      keys.repeatHeld(sink);
      EXPECT_EQ(sink.take(), c.perFrame);
    }
  }
}

TEST(KeyState, RaceRepeatsHeldKeysAscendingNormalBeforeSpecialWithTheirModifiers) {
  KeyState keys(isTypedBySameKey);
  RecordingSink sink;
  sink.playing = true;
  keys.onSpecial(GLUT_KEY_LEFT, GLUT_ACTIVE_ALT, sink);
  keys.onKeyboard('z', 0, sink);
  keys.onSpecial(GLUT_KEY_F1, 0, sink);
  keys.onKeyboard(' ', GLUT_ACTIVE_CTRL, sink);
  EXPECT_TRUE(sink.take().empty());
  const Calls everyFrame = {"key 32 mods 2", "key 122 mods 0", "special 1 mods 0", "special 100 mods 4"};
  for (int frame = 0; frame < 3; ++frame) {
    keys.repeatHeld(sink);
    EXPECT_EQ(sink.take(), everyFrame);
  }
  keys.onKeyboardUp('z');
  keys.onSpecialUp(GLUT_KEY_F1);
  keys.repeatHeld(sink);
  EXPECT_EQ(sink.take(), (Calls{"key 32 mods 2", "special 100 mods 4"}));
}

TEST(KeyState, MenuRepeatsNothingButAKeyHeldIntoTheRaceRepeatsFromTheFirstFrame) {
  KeyState keys(isTypedBySameKey);
  RecordingSink sink;
  keys.onKeyboard(13, 0, sink);
  keys.onKeyboard('x', 0, sink);
  keys.onKeyboardUp('x');
  EXPECT_EQ(sink.take(), (Calls{"key 13 mods 0", "key 120 mods 0"}));
  keys.repeatHeld(sink);
  EXPECT_TRUE(sink.take().empty());
  sink.playing = true;
  keys.repeatHeld(sink);
  EXPECT_EQ(sink.take(), Calls{"key 13 mods 0"});
}

// A key let go after its modifier is reported as another character. Pressed
// in the menu, so that what the first race frame shows is what stays held.
struct ReleaseOrder {
  const char* name;
  std::vector<KeyEvent> events;
  Calls held;
};

const ReleaseOrder kReleaseOrders[] = {
    {"8 let go before Shift", {{true, '*', GLUT_ACTIVE_SHIFT}, {false, '*'}}, {}},
    {"Shift let go before 8", {{true, '*', GLUT_ACTIVE_SHIFT}, {false, '8'}}, {}},
    {"Ctrl let go before F", {{true, 6, GLUT_ACTIVE_CTRL}, {false, 'f'}}, {}},
    {"Ctrl let go before Shift and F", {{true, 6, GLUT_ACTIVE_CTRL | GLUT_ACTIVE_SHIFT}, {false, 'F'}}, {}},
    {"capital A, Shift let go first", {{true, 'A', GLUT_ACTIVE_SHIFT}, {false, 'a'}}, {}},
    {"a, Shift pressed before the release", {{true, 'a', 0}, {false, 'A'}}, {}},
    {"Shift let go, then 8 repeats and is let go", {{true, '*', GLUT_ACTIVE_SHIFT}, {false, '8'}, {true, '8', 0}, {false, '8'}},
     {}},
    {"Shift+8 and Shift+9, Shift let go first",
     {{true, '*', GLUT_ACTIVE_SHIFT}, {true, '(', GLUT_ACTIVE_SHIFT}, {false, '8'}, {false, '9'}},
     {}},
    {"Shift+8 and Shift+9, 9 let go first", {{true, '*', GLUT_ACTIVE_SHIFT}, {true, '(', GLUT_ACTIVE_SHIFT}, {false, '9'}},
     {"key 42 mods 1"}},
    {"Shift+8, Shift let go, then 9 pressed before 8 is let go",
     {{true, '*', GLUT_ACTIVE_SHIFT}, {true, '9', 0}, {false, '8'}},
     {"key 57 mods 0"}},
    {"another key's release leaves Shift+8 held", {{true, '*', GLUT_ACTIVE_SHIFT}, {false, 'f'}}, {"key 42 mods 1"}},
};

TEST(KeyState, EveryOrderOfReleaseLetsGoOfWhatTheKeyPressed) {
  for (const ReleaseOrder& order : kReleaseOrders) {
    SCOPED_TRACE(order.name);
    KeyState keys(isTypedBySameKey);
    RecordingSink sink;
    for (const KeyEvent& event : order.events) {
      if (event.isPress) {
        keys.onKeyboard(event.key, event.modifiers, sink);
      } else {
        keys.onKeyboardUp(event.key);
      }
    }
    sink.take();
    sink.playing = true;
    keys.repeatHeld(sink);
    EXPECT_EQ(sink.take(), order.held);
  }
}

// At a low frame rate a quick Esc or Enter is pressed and released between
// two frames; it still counts, once, with the modifiers of its press.
TEST(KeyState, AKeyTappedBetweenTwoRaceFramesIsHandledOnceInTheNext) {
  KeyState keys(isTypedBySameKey);
  RecordingSink sink;
  sink.playing = true;
  keys.onKeyboard(27, 0, sink);
  keys.onKeyboardUp(27);
  keys.onSpecial(GLUT_KEY_F4, GLUT_ACTIVE_ALT, sink);
  keys.onSpecialUp(GLUT_KEY_F4);
  keys.onKeyboard(13, 0, sink);  // tapped twice: still once
  keys.onKeyboardUp(13);
  keys.onKeyboard(13, 0, sink);
  keys.onKeyboardUp(13);
  EXPECT_TRUE(sink.take().empty());
  keys.repeatHeld(sink);
  EXPECT_EQ(sink.take(), (Calls{"key 13 mods 0", "key 27 mods 0", "special 4 mods 4"}));
  keys.repeatHeld(sink);
  EXPECT_TRUE(sink.take().empty());

  // A tap in the menu has reached the game at once and is not handled again
  // when a race starts.
  sink.playing = false;
  keys.onKeyboard(13, 0, sink);
  keys.onKeyboardUp(13);
  EXPECT_EQ(sink.take(), Calls{"key 13 mods 0"});
  sink.playing = true;
  keys.repeatHeld(sink);
  EXPECT_TRUE(sink.take().empty());
}

TEST(KeyState, KeysAfterAReturnToTheMenuWaitForTheRace) {
  KeyState keys(isTypedBySameKey);
  RecordingSink sink;
  sink.playing = true;
  sink.menuKey = 27;
  keys.onKeyboard(27, 0, sink);
  keys.onKeyboard(127, 0, sink);
  keys.onSpecial(GLUT_KEY_DOWN, 0, sink);
  keys.repeatHeld(sink);
  EXPECT_EQ(sink.take(), Calls{"key 27 mods 0"});
}

// The display repeats a held key: it lets it go and presses it again, both
// between two frames. A key held as the race ends, whether the race ended
// over the network or through the key itself, reaches the menu only once it
// has been let go at a frame; a press after that counts.
TEST(KeyState, AKeyHeldAsTheRaceEndsReachesTheMenuOnlyAfterItWasLetGo) {
  const struct {
    const char* what;
    Kind kind;
    int key;
    bool endsTheRace;
    std::string handled;
  } cases[] = {
      {"Up, the connection lost", Kind::Special, GLUT_KEY_UP, false, "special 101 mods 0"},
      {"Esc, which ended the race", Kind::Normal, 27, true, "key 27 mods 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KeyState keys(isTypedBySameKey);
    RecordingSink sink;
    sink.playing = true;
    if (c.endsTheRace) sink.menuKey = c.key;
    auto letGo = [&] {
      if (c.kind == Kind::Normal) {
        keys.onKeyboardUp(c.key);
      } else {
        keys.onSpecialUp(c.key);
      }
    };
    const Press held{c.kind, c.key, 0};
    press(keys, held, sink);
    keys.repeatHeld(sink);
    EXPECT_EQ(sink.take(), Calls{c.handled});
    if (!c.endsTheRace) {
      sink.playing = false;
      keys.repeatHeld(sink);
    }
    for (int frame = 0; frame < 3; ++frame) {
      letGo();
      press(keys, held, sink);
      keys.repeatHeld(sink);
    }
    press(keys, held, sink);  // a repeat that does not let go first
    EXPECT_TRUE(sink.take().empty());
    letGo();
    keys.repeatHeld(sink);
    press(keys, held, sink);
    EXPECT_EQ(sink.take(), Calls{c.handled});
  }
}

}  // namespace
