#pragma once
#include "tools/canvas.h"

#include <string>

// Draws text in a 5 x 7 pixel font, each font pixel scale x scale pixels, with
// one font pixel between letters. Knows the letters and digits the pictures
// use; others are left blank.
void drawText(Canvas& canvas, int x, int y, const std::string& text, int scale, Rgb colour);

// The width that drawText needs for text.
int textWidth(const std::string& text, int scale);
