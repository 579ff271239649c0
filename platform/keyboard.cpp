#include "platform/keyboard.h"

#include <algorithm>
#include <array>
#include <vector>

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace platform {
namespace {

constexpr int kNoCharacter = -1;

// The character Xlib's XLookupString makes of a key symbol without Ctrl:
// Latin-1 as it is, the keypad and the editing keys by their low seven bits.
int characterOf(KeySym symbol) {
  if ((symbol >= 0x20 && symbol <= 0x7E) || (symbol >= 0xA0 && symbol <= 0xFF)) return static_cast<int>(symbol);
  const bool isAsciiFunctionKey = (symbol >= XK_BackSpace && symbol <= XK_Clear) || symbol == XK_Return ||
                                  symbol == XK_Escape || symbol == XK_Delete || symbol == XK_KP_Space ||
                                  symbol == XK_KP_Tab || symbol == XK_KP_Enter ||
                                  (symbol >= XK_KP_Multiply && symbol <= XK_KP_9) || symbol == XK_KP_Equal;
  return isAsciiFunctionKey ? static_cast<int>(symbol & 0x7F) : kNoCharacter;
}

// What Ctrl makes of a character, as XLookupString does.
int controlCodeOf(int c) {
  if (c >= '@' && c <= '~') return c & 0x1F;
  if (c == ' ' || c == '2') return 0;
  if (c >= '3' && c <= '7') return c - '3' + 27;
  if (c == '8') return 127;
  if (c == '/') return 31;
  return kNoCharacter;
}

using KeysOfCharacters = std::array<std::vector<int>, 256>;

void addKey(std::vector<int>& keys, int keycode) {
  if (std::find(keys.begin(), keys.end(), keycode) == keys.end()) keys.push_back(keycode);
}

KeysOfCharacters readKeyboardMap() {
  KeysOfCharacters keys;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return keys;
  int first = 0;
  int last = 0;
  XDisplayKeycodes(display, &first, &last);
  int symbolsPerKey = 0;
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &symbolsPerKey);
  for (int keycode = first; map != nullptr && keycode <= last; ++keycode) {
    for (int level = 0; level < symbolsPerKey; ++level) {
      // A letter listed in one case only types the other with Shift.
      KeySym lower = 0;
      KeySym upper = 0;
      XConvertCase(map[(keycode - first) * symbolsPerKey + level], &lower, &upper);
      for (KeySym symbol : {lower, upper}) {
        const int c = characterOf(symbol);
        if (c == kNoCharacter) continue;
        addKey(keys[c], keycode);
        const int control = controlCodeOf(c);
        if (control != kNoCharacter) addKey(keys[control], keycode);
      }
    }
  }
  if (map != nullptr) XFree(map);
  XCloseDisplay(display);
  return keys;
}

}  // namespace

bool isTypedBySameKey(int a, int b) {
  a &= 0xFF;
  b &= 0xFF;
  if (a == b) return true;
  static const KeysOfCharacters keys = readKeyboardMap();
  for (int keycode : keys[a]) {
    if (std::find(keys[b].begin(), keys[b].end(), keycode) != keys[b].end()) return true;
  }
  return false;
}

}  // namespace platform
