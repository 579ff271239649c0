#pragma once
#include "skicore/world/heighttable.h"

// The shortest way over the ground from the summit, where every race starts,
// down to the height depth (world y, below 0), in metres. It runs from grid
// point to grid point, each step a straight line to one of the eight
// neighbours, and ends where a step passes the depth. A table that never
// reaches the depth gives the depth itself: no way down is shorter.
float shortestWayDown(const HeightTable& table, float depth);
