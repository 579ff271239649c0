#pragma once
// The X server the tests run under, seen as a window manager and a user see
// it: top-level windows by title, their pixels, keys typed into them and the
// close button.
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>

namespace apptest {

class XConnection {
 public:
  XConnection();
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  bool isOpen() const { return display_ != nullptr; }

  // A mapped top-level window with that title that is not among known, or 0
  // when none appears in time.
  Window findWindow(const std::string& title, std::chrono::seconds timeout, const std::set<Window>& known = {});
  XWindowAttributes attributes(Window window);
  // The window's pixels as RGB bytes, row 0 at the top. Parts covered by
  // other windows show those: raise it first.
  std::vector<uint8_t> grab(Window window, int width, int height);
  void raise(Window window);
  // There is no window manager: the window goes where it is told, at once.
  void move(Window window, int x, int y);
  int screenWidth() const { return DisplayWidth(display_, DefaultScreen(display_)); }
  int screenHeight() const { return DisplayHeight(display_, DefaultScreen(display_)); }
  // Key events sent to the window as the server would. In a race the game
  // acts on the keys held at each frame, so a key must stay down over one.
  void pressKey(Window window, unsigned long keysym);
  void releaseKey(Window window, unsigned long keysym);
  // Gives each Latin-1 character of text that the keyboard map lacks (the
  // umlauts of a US map) a spare key, lower and upper case on its two levels
  // as on a German keyboard, until this connection closes. A program reads
  // the map when it first looks a key up: add the keys before starting it.
  bool addKeys(const std::string& text);
  // The key of a Latin-1 character, with Shift held when the character is on
  // its second level.
  void pressCharacter(Window window, unsigned char character);
  void releaseCharacter(Window window, unsigned char character);
  // What a window manager sends when the user closes the window.
  void requestClose(Window window);

 private:
  struct Key {
    unsigned keycode;  // 0 when the map has none
    unsigned state;
  };

  Window findMappedTopLevel(const std::string& title, const std::set<Window>& known);
  // Asks the server, not Xlib's copy, which is not told of addKeys.
  Key keyOf(unsigned long keysym);
  unsigned spareKeycode();
  void sendKeyEvent(Window window, int type, unsigned keycode, unsigned state = 0);

  Display* display_;
  std::vector<unsigned> addedKeycodes_;
};

}  // namespace apptest
