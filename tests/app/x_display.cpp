/*
 * Drives another program's window over an X connection: finds it by title, grabs its pixels as
 * RGB, and sends it key and close events. findWindow supplies the window handle that the other
 * calls take. Characters missing from the keyboard map need addKeys before pressCharacter, because
 * both look the key up in the server's current map. Keys added this way are remembered and removed
 * when the connection is destroyed.
 */
#include "tests/app/x_display.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <thread>

namespace apptest {
namespace {

// Cuts one colour out of a pixel and scales it to 0..255. With the five-bit mask 0xF800 the shift
// is 11 and top is 31, so a value of 16 gives 16 * 255 / 31 = 131. A zero mask has no set bit to
// stop the loop, hence the early return.
uint8_t channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const unsigned long value = (pixel & mask) >> shift;
  const unsigned long top = mask >> shift;
  return static_cast<uint8_t>(value * 255 / top);
}

// The server's keyboard map: the key symbols of every key code, level by level.
struct KeyboardMap {
  explicit KeyboardMap(Display* display) {
    XDisplayKeycodes(display, &first, &last);
    KeySym* symbols = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perKeycode);
    // The table stays empty on failure, and at then answers NoSymbol for any key.
    if (!symbols) return;
    table.assign(symbols, symbols + static_cast<size_t>(last - first + 1) * perKeycode);
    XFree(symbols);
  }

  KeySym at(int keycode, int level) const {
    if (level >= perKeycode || table.empty()) return NoSymbol;
    // With first = 8 and 7 symbols per key code, key code 10 at level 1 is entry 2 * 7 + 1 = 15.
    // The key code must lie within first..last.
    return table[static_cast<size_t>(keycode - first) * perKeycode + level];
  }

  int first = 0;
  int last = 0;
  int perKeycode = 0;
  std::vector<KeySym> table;
};

}  // namespace

XConnection::XConnection() : display_(XOpenDisplay(nullptr)) {}

XConnection::~XConnection() {
  if (!display_) return;
  // The keyboard map belongs to the server and is shared by its clients, so added keys would stay
  // after this connection closes.
  for (unsigned keycode : addedKeycodes_) {
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(display_, static_cast<int>(keycode), 1, &none, 1);
  }
  XCloseDisplay(display_);
}

// Looks every 50 ms and returns 0 when the time is up. Windows in known are passed over, which
// tells a new window from an older one with the same title.
Window XConnection::findWindow(const std::string& title, std::chrono::seconds timeout, const std::set<Window>& known) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (Window window = findMappedTopLevel(title, known)) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

XWindowAttributes XConnection::attributes(Window window) {
  XWindowAttributes result{};
  XGetWindowAttributes(display_, window, &result);
  return result;
}

std::vector<uint8_t> XConnection::grab(Window window, int width, int height) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  XImage* image = XGetImage(display_, window, 0, 0, width, height, AllPlanes, ZPixmap);
  // An empty vector tells the caller that the grab failed.
  if (!image) return {};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      uint8_t* out = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      out[0] = channel(pixel, image->red_mask);
      out[1] = channel(pixel, image->green_mask);
      out[2] = channel(pixel, image->blue_mask);
    }
  }
  XDestroyImage(image);
  return rgb;
}

void XConnection::raise(Window window) {
  XRaiseWindow(display_, window);
  XSync(display_, False);
}

void XConnection::move(Window window, int x, int y) {
  XMoveWindow(display_, window, x, y);
  XSync(display_, False);
}

void XConnection::pressKey(Window window, unsigned long keysym) {
  sendKeyEvent(window, KeyPress, XKeysymToKeycode(display_, keysym));
}

void XConnection::releaseKey(Window window, unsigned long keysym) {
  sendKeyEvent(window, KeyRelease, XKeysymToKeycode(display_, keysym));
}

bool XConnection::addKeys(const std::string& text) {
  for (unsigned char character : text) {
    if (keyOf(character).keycode) continue;
    const unsigned spare = spareKeycode();
    if (!spare) return false;
    // Latin-1 characters are their own key symbols.
    KeySym levels[2] = {NoSymbol, NoSymbol};
    // Gives the lower and upper case form, so one spare key serves both: adding 0xE4 also puts
    // 0xC4 on its shifted level, and a later 0xC4 in the text is skipped.
    XConvertCase(character, &levels[0], &levels[1]);
    XChangeKeyboardMapping(display_, static_cast<int>(spare), 2, levels, 1);
    XSync(display_, False);
    addedKeycodes_.push_back(spare);
  }
  return true;
}

void XConnection::pressCharacter(Window window, unsigned char character) {
  const Key key = keyOf(character);
  sendKeyEvent(window, KeyPress, key.keycode, key.state);
}

void XConnection::releaseCharacter(Window window, unsigned char character) {
  const Key key = keyOf(character);
  sendKeyEvent(window, KeyRelease, key.keycode, key.state);
}

// Searches only the plain and the shifted level, since Shift is the one modifier it can report.
// Key code 0 means not found; real X key codes start at 8.
XConnection::Key XConnection::keyOf(unsigned long keysym) {
  const KeyboardMap map(display_);
  for (int keycode = map.first; keycode <= map.last; ++keycode) {
    for (int level = 0; level < 2; ++level) {
      if (map.at(keycode, level) == keysym) return {static_cast<unsigned>(keycode), level == 1 ? ShiftMask : 0u};
    }
  }
  return {0, 0};
}

unsigned XConnection::spareKeycode() {
  const KeyboardMap map(display_);
  for (int keycode = map.last; keycode >= map.first; --keycode) {
    // Key codes this connection has filled are never handed out twice.
    if (std::find(addedKeycodes_.begin(), addedKeycodes_.end(), static_cast<unsigned>(keycode)) != addedKeycodes_.end()) {
      continue;
    }
    bool isUnused = true;
    for (int level = 0; level < map.perKeycode; ++level) isUnused = isUnused && map.at(keycode, level) == NoSymbol;
    if (isUnused) return static_cast<unsigned>(keycode);
  }
  return 0;
}

void XConnection::sendKeyEvent(Window window, int type, unsigned keycode, unsigned state) {
  XEvent event{};
  event.xkey.type = type;
  event.xkey.display = display_;
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(display_);
  event.xkey.time = CurrentTime;
  event.xkey.same_screen = True;
  event.xkey.keycode = keycode;
  event.xkey.state = state;
  // The event goes straight to the window, whichever window has the keyboard focus.
  XSendEvent(display_, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  XFlush(display_);
}

// Asks the program to close its window, as a window manager does, instead of destroying it, so the
// program can still save and exit by itself. With an empty event mask the server delivers the
// message to the client that created the window.
void XConnection::requestClose(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

Window XConnection::findMappedTopLevel(const std::string& title, const std::set<Window>& known) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    if (known.count(children[i])) continue;
    char* name = nullptr;
    if (XFetchName(display_, children[i], &name) && name) {
      // Titles must match exactly, and a window not yet viewable is passed over, so findWindow
      // keeps waiting for it.
      if (title == name && attributes(children[i]).map_state == IsViewable) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

}  // namespace apptest
