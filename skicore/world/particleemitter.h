#pragma once
#include "math/vector3.h"
#include "skicore/world/emittercell.h"
#include "skicore/world/particledrawing.h"

#include <vector>

class Terrain;

// Snowfall over the mountain: one EmitterCell per terrain cell, of which only
// the cells in the game's visible-cell list are animated and drawn. Blue quads
// fall fast below 3300 m, white flakes slowly from 3600 m up, a mix between.
class ParticleEmitter {
 public:
  // The parameters and the visible-cell list stay the caller's and are read at
  // every use. Needs a current OpenGL context; reseeds the random generator
  // with the current time when done.
  ParticleEmitter(float* density, Vector3* emitHeight, Vector3* fallVelocity, Vector3* wind, Terrain* terrain,
                  int* visibleQuads, unsigned* visibleQuadCount);
  ~ParticleEmitter();
  ParticleEmitter(const ParticleEmitter&) = delete;
  ParticleEmitter& operator=(const ParticleEmitter&) = delete;

  // One frame: moves the listed cells' snow (every frame while frames are
  // shorter than 0.04 s, else every third frame by the time collected), then
  // draws it.
  void update(float dt);
  // Every cell keeps its snow once it has been in view. Emptied between races,
  // the cells of one race's views hold snow, not every cell ever seen.
  void empty();
  void printVisible() const;

  const EmitterCell& getCell(int index) const { return cells.at(index); }
  unsigned getQuadList() const { return lists.quadList; }
  unsigned getFlakeList() const { return lists.flakeList; }

 private:
  std::vector<EmitterCell> cells;
  float* density;
  Vector3* emitHeight;
  Vector3* fallVelocity;
  Vector3* wind;
  Terrain* terrain;
  float accumulatedTime = 0.0f;
  int frameCount = 0;
  int* visibleQuads;
  unsigned* visibleQuadCount;
  ParticleLists lists;
  const Vector3 quadScale{4.0f, 4.0f, 4.0f};
  const Vector3 flakeScale{2.0f, 2.0f, 2.0f};
  const Vector3 quadJitter{0.1f, 0.0f, 0.1f};
  const Vector3 flakeJitter{0.2f, 0.1f, 0.2f};
};
