#pragma once

class SlopeWarden;

// The three views of the head-up display. SlopeWarden::drawOverlay chooses
// one a frame and draws it from the overlay origin, with the label colour
// current; viewed is a valid player index.
void drawCountdownView(const SlopeWarden& game);
void drawRaceView(const SlopeWarden& game, unsigned viewed);
// The result lists also take a new downhill or freestyle record.
void drawResultView(SlopeWarden& game);
