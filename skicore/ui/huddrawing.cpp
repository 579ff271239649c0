/*
 * Draws the head-up display's texts, rectangles and spheres in the plane z = 0 of the current
 * matrix. Both text functions go through drawScaledText and differ only in their scales. Texts and
 * spheres shift the matrix between a push and a pop, so the caller's origin still holds for the
 * next call.
 */
#include "skicore/ui/huddrawing.h"

#include "skicore/world/stroketext.h"

#include <GL/glut.h>

namespace huddrawing {
namespace {

constexpr float kRecordScaleX = 0.0008f;
constexpr float kRecordScaleY = 0.0009f;
constexpr int kSphereSlices = 10;
constexpr int kSphereStacks = 10;

void drawScaledText(Place at, float sx, float sy, const std::string& text) {
  glPushMatrix();
  glTranslatef(at.x, at.y, 0.0f);
  glScalef(sx, sy, sx);
  drawStrokeText(text);
  glPopMatrix();
}

}  // namespace

void drawText(Place at, float scale, const std::string& text) { drawScaledText(at, scale, scale, text); }

void drawRecordText(Place at, const std::string& text) { drawScaledText(at, kRecordScaleX, kRecordScaleY, text); }

void fillRectangle(Place lowerLeft, float width, float height) {
  // With positive width and height the corners run counter-clockwise, which OpenGL by default
  // takes as the front face.
  glBegin(GL_TRIANGLE_FAN);
  glVertex2f(lowerLeft.x, lowerLeft.y);
  glVertex2f(lowerLeft.x + width, lowerLeft.y);
  glVertex2f(lowerLeft.x + width, lowerLeft.y + height);
  glVertex2f(lowerLeft.x, lowerLeft.y + height);
  glEnd();
}

void drawSphere(Place at, float radius) {
  glPushMatrix();
  glTranslatef(at.x, at.y, 0.0f);
  glutSolidSphere(radius, kSphereSlices, kSphereStacks);
  glPopMatrix();
}

}  // namespace huddrawing
