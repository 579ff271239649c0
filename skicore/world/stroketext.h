#pragma once
#include <string>

// Screen texts are GLUT's Roman stroke font, one glyph per character, drawn
// from the current origin in font units. GLUT must be initialised first:
// freeglut ends the process when a stroke font is used before glutInit.
void drawStrokeText(const std::string& text);

// Advance width of one character of that font, in font units.
float strokeCharWidth(char character);
