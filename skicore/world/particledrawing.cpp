#include "skicore/world/particledrawing.h"

#include "skicore/world/displaylists.h"

#include <GL/gl.h>

#include <iostream>

namespace {

const Vector3 kQuadColour(0.0f, 0.0f, 0.7f);
const Vector3 kFlakeColour(1.0f, 1.0f, 1.0f);
// The normals of the flake's two stars; the second is what the list leaves.
const Vector3 kFlakeFrontNormal(0.0f, 0.0f, 2.0f);
const Vector3 kFlakeSideNormal(2.0f, 0.0f, 0.0f);

// The flake: a six-pointed star of this width and height, drawn twice, crossed.
constexpr float kFlakeSize = 0.15f;
constexpr int kFlakeRimPoints = 13;

// No particle's shape reaches farther than this from its position (the
// flake's points lie within 0.09 m).
constexpr float kParticleReach = 0.2f;

void colour(Vector3 c) { glColor3f(c.x, c.y, c.z); }
void normal(Vector3 n) { glNormal3f(n.x, n.y, n.z); }

void flakeFan(bool isTurned) {
  const float w = kFlakeSize, h = kFlakeSize;
  const float rim[kFlakeRimPoints][2] = {
      {0, h / 2},           {w / 10, h / 6},  {w / 2, h / 3},   {w / 6, 0},       {w / 2, -h / 3},
      {w / 10, -h / 6},     {0, -h / 2},      {-w / 10, -h / 6}, {-w / 2, -h / 3}, {-w / 6, 0},
      {-w / 2, h / 3},      {-w / 10, h / 6}, {0, h / 2},
  };
  glBegin(GL_TRIANGLE_FAN);
  normal(isTurned ? kFlakeSideNormal : kFlakeFrontNormal);
  glVertex3f(0.0f, 0.0f, 0.0f);
  for (const auto& p : rim) {
    if (isTurned)
      glVertex3f(0.0f, p[1], p[0]);  // (x, y, 0) turned into the y-z plane
    else
      glVertex3f(p[0], p[1], 0.0f);
  }
  glEnd();
}

void quadShape() {
  glBegin(GL_QUADS);
  glVertex3f(-0.03f, 0.05f, 0.0f);
  glVertex3f(-0.03f, -0.05f, 0.0f);
  glVertex3f(0.03f, -0.05f, 0.0f);
  glVertex3f(0.03f, 0.05f, 0.0f);
  glEnd();
}

void flakeShape() {
  flakeFan(false);
  flakeFan(true);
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
  wasLitBefore = isLit = glIsEnabled(GL_LIGHTING);
}

ParticleRun::Kind ParticleRun::kindOf(const Particle& particle) const {
  if (isQuadListValid && particle.displayList == lists.quadList) return Kind::quad;
  if (isFlakeListValid && particle.displayList == lists.flakeList) return Kind::flake;
  return Kind::none;  // its list could not be built: it draws nothing and changes nothing
}

void ParticleRun::setLighting(bool isOn) {
  if (isLit == isOn) return;
  setCapability(GL_LIGHTING, isOn);
  isLit = isOn;
}

void ParticleRun::draw(const Particle& particle) {
  const Kind kind = kindOf(particle);
  if (kind == Kind::none) return;
  lastKind = kind;
  const bool isFlake = kind == Kind::flake;
  if (!view.mayShow(particle.position, kParticleReach)) {
    if (isFlake) hasFlake = isFlakeNormalDue = true;
    return;
  }
  if (!hasSwitchedOff) {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    hasSwitchedOff = true;
  }
  if (isFlake) {
    setLighting(false);
    hasFlake = true;
    isFlakeNormalDue = false;
  } else {
    setLighting(hasFlake ? lists.wasLit : wasLitBefore);
    if (isFlakeNormalDue) normal(kFlakeSideNormal);
    isFlakeNormalDue = false;
  }
  glPushMatrix();
  glTranslatef(particle.position.x, particle.position.y, particle.position.z);
  glCallList(particle.displayList);
  glPopMatrix();
}

ParticleRun::~ParticleRun() {
  if (lastKind == Kind::none) return;
  colour(lastKind == Kind::quad ? kQuadColour : kFlakeColour);
  if (isFlakeNormalDue) normal(kFlakeSideNormal);
  setCapability(GL_TEXTURE_2D, lists.wasTextured);
  setCapability(GL_CULL_FACE, lists.wasCulling);
  setLighting(hasFlake ? lists.wasLit : wasLitBefore);
}
