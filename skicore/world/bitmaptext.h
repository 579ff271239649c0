#pragma once
#include <string>

// Labels in GLUT's 8 x 13 bitmap font, at the current raster position, in
// the raster colour and depth, moving the raster position on as GLUT's
// characters do.
//
// Drawn character by character, Mesa's llvmpipe gathers the bitmaps in a
// cache of 512 x 32 pixels that it shades whole for every label, since each
// label has a depth of its own: more pixels than the whole race view. So a
// text is drawn as one bitmap of the same pixels, too tall for that cache.
// Its characters' pixels are read back from GLUT's own drawing once; until
// then, and for characters beyond plain ASCII, GLUT draws them itself.

// Draws every printable ASCII character with GLUT into the current colour
// buffer, from its lower left corner, and reads them back; the state is left
// as it was, the buffer's pixels are not. False, and nothing captured, when
// the viewport is smaller than the 256 x 144 pixels it needs or nothing
// could be read back.
bool captureBitmapFont();

void drawBitmapText(const std::string& text);
