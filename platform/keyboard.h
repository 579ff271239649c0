#pragma once

namespace platform {

// Whether one key of the display's keyboard map types both characters (8-bit
// codes as GLUT reports them): on any of its levels (Shift, AltGr), on the
// keypad, or with Ctrl held (Ctrl+F types 6). The map is read once, at the
// first call; without a display only a character and itself share a key.
bool isTypedBySameKey(int a, int b);

}  // namespace platform
