#include "skicore/slopewarden.h"

// The world, the players, the menus and the key meanings fill these in as they
// arrive; until then a frame, a key or a menu choice changes nothing.

SlopeWarden::SlopeWarden() = default;

void SlopeWarden::load() {}

void SlopeWarden::tick() {}

void SlopeWarden::handleKey(int, int, bool) {}

void SlopeWarden::reportLeaks() {}

void SlopeWarden::printTerrainStats() {}

void SlopeWarden::menuCallback(Menu*, unsigned) {}
