#include "skicore/world/particledrawing.h"

#include "skicore/world/displaylists.h"
#include "skicore/world/windowprojection.h"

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

// The flake's two fans as triangles over their distinct points: the fans
// share their centre and their top and bottom points.
struct FlakeMesh {
  std::vector<Vector3> points;
  std::vector<GLuint> triangles;  // three indices into points each, in the fans' order
};

FlakeMesh flakeMesh() {
  FlakeMesh mesh;
  const auto indexOf = [&mesh](Vector3 p) {
    const auto found = std::find(mesh.points.begin(), mesh.points.end(), p);
    if (found != mesh.points.end()) return static_cast<GLuint>(found - mesh.points.begin());
    mesh.points.push_back(p);
    return static_cast<GLuint>(mesh.points.size() - 1);
  };
  for (bool isTurned : {false, true}) {
    const std::array<Vector3, kFlakeFanPoints> fan = flakeFanPoints(isTurned);
    for (int i = 1; i + 1 < kFlakeFanPoints; ++i)
      for (const Vector3& p : {fan[0], fan[i], fan[i + 1]}) mesh.triangles.push_back(indexOf(p));
  }
  return mesh;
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
    addFlake(particle.position);
  } else {
    place(kQuadCorners, 4, particle.position, wasFlakeBefore ? quadsAfterAFlake : quadsBeforeAnyFlake);
  }
}

// A far flake is a few pixels wide, and most of its triangles lie between
// pixel centres: those draw no fragment and are left out.
void ParticleRun::addFlake(Vector3 at) {
  static const FlakeMesh flake = flakeMesh();
  const std::size_t count = flake.points.size();
  std::vector<float>& x = windowX;
  std::vector<float>& y = windowY;
  x.resize(count);
  y.resize(count);
  bool isProjected = true;
  for (std::size_t i = 0; i < count && isProjected; ++i) isProjected = window.project(flake.points[i] + at, x[i], y[i]);
  const GLuint first = static_cast<GLuint>(flakes.size() / 3);
  const std::size_t before = flakeTriangles.size();
  for (std::size_t t = 0; t < flake.triangles.size(); t += 3) {
    const GLuint a = flake.triangles[t], b = flake.triangles[t + 1], c = flake.triangles[t + 2];
    if (isProjected && !holdsPixelCentre(std::min({x[a], x[b], x[c]}), std::max({x[a], x[b], x[c]}),
                                         std::min({y[a], y[b], y[c]}), std::max({y[a], y[b], y[c]})))
      continue;
    flakeTriangles.insert(flakeTriangles.end(), {first + a, first + b, first + c});
  }
  if (flakeTriangles.size() > before) place(flake.points.data(), count, at, flakes);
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
