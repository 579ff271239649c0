/*
 * Draws and measures text one glyph at a time; the unsigned conversion keeps characters above 127
 * from turning negative.
 */
#include "skicore/world/stroketext.h"

#include <GL/glut.h>

void drawStrokeText(const std::string& text) {
  for (char character : text) glutStrokeCharacter(GLUT_STROKE_ROMAN, static_cast<unsigned char>(character));
}

float strokeCharWidth(char character) {
  return static_cast<float>(glutStrokeWidth(GLUT_STROKE_ROMAN, static_cast<unsigned char>(character)));
}
