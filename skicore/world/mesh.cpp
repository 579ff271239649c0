/*
 * Keeps a mesh's vertices, texture and placement, and draws it through a display list. Since draw
 * only calls that list, changed vertices need it built anew, which scale does itself; move and
 * rotate change just the transform applied around it. Reading and replacing vertices share one
 * cursor, so a full pass starts with rewind.
 */
#include "skicore/world/mesh.h"

#include "math/angles.h"
#include "imgkit/files/bmpimage.h"
#include "skicore/world/glsteps.h"

#include <GL/gl.h>

#include <cassert>
#include <iostream>

Mesh::Mesh() : texture(std::make_unique<BmpImage>()) { textureObject.upload(texture.get()); }

Mesh::~Mesh() = default;

void Mesh::applyTransform() const {
  glsteps::place(position, rotation);
}

void Mesh::draw() {
  glPushMatrix();
  applyTransform();
  if (hasDisplayList()) glCallList(displayList);
  glPopMatrix();
}

bool Mesh::hasDisplayList() const { return glIsList(displayList); }

void Mesh::rotate(float ax, float ay, float az) {
  rotation += Vector3(ax, ay, az);
  rotation = rotation.wrap(kFullTurn);
}

void Mesh::scale(float f) {
  // The first vertex is the fixed point: if it lies at x = 1 and f is 2, a vertex at x = 5 moves
  // to 9.
  const Vector3 origin = vertices.empty() ? Vector3() : vertices.front().position;
  rewind();
  Vertex v;
  while (nextVertex(v)) {
    v.position = origin + (v.position - origin) * f;
    replaceLastVertex(v);
  }
  buildDisplayList();
}

void Mesh::move(float dx, float dy, float dz) { position += Vector3(dx, dy, dz); }

bool Mesh::loadTexture(const char* file) {
  const bool isRead = texture->readBmp(file) >= 1;
  textureObject.upload(texture.get());  // whatever the reader left, as a failed read leaves it
  // After a failed read the display list is left as it was.
  if (!isRead) return false;
  buildDisplayList();
  return true;
}

void Mesh::uploadTexture() { textureObject.bind(); }

unsigned Mesh::addVertices(const Vertex* v, unsigned n) {
  assert(v || n == 0);
  vertices.insert(vertices.end(), v, v + n);
  return n;
}

bool Mesh::nextVertex(Vertex& out) {
  if (cursor >= vertices.size()) return false;
  out = vertices[cursor++];
  return true;
}

bool Mesh::replaceLastVertex(Vertex v) {
  if (vertices.empty()) return false;
  // nextVertex has already moved the cursor on, so the vertex it last gave lies one before; with
  // nothing read yet, the first is replaced.
  vertices[cursor == 0 ? 0 : cursor - 1] = v;
  return true;
}

bool Mesh::replaceCurrentVertex(Vertex v) {
  if (cursor >= vertices.size()) return false;
  vertices[cursor] = v;
  return true;
}

void Mesh::printVertices() const {
  std::cout << "printing Points...\n";
  for (const Vertex& v : vertices)
    std::cout << "(" << v.position.x << "; " << v.position.y << "; " << v.position.z << ")\n";
  std::cout << "...end\n\n";
}

void Mesh::drawNormals() const {
  glPushMatrix();
  applyTransform();
  glColor3f(1.0f, 0.0f, 0.0f);
  glBegin(GL_LINES);
  for (const Vertex& v : vertices) {
    // Normals are drawn at their stored length, so one that is not normalised shows as a longer or
    // shorter line.
    const Vector3 tip = v.position + v.normal;
    glVertex3f(v.position.x, v.position.y, v.position.z);
    glVertex3f(tip.x, tip.y, tip.z);
  }
  glEnd();
  glPopMatrix();
}
