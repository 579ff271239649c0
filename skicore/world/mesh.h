#pragma once
#include "math/vector3.h"
#include "math/vertex.h"
#include "skicore/world/textureobject.h"

#include <cstddef>
#include <memory>
#include <vector>

class BmpImage;

// A drawable model built from a vertex list: the mountain and the racer
// figures. Drawing is one call of the display list that the subclass compiles,
// inside the mesh's own translation and rotation.
//
// Meshes are never deleted through a Mesh pointer, so the destructor is
// protected and not virtual.
class Mesh {
 public:
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  virtual void draw();
  // The position of a reference vertex; the caller owns the result.
  virtual std::unique_ptr<Vector3> getAnchor() = 0;
  // Adds degrees about x, y and z; each angle above 360 is then reduced by 360
  // until it is at most 360 (720 stays 360; negative angles stay).
  virtual void rotate(float ax, float ay, float az);
  // Scales about the first vertex and rebuilds the list.
  virtual void scale(float f);
  virtual void move(float dx, float dy, float dz);
  // Reads the BMP file into the texture; false (and no rebuild) when it cannot
  // be read, otherwise hands it to OpenGL and rebuilds the list.
  virtual bool loadTexture(const char* file);
  // Makes the texture current (binds its texture object).
  virtual void uploadTexture();
  // Appends copies of n vertices and returns n. The cursor is valid again only
  // after rewind.
  virtual unsigned addVertices(const Vertex* v, unsigned n);
  virtual void buildDisplayList() = 0;

  Vector3 getPosition() const { return position; }
  Vector3 getRotation() const { return rotation; }
  bool hasDisplayList() const;

  void rewind() { cursor = 0; }
  bool nextVertex(Vertex& out);
  // Overwrites the vertex the last nextVertex returned (vertex 0 right after a
  // rewind); false on an empty list.
  bool replaceLastVertex(Vertex v);
  // Overwrites the vertex at the cursor; false at the end of the list.
  bool replaceCurrentVertex(Vertex v);

  // Debugging aids.
  void printVertices() const;
  void drawNormals() const;

 protected:
  Mesh();
  ~Mesh();

  // Translation, then the rotations about x, y and z.
  void applyTransform() const;

  // An index, not an iterator: appending may move the storage.
  std::size_t cursor = 0;
  std::vector<Vertex> vertices;
  std::unique_ptr<BmpImage> texture;
  TextureObject textureObject;
  Vector3 position;
  Vector3 rotation;
  unsigned displayList = 0;
};
