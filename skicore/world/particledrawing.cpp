#include "skicore/world/particledrawing.h"

#include "skicore/world/displaylists.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <vector>

namespace {

const Vector3 kQuadColour(0.0f, 0.0f, 0.7f);
const Vector3 kFlakeColour(1.0f, 1.0f, 1.0f);
// The normals of the flake's two stars; the second is what the list leaves.
const Vector3 kFlakeFrontNormal(0.0f, 0.0f, 2.0f);
const Vector3 kFlakeSideNormal(2.0f, 0.0f, 0.0f);

// The flake: a six-pointed star of this width and height, drawn twice, crossed.
constexpr float kFlakeSize = 0.15f;
constexpr int kFlakeFanPoints = 14;

// No particle's shape reaches farther than this from its position (the
// flake's points lie within 0.09 m).
constexpr float kParticleReach = 0.2f;

void colour(Vector3 c) { glColor3f(c.x, c.y, c.z); }
void normal(Vector3 n) { glNormal3f(n.x, n.y, n.z); }

// A fan's centre, then its rim, facing along z or turned into the y-z plane.
std::array<Vector3, kFlakeFanPoints> flakeFanPoints(bool isTurned) {
  const float w = kFlakeSize, h = kFlakeSize;
  const float rim[kFlakeFanPoints - 1][2] = {
      {0, h / 2},           {w / 10, h / 6},  {w / 2, h / 3},   {w / 6, 0},       {w / 2, -h / 3},
      {w / 10, -h / 6},     {0, -h / 2},      {-w / 10, -h / 6}, {-w / 2, -h / 3}, {-w / 6, 0},
      {-w / 2, h / 3},      {-w / 10, h / 6}, {0, h / 2},
  };
  std::array<Vector3, kFlakeFanPoints> points;
  points[0] = Vector3(0.0f, 0.0f, 0.0f);
  for (int i = 1; i < kFlakeFanPoints; ++i) {
    const float x = rim[i - 1][0], y = rim[i - 1][1];
    points[i] = isTurned ? Vector3(0.0f, y, x) : Vector3(x, y, 0.0f);
  }
  return points;
}

void flakeFan(bool isTurned) {
  glBegin(GL_TRIANGLE_FAN);
  normal(isTurned ? kFlakeSideNormal : kFlakeFrontNormal);
  for (const Vector3& p : flakeFanPoints(isTurned)) glVertex3f(p.x, p.y, p.z);
  glEnd();
}

const Vector3 kQuadCorners[4] = {
    {-0.03f, 0.05f, 0.0f}, {-0.03f, -0.05f, 0.0f}, {0.03f, -0.05f, 0.0f}, {0.03f, 0.05f, 0.0f}};

void quadShape() {
  glBegin(GL_QUADS);
  for (const Vector3& p : kQuadCorners) glVertex3f(p.x, p.y, p.z);
  glEnd();
}

void flakeShape() {
  flakeFan(false);
  flakeFan(true);
}

// The flake's points, both fans one after the other, and its triangles as
// indices into them, in the fans' order.
constexpr int kFlakePoints = 2 * kFlakeFanPoints;
constexpr int kFlakeTriangles = 2 * (kFlakeFanPoints - 2);

std::array<Vector3, kFlakePoints> flakePoints() {
  std::array<Vector3, kFlakePoints> points;
  for (int turned = 0; turned < 2; ++turned) {
    const std::array<Vector3, kFlakeFanPoints> fan = flakeFanPoints(turned == 1);
    std::copy(fan.begin(), fan.end(), points.begin() + turned * kFlakeFanPoints);
  }
  return points;
}

std::array<GLuint, 3 * kFlakeTriangles> flakeTriangleIndices() {
  std::array<GLuint, 3 * kFlakeTriangles> indices;
  std::size_t n = 0;
  for (GLuint fan = 0; fan < 2 * kFlakeFanPoints; fan += kFlakeFanPoints) {
    for (GLuint i = 1; i + 1 < kFlakeFanPoints; ++i) {
      indices[n++] = fan;
      indices[n++] = fan + i;
      indices[n++] = fan + i + 1;
    }
  }
  return indices;
}

// The list's name, or 0 when OpenGL has none left.
unsigned compiledList(unsigned list, Vector3 c, void (*shape)()) {
  const unsigned name = reuseOrNewListName(list, std::cout);
  if (name == 0) return 0;
  glNewList(name, GL_COMPILE);
  colour(c);
  shape();
  glEndList();
  return name;
}

void setCapability(GLenum cap, bool isOn) {
  if (isOn)
    glEnable(cap);
  else
    glDisable(cap);
}

}  // namespace

void ParticleLists::noteEnabled() {
  wasTextured = glIsEnabled(GL_TEXTURE_2D);
  wasCulling = glIsEnabled(GL_CULL_FACE);
  wasLit = glIsEnabled(GL_LIGHTING);
}

void ParticleLists::buildQuadList() {
  noteEnabled();
  quadList = compiledList(quadList, kQuadColour, quadShape);
}

void ParticleLists::buildFlakeList() {
  noteEnabled();
  flakeList = compiledList(flakeList, kFlakeColour, flakeShape);
}

void ParticleLists::free() {
  if (quadList != 0) glDeleteLists(quadList, 1);
  if (flakeList != 0) glDeleteLists(flakeList, 1);
  quadList = flakeList = 0;
}

ParticleRun::ParticleRun(const ParticleLists& lists_) : lists(lists_) {
  // A list cannot vanish while the run draws: one test each serves every particle.
  isQuadListValid = glIsList(lists.quadList);
  isFlakeListValid = glIsList(lists.flakeList);
  wasLitBefore = glIsEnabled(GL_LIGHTING);
}

ParticleRun::Kind ParticleRun::kindOf(const Particle& particle) const {
  if (isQuadListValid && particle.displayList == lists.quadList) return Kind::quad;
  if (isFlakeListValid && particle.displayList == lists.flakeList) return Kind::flake;
  return Kind::none;  // its list could not be built: it draws nothing and changes nothing
}

void ParticleRun::draw(const Particle& particle) {
  const Kind kind = kindOf(particle);
  if (kind == Kind::none) return;
  lastKind = kind;
  const bool isFlake = kind == Kind::flake;
  const bool wasFlakeBefore = hasFlake;
  if (isFlake) hasFlake = true;
  if (!view.mayShow(particle.position, kParticleReach)) return;
  if (isFlake) {
    static const std::array<Vector3, kFlakePoints> flake = flakePoints();
    static const std::array<GLuint, 3 * kFlakeTriangles> triangles = flakeTriangleIndices();
    const GLuint first = static_cast<GLuint>(flakes.size() / 3);
    for (GLuint i : triangles) flakeTriangles.push_back(first + i);
    place(flake.data(), flake.size(), particle.position, flakes);
  } else {
    place(kQuadCorners, 4, particle.position, wasFlakeBefore ? quadsAfterAFlake : quadsBeforeAnyFlake);
  }
}

void ParticleRun::place(const Vector3* shape, std::size_t count, Vector3 at, std::vector<float>& batch) {
  const std::size_t start = batch.size();
  batch.resize(start + 3 * count);
  float* out = batch.data() + start;
  for (std::size_t i = 0; i < count; ++i) {
    *out++ = shape[i].x + at.x;
    *out++ = shape[i].y + at.y;
    *out++ = shape[i].z + at.z;
  }
}

// Drawn in three batches, the depth test keeping the picture what particle
// by particle gave: the quads lit as the lights were before the run, the
// unlit flakes, and the quads after a flake, lit as at build time and facing
// as its last fan left the normal.
ParticleRun::~ParticleRun() {
  if (lastKind == Kind::none) return;
  const bool isAnyDrawn = !(quadsBeforeAnyFlake.empty() && flakes.empty() && quadsAfterAFlake.empty());
  if (isAnyDrawn) {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    drawBatch(quadsBeforeAnyFlake, kQuadColour, wasLitBefore);
    drawBatch(flakes, kFlakeColour, false, &flakeTriangles);
    if (!quadsAfterAFlake.empty()) normal(kFlakeSideNormal);
    drawBatch(quadsAfterAFlake, kQuadColour, lists.wasLit);
    glDisableClientState(GL_VERTEX_ARRAY);
  }
  colour(lastKind == Kind::quad ? kQuadColour : kFlakeColour);
  if (hasFlake) normal(kFlakeSideNormal);
  setCapability(GL_TEXTURE_2D, lists.wasTextured);
  setCapability(GL_CULL_FACE, lists.wasCulling);
  setCapability(GL_LIGHTING, hasFlake ? lists.wasLit : wasLitBefore);
}

// Quads as they come, or the triangles that the indices pick.
void ParticleRun::drawBatch(const std::vector<float>& batch, Vector3 c, bool isLit,
                            const std::vector<GLuint>* triangles) {
  if (batch.empty()) return;
  setCapability(GL_LIGHTING, isLit);
  colour(c);
  glVertexPointer(3, GL_FLOAT, 0, batch.data());
  if (triangles)
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triangles->size()), GL_UNSIGNED_INT, triangles->data());
  else
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(batch.size() / 3));
}
