#pragma once
// Shared by the skicore tests: synthetic height tables.
#include "skicore/world/heighttable.h"
#include "skicore/world/terraincells.h"
#include "skicore/world/terrainvertices.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skicoretest {

// A table on the game's grid whose altitude at (row, column) is given.
inline std::unique_ptr<HeightTable> gridTable(const std::function<float(int row, int column)>& altitude) {
  auto table = std::make_unique<HeightTable>();
  for (int row = 0; row < kHeightTableSide; ++row)
    for (int column = 0; column < kHeightTableSide; ++column)
      (*table)[gridIndex(row, column)] = {616000.0f + 25.0f * column, 92700.0f - 25.0f * row, altitude(row, column)};
  return table;
}

// Ground rising 0.2 m per metre eastward and 0.1 m per metre northward, with
// the origin at 4000 m: every height on it, inside the grid and beyond, is known.
constexpr float kPlaneEast = 0.2f;
constexpr float kPlaneNorth = 0.1f;
constexpr float kPlaneAltitudeAtOrigin = 4000.0f;
inline float planeHeight(float x, float z) {
  return kPlaneAltitudeAtOrigin - kSummitAltitude + kPlaneEast * x + kPlaneNorth * z;
}
inline std::unique_ptr<HeightTable> planeTable() {
  return gridTable([](int row, int column) {
    return kPlaneAltitudeAtOrigin + kPlaneEast * (25.0f * column - 1050.0f) + kPlaneNorth * (1025.0f - 25.0f * row);
  });
}

inline TerrainCells cellsOf(const HeightTable& table) {
  TerrainCells cells;
  cells.build(buildTerrainVertices(table), std::vector<unsigned>(kCellCount, 0));
  return cells;
}

}  // namespace skicoretest
