/*
 * Runs Dijkstra's search over the terrain grid, from the point nearest the world origin to
 * wherever a step first passes the given depth. The array way holds the best length found so far
 * to each point, and the queue yields the shortest of these first. A step that passes the depth is
 * not queued; it can only lower shortest, which then cuts off longer routes.
 */
#include "skicore/world/courseway.h"

#include "skicore/world/terrainvertices.h"

#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

namespace {

constexpr int kNeighbourSteps[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

// The grid point nearest the world origin.
int summitIndex(const std::vector<Vertex>& grid) {
  int best = 0;
  float bestDistance = std::numeric_limits<float>::max();
  for (int i = 0; i < static_cast<int>(grid.size()); ++i) {
    const Vector3 p = grid[i].position;
    const float distance = p.x * p.x + p.z * p.z;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

}  // namespace

float shortestWayDown(const HeightTable& table, float depth) {
  const std::vector<Vertex> grid = buildTerrainVertices(table);
  std::vector<double> way(grid.size(), std::numeric_limits<double>::infinity());
  using Reached = std::pair<double, int>;
  std::priority_queue<Reached, std::vector<Reached>, std::greater<Reached>> open;
  const int start = summitIndex(grid);
  way[start] = 0.0;
  open.push({0.0, start});
  double shortest = std::numeric_limits<double>::infinity();
  while (!open.empty()) {
    const auto [sofar, from] = open.top();
    open.pop();
    // A point is queued again whenever its way improves, so outdated entries are dropped here.
    if (sofar > way[from] || sofar >= shortest) continue;
    const Vector3 a = grid[from].position;
    if (a.y < depth) {
      shortest = sofar;  // only the summit itself can lie below already
      continue;
    }
    for (const auto& step : kNeighbourSteps) {
      const int row = from / kHeightTableSide + step[0];
      const int column = from % kHeightTableSide + step[1];
      if (row < 0 || row >= kHeightTableSide || column < 0 || column >= kHeightTableSide) continue;
      const int to = gridIndex(row, column);
      const Vector3 b = grid[to].position;
      const double length = (b - a).length();
      if (b.y < depth) {
        // Only the part of the step above the depth counts: from -10 to -30 with depth -15 the
        // share is 5 / 20 = 0.25.
        const double share = (a.y - depth) / (a.y - b.y);
        if (sofar + share * length < shortest) shortest = sofar + share * length;
        continue;
      }
      if (sofar + length < way[to]) {
        way[to] = sofar + length;
        open.push({way[to], to});
      }
    }
  }
  if (std::isinf(shortest)) return -depth;
  return static_cast<float>(shortest);
}
