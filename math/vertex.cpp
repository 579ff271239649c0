/*
 * Sends vertices to OpenGL in immediate mode, with the attributes ahead of the position.
 */
#include "math/vertex.h"

#include <GL/gl.h>

void Vertex::emitPosition() const { glVertex3f(position.x, position.y, position.z); }

void Vertex::emitColor() const { color.apply(); }

void Vertex::emitNormal() const {
  if (normal.isZero()) return;
  glNormal3f(normal.x, normal.y, normal.z);
}

void Vertex::emitColored() const {
  emitColor();
  emitPosition();
}

void Vertex::emitLit() const {
  emitNormal();
  emitPosition();
}

// glVertex3f takes the current colour and normal, so the position goes last.
void Vertex::emit() const {
  emitColor();
  emitNormal();
  emitPosition();
}
