#include "skicore/world/particleemitter.h"

#include <GL/gl.h>

#include <cassert>
#include <initializer_list>
#include <iostream>
#include <vector>

#include "math/color.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "skicore/world/displaylists.h"
#include "skicore/world/terrain.h"
#include "skicore/world/terrainvertices.h"

namespace {

// Frames at least this long move the snow only every kSlowFrameStep frames.
constexpr float kFastFrame = 0.04f;
constexpr int kSlowFrameStep = 3;

// The flake: a six-pointed star of this width and height, drawn twice, crossed.
constexpr float kFlakeSize = 0.15f;
constexpr int kFlakeRimPoints = 13;

// Restores at destruction whichever of the capabilities were enabled at
// construction. Queries are not compiled into lists, so the state at build
// time decides what the list enables again.
class EnabledAtBuild {
 public:
  EnabledAtBuild(std::initializer_list<GLenum> caps) {
    for (GLenum cap : caps)
      if (glIsEnabled(cap)) wasOn[count++] = cap;
  }
  void enableAgain() const {
    for (int i = 0; i < count; ++i) glEnable(wasOn[i]);
  }

 private:
  GLenum wasOn[3] = {};
  int count = 0;
};

// The kind by the colour of the cell's north-west vertex: flakes on snow, a mix
// on rock, quads elsewhere (the two marker colours of cells 0 and 1 included).
int kindOf(Color c) {
  if (c == Color(1.0f, 1.0f, 1.0f)) return EmitterCell::kFlakes;
  if (c == Color(0.7f, 0.7f, 0.7f)) return EmitterCell::kBoth;
  return EmitterCell::kQuads;
}

void flakeFan(bool isTurned) {
  const float w = kFlakeSize, h = kFlakeSize;
  const float rim[kFlakeRimPoints][2] = {
      {0, h / 2},           {w / 10, h / 6},  {w / 2, h / 3},   {w / 6, 0},       {w / 2, -h / 3},
      {w / 10, -h / 6},     {0, -h / 2},      {-w / 10, -h / 6}, {-w / 2, -h / 3}, {-w / 6, 0},
      {-w / 2, h / 3},      {-w / 10, h / 6}, {0, h / 2},
  };
  glBegin(GL_TRIANGLE_FAN);
  if (isTurned)
    glNormal3f(2.0f, 0.0f, 0.0f);
  else
    glNormal3f(0.0f, 0.0f, 2.0f);
  glVertex3f(0.0f, 0.0f, 0.0f);
  for (const auto& p : rim) {
    if (isTurned)
      glVertex3f(0.0f, p[1], p[0]);  // (x, y, 0) turned into the y-z plane
    else
      glVertex3f(p[0], p[1], 0.0f);
  }
  glEnd();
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
  buildQuadList();
  buildFlakeList();

  std::vector<Vertex> grid;
  grid.reserve(kHeightTableSize);
  terrain->rewind();
  Vertex v;
  while (terrain->nextVertex(v)) grid.push_back(v);
  assert(grid.size() == static_cast<std::size_t>(kHeightTableSize));

  const SnowfallSetup setup{quadList, flakeList, &quadScale, &flakeScale, &quadJitter, &flakeJitter,
                            density,  emitHeight, fallVelocity, wind,       terrain};
  for (int r = 0; r < kCellRows; ++r) {
    for (int c = 0; c < kCellColumns; ++c) {
      const Vector3 corners[4] = {grid[gridIndex(r, c)].position, grid[gridIndex(r + 1, c)].position,
                                  grid[gridIndex(r + 1, c + 1)].position, grid[gridIndex(r, c + 1)].position};
      cells[r * kCellColumns + c] = EmitterCell(corners, kindOf(grid[gridIndex(r, c)].color), setup);
    }
  }
  // Every later random value of the program, the particles' included, comes
  // from the generator seeded here.
  platform::srand(static_cast<uint32_t>(platform::timeSeconds()));
}

ParticleEmitter::~ParticleEmitter() {
  if (quadList != 0) glDeleteLists(quadList, 1);
  if (flakeList != 0) glDeleteLists(flakeList, 1);
}

void ParticleEmitter::update(float dt) {
  accumulatedTime += dt;
  frameCount += 1;
  const unsigned count = *visibleQuadCount;
  assert(count <= static_cast<unsigned>(kCellCount));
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
  for (unsigned i = 0; i < count; ++i) cells.at(visibleQuads[i]).draw();
  glPopMatrix();
}

void ParticleEmitter::printVisible() const {
  int active = 0;
  for (unsigned i = 0; i < *visibleQuadCount; ++i) active += cells.at(visibleQuads[i]).getActiveCount();
  std::cout << "Visisble: " << active << "\n";
}

void ParticleEmitter::buildQuadList() {
  const unsigned list = reuseOrNewListName(quadList, std::cout);
  if (list == 0) return;
  quadList = list;
  const EnabledAtBuild enabled{GL_TEXTURE_2D, GL_CULL_FACE};
  glNewList(quadList, GL_COMPILE);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);
  glColor3f(0.0f, 0.0f, 0.7f);
  glBegin(GL_QUADS);
  glVertex3f(-0.03f, 0.05f, 0.0f);
  glVertex3f(-0.03f, -0.05f, 0.0f);
  glVertex3f(0.03f, -0.05f, 0.0f);
  glVertex3f(0.03f, 0.05f, 0.0f);
  glEnd();
  enabled.enableAgain();
  glEndList();
}

void ParticleEmitter::buildFlakeList() {
  const unsigned list = reuseOrNewListName(flakeList, std::cout);
  if (list == 0) return;
  flakeList = list;
  const EnabledAtBuild enabled{GL_TEXTURE_2D, GL_CULL_FACE, GL_LIGHTING};
  glNewList(flakeList, GL_COMPILE);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glColor3f(1.0f, 1.0f, 1.0f);
  flakeFan(false);
  flakeFan(true);
  enabled.enableAgain();
  glEndList();
}
