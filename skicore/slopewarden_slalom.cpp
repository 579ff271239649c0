// The slalom course.
#include "skicore/slopewarden.h"

// The gates and passing them arrive with the course; until then there are none.
void SlopeWarden::buildSlalomCourse() {}

void SlopeWarden::updateGates() {}
