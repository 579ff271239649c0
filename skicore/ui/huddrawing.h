#pragma once
#include <string>

// Drawing steps of the head-up display, in its own units: x to the right and
// y upward from the current origin, texts in stroke-font units times a scale.
namespace huddrawing {

struct Place {
  float x;
  float y;
};

void drawText(Place at, float scale, const std::string& text);
// The record lines are 12.5 % taller than wide.
void drawRecordText(Place at, const std::string& text);
// A flat rectangle from its lower left corner.
void fillRectangle(Place lowerLeft, float width, float height);
void drawSphere(Place at, float radius);

}  // namespace huddrawing
