/*
 * Stores one quad per cell and answers ground queries by turning a position into a cell number and
 * asking that quad. The number is clamped to the grid but the position is passed on unchanged,
 * which is how a border cell's plane continues outside. Queries mean something only after build
 * has filled the cells.
 */
#include "skicore/world/terraincells.h"

#include "skicore/world/terrainvertices.h"

#include <cassert>

namespace {

// Truncation toward zero after clamping in float: the conversion is defined
// for every input, and finite values keep their cell.
int clampedCellCoordinate(float cells, int count) {
  // With count 80, -0.3 gives 0, 5.9 gives 5 and 79.4 gives 79.
  if (!(cells > 0.0f)) return 0;  // NaN too
  if (cells >= static_cast<float>(count - 1)) return count - 1;
  return static_cast<int>(cells);
}

}  // namespace

TerrainCells::TerrainCells() : cells(kCellCount) {}

void TerrainCells::build(const std::vector<Vertex>& grid, const std::vector<unsigned>& lists) {
  assert(grid.size() == static_cast<std::size_t>(kHeightTableSize));
  assert(lists.size() == static_cast<std::size_t>(kCellCount));
  for (int r = 0; r < kCellRows; ++r) {
    for (int c = 0; c < kCellColumns; ++c) {
      const int index = r * kCellColumns + c;
      cells[index] = Quad(grid[gridIndex(r + 1, c)], grid[gridIndex(r, c)], grid[gridIndex(r, c + 1)],
                          grid[gridIndex(r + 1, c + 1)], lists[index]);
    }
  }
}

int TerrainCells::indexAt(Vector3 p) {
  const int column = clampedCellCoordinate((p.x - kWestEdge) / Quad::kSize, kCellColumns);
  // Rows count southward while z grows northward, hence edge minus z: z = 1025 gives row 0.
  const int row = clampedCellCoordinate((kNorthEdge - p.z) / Quad::kSize, kCellRows);
  return row * kCellColumns + column;
}

float TerrainCells::heightAboveGround(Vector3 p) const { return p.y - cells[indexAt(p)].getHeight(p.x, p.z); }

Vector3 TerrainCells::groundNormal(Vector3 p) const { return cells[indexAt(p)].getNormal(p); }

Quad& TerrainCells::operator[](int index) {
  assert(index >= 0 && index < kCellCount);
  return cells[index];
}

const Quad& TerrainCells::operator[](int index) const {
  assert(index >= 0 && index < kCellCount);
  return cells[index];
}
