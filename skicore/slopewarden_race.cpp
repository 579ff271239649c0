// Race set-up and the simulation step.
#include "skicore/slopewarden.h"

// The slope physics, collisions and finish tests arrive with the race rules;
// until then the racers stay where they are.
void SlopeWarden::simulate() {}

// Race set-up arrives with the race rules; until then the menu stays shown.
void SlopeWarden::startRace() {}
