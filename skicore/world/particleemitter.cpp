/*
 * Fills a grid of snow cells from the terrain's vertices and, once a frame, advances and draws
 * those that the caller's visible-cell list names. The constructor builds the two display lists
 * first, because each cell is set up with their names. An update moves, spawns and recycles cell
 * by cell, then hands the same cells to one ParticleRun that draws them together.
 */
#include "skicore/world/particleemitter.h"

#include "platform/clock.h"
#include "platform/random.h"
#include "math/color.h"
#include "skicore/world/terrain.h"
#include "skicore/world/terrainvertices.h"

#include <GL/gl.h>

#include <cassert>
#include <iostream>
#include <vector>

namespace {

// Frames at least this long move the snow only every kSlowFrameStep frames.
constexpr float kFastFrame = 0.04f;
constexpr int kSlowFrameStep = 3;

// The kind by the colour of the cell's north-west vertex: flakes on snow, a mix
// on rock, quads elsewhere (the two marker colours of cells 0 and 1 included).
int kindOf(Color c) {
  if (c == Color(1.0f, 1.0f, 1.0f)) return EmitterCell::kFlakes;
  if (c == Color(0.7f, 0.7f, 0.7f)) return EmitterCell::kBoth;
  return EmitterCell::kQuads;
}

}  // namespace

ParticleEmitter::ParticleEmitter(float* density_, Vector3* emitHeight_, Vector3* fallVelocity_, Vector3* wind_,
                                 Terrain* terrain_, int* visibleQuads_, unsigned* visibleQuadCount_)
    : cells(kCellCount),
      density(density_),
      emitHeight(emitHeight_),
      fallVelocity(fallVelocity_),
      wind(wind_),
      terrain(terrain_),
      visibleQuads(visibleQuads_),
      visibleQuadCount(visibleQuadCount_) {
  lists.buildQuadList();
  lists.buildFlakeList();

  std::vector<Vertex> grid;
  grid.reserve(kHeightTableSize);
  // nextVertex continues from the mesh's own cursor, so without the rewind an earlier reader could
  // leave the grid short.
  terrain->rewind();
  Vertex v;
  while (terrain->nextVertex(v)) grid.push_back(v);
  assert(grid.size() == static_cast<std::size_t>(kHeightTableSize));

  const SnowfallSetup setup{lists.quadList, lists.flakeList, &quadScale, &flakeScale, &quadJitter, &flakeJitter,
                            density,  emitHeight, fallVelocity, wind,       terrain};
  for (int r = 0; r < kCellRows; ++r) {
    for (int c = 0; c < kCellColumns; ++c) {
      const Vector3 corners[4] = {grid[gridIndex(r, c)].position, grid[gridIndex(r + 1, c)].position,
                                  grid[gridIndex(r + 1, c + 1)].position, grid[gridIndex(r, c + 1)].position};
      // Row by row: the cell at row 2, column 3 gets index 2 * kCellColumns + 3, the numbering
      // that the visible-cell list must use.
      cells[r * kCellColumns + c] = EmitterCell(corners, kindOf(grid[gridIndex(r, c)].color), setup);
    }
  }
  // Every later random value of the program, the particles' included, comes
  // from the generator seeded here.
  platform::srand(static_cast<uint32_t>(platform::timeSeconds()));
}

ParticleEmitter::~ParticleEmitter() { lists.free(); }

void ParticleEmitter::update(float dt) {
  accumulatedTime += dt;
  frameCount += 1;
  const unsigned count = *visibleQuadCount;
  assert(count <= static_cast<unsigned>(kCellCount));
  // A short frame moves the snow at once by all the time collected: 0.05 s and then 0.03 s give
  // one step of 0.08 s. Three frames of 0.05 s give one step of 0.15 s on the third.
  if (dt < kFastFrame || frameCount >= kSlowFrameStep) {
    for (unsigned i = 0; i < count; ++i) {
      EmitterCell& cell = cells.at(visibleQuads[i]);
      cell.update(accumulatedTime);
      cell.spawn(accumulatedTime);
      cell.recycle();
    }
    accumulatedTime = 0.0f;
    frameCount = 0;
  }
  glPushMatrix();
  {
    // The run submits its batches in its destructor, so this block must close before the matrix is
    // popped.
    ParticleRun run(lists);
    for (unsigned i = 0; i < count; ++i) cells.at(visibleQuads[i]).draw(run);
  }
  glPopMatrix();
}

void ParticleEmitter::empty() {
  for (EmitterCell& cell : cells) cell.empty();
}

void ParticleEmitter::printVisible() const {
  int active = 0;
  for (unsigned i = 0; i < *visibleQuadCount; ++i) active += cells.at(visibleQuads[i]).getActiveCount();
  std::cout << "Visisble: " << active << "\n";
}
