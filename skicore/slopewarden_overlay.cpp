// The head-up display and the result screens.
#include "skicore/slopewarden.h"

// Arrives with the head-up display; until then a frame shows no texts of the game.
void SlopeWarden::drawOverlay() {}
