// The slalom course.
#include "skicore/slopewarden.h"

// Passing and missing gates arrive with the course; until then no gate changes.
void SlopeWarden::updateGates() {}
