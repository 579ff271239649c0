/*
 * Captures the view frustum from the OpenGL matrices current at construction and tests spheres
 * against it; after a matrix change a new object is needed.
 */
#include "skicore/world/viewvolume.h"

#include "skicore/world/terrain.h"

#include <GL/gl.h>

#include <cmath>

ViewVolume::ViewVolume() {
  float modelView[16];
  float projection[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  Terrain::frustumFromMatrices(modelView, projection, planes);
  // The planes are not normalised: distances are measured against the length
  // of each plane's normal.
  for (int k = 0; k < 6; ++k)
    normalLengths[k] = std::sqrt(planes[k][0] * planes[k][0] + planes[k][1] * planes[k][1] + planes[k][2] * planes[k][2]);
}

bool ViewVolume::mayShow(Vector3 p, float reach) const {
  for (int k = 0; k < 6; ++k) {
    const float* plane = planes[k];
    // Normals point inward. Scaling reach saves a division: normal length 2 and reach 3 reject
    // below -6.
    if (plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3] < -reach * normalLengths[k]) return false;
  }
  return true;
}
