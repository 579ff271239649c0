#pragma once
#include "skicore/world/worldobject.h"

#include <memory>
#include <vector>

// No part of a rock or a tree, its label included, lies farther than this
// from its position, in metres.
constexpr float kObstacleReach = 5.0f;

// Draws a race's rocks and trees in order, skipping those wholly outside the
// view of the current matrices. A rock or tree draws the same whatever was
// drawn before it, and sets all the state it leaves (texturing, colour,
// normal, texture coordinate, bound texture, raster position) without regard
// to what it found; so with the last one always drawn the state afterwards is
// that of drawing them all. While a class has no model that holds no longer,
// and every obstacle is drawn.
void drawObstaclesInView(const std::vector<std::unique_ptr<WorldObject>>& obstacles);
