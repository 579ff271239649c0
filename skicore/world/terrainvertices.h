#pragma once
#include "math/color.h"
#include "math/vertex.h"
#include "skicore/world/heighttable.h"

#include <vector>

// The summit is the world origin: map-grid metres minus these give x, y and z.
constexpr float kSummitEasting = 617050.0f;
constexpr float kSummitNorthing = 91675.0f;
constexpr float kSummitAltitude = 4478.0f;

// Altitude bands of the ground colour, in metres above sea level.
constexpr float kSnowLine = 3600.0f;
constexpr float kRockLine = 3300.0f;

// The terrain's texture list, in load order.
enum TerrainTexture { kTreeTexture = 0, kRockTexture = 1, kSnowTexture = 2 };

inline int gridIndex(int row, int column) { return row * kHeightTableSide + column; }

// White at the snow line and above, grey from the rock line, green below.
Color groundColor(float altitude);

// Exactly white gives snow, exactly grey rock, any other colour (the green and
// the two marker colours) the tree texture.
int textureIndexOf(Color c);

// The 81 x 81 mesh vertices of a height table, at gridIndex(row, column): world
// positions, ground colours and normals from the neighbouring entries. The
// outer ring has no normal. The north-west corner is marked red with an upward
// normal and its eastern neighbour yellow, so the mesh's orientation shows.
std::vector<Vertex> buildTerrainVertices(const HeightTable& table);
