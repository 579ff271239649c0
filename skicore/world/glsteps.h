#pragma once
#include "math/vector3.h"

#include <GL/gl.h>

// Short names for the matrix steps the figures are described in.
namespace glsteps {

inline void translate(float x, float y, float z) { glTranslatef(x, y, z); }
inline void scaleBy(float x, float y, float z) { glScalef(x, y, z); }
inline void rotateX(float degrees) { glRotatef(degrees, 1.0f, 0.0f, 0.0f); }
inline void rotateY(float degrees) { glRotatef(degrees, 0.0f, 1.0f, 0.0f); }
inline void rotateZ(float degrees) { glRotatef(degrees, 0.0f, 0.0f, 1.0f); }

// Where a mesh or world object stands: moved there, then turned about x, y and z.
inline void place(Vector3 position, Vector3 rotation) {
  translate(position.x, position.y, position.z);
  rotateX(rotation.x);
  rotateY(rotation.y);
  rotateZ(rotation.z);
}

}  // namespace glsteps
