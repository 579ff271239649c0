#pragma once
#include "skicore/racers/player.h"

#include <memory>
#include <vector>

// Draws the racers in order, skipping those wholly outside the view of the
// current matrices. Each racer with its figure list sets all the state it
// leaves, so with the last one always drawn the state afterwards is that of
// drawing them all; while a figure has no list, every racer is drawn.
void drawRacersInView(const std::vector<std::unique_ptr<Player>>& racers);
