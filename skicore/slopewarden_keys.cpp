// What the keys mean to the game, and the debug reports.
#include "skicore/slopewarden.h"

// The key meanings arrive with the race rules; until then a key changes nothing.
void SlopeWarden::handleKey(int, int, bool) {}

void SlopeWarden::reportLeaks() {}

void SlopeWarden::printTerrainStats() {}
