#pragma once
#include "math/vector3.h"
#include "math/vertex.h"
#include "skicore/world/quad.h"

#include <vector>

// The 80 x 80 cells of the mountain, cell (row, column) at row * 80 + column,
// row 0 along the northern edge (z = 1025) and column 0 along the western edge
// (x = -1050). The same numbers index the visible-cell list and the snow.
constexpr int kCellColumns = 80;
constexpr int kCellRows = 80;
constexpr int kCellCount = kCellColumns * kCellRows;
constexpr float kWestEdge = -1050.0f;
constexpr float kNorthEdge = 1025.0f;

// The ground as the cells' triangle planes: what stands or moves on the slope
// asks here. Independent of OpenGL, so the ground exists even where a cell's
// display list could not be made.
class TerrainCells {
 public:
  TerrainCells();

  // Cell (r, c) from the vertices (r + 1, c), (r, c), (r, c + 1), (r + 1, c + 1)
  // of the 81 x 81 grid: south-west, north-west, north-east, south-east.
  // lists[i] is cell i's display list (0 for none).
  void build(const std::vector<Vertex>& grid, const std::vector<unsigned>& lists);

  // The cell under p; beyond the edge the nearest border cell. Positions come
  // from the network too: every float, NaN and infinities included, gives a
  // valid index.
  static int indexAt(Vector3 p);
  // p.y minus the ground height; outside the grid the border cell's plane goes on.
  float heightAboveGround(Vector3 p) const;
  // The unit normal of the ground triangle under p.
  Vector3 groundNormal(Vector3 p) const;

  Quad& operator[](int index);
  const Quad& operator[](int index) const;

 private:
  std::vector<Quad> cells;
};
