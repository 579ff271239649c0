#include "skicore/world/capabilitiesoff.h"

#include <GL/gl.h>

CapabilitiesOff::~CapabilitiesOff() {
  for (int i = 0; i < count; ++i) glEnable(wasOn[i]);
}

void CapabilitiesOff::switchOff(bool texturing, bool culling, bool lighting) {
  if (texturing) turnOff(GL_TEXTURE_2D);
  if (culling) turnOff(GL_CULL_FACE);
  if (lighting) turnOff(GL_LIGHTING);
}

// A capability already off stays recorded as off, so it is not enabled again.
void CapabilitiesOff::turnOff(unsigned cap) {
  if (glIsEnabled(cap) && count < 3) wasOn[count++] = cap;
  glDisable(cap);
}
