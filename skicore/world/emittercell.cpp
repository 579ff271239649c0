#include "skicore/world/emittercell.h"

#include "platform/random.h"
#include "skicore/world/particledrawing.h"
#include "skicore/world/terrain.h"

#include <cmath>
#include <utility>

namespace {

// A particle's drift is drawn anew after this many seconds.
constexpr float kDriftInterval = 0.8f;

// Random values scaled by 32768, not 32767, stay below the top of their range.
constexpr float kRandRange = 32768.0f;

float randomIn(float low, float high) { return platform::rand() * (high - low) / kRandRange + low; }

// In [-a, a).
float drift(float a) { return platform::rand() * (2.0f * a) / kRandRange - a; }

}  // namespace

EmitterCell::EmitterCell() = default;

EmitterCell::EmitterCell(const Vector3 corners_[4], int kind_, const SnowfallSetup& setup_)
    : corners{corners_[0], corners_[1], corners_[2], corners_[3]}, setup(setup_), kind(kind_) {
  minXCorner = maxXCorner = minZCorner = maxZCorner = corners[0];
  for (int i = 1; i < 4; ++i) {
    const Vector3 p = corners[i];
    if (p.x < minXCorner.x) minXCorner = p;
    if (p.x > maxXCorner.x) maxXCorner = p;
    if (p.z < minZCorner.z) minZCorner = p;
    if (p.z > maxZCorner.z) maxZCorner = p;
  }
  // The shoelace formula on x and z.
  float twiceArea = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const Vector3 a = corners[i], b = corners[(i + 1) % 4];
    twiceArea += a.x * b.z - b.x * a.z;
  }
  area = std::fabs(twiceArea) / 2.0f;
}

float EmitterCell::fallTime() const { return std::fabs(setup.emitHeight->y / setup.fallVelocity->y); }

int EmitterCell::update(float dt) {
  if (!prefilled) prefill();
  const Vector3 fall = *setup.fallVelocity;
  const Vector3 wind = *setup.wind;
  for (auto& p : activeParticles) {
    if (p->age == 0.0f) {
      const Vector3 a = *p->jitterAmplitude;
      p->jitter.x = drift(a.x);
      p->jitter.y = drift(a.y);
      p->jitter.z = drift(a.z);
    }
    p->position += (fall * *p->velocityScale + wind + p->jitter) * dt;
    p->age += dt;
    if (p->age >= kDriftInterval) p->age = 0.0f;
  }
  return getActiveCount();
}

int EmitterCell::spawn(float dt) {
  const float fallSeconds = fallTime();
  // Frame times have no upper bound: after a long stall, no more than one full
  // layer of snow (what the prefill brings) is emitted at once.
  if (dt > fallSeconds) dt = fallSeconds;
  const float amount = dt * (area * *setup.density / fallSeconds) + carry;
  if (!std::isfinite(amount) || amount < 0.0f) {
    carry = 0.0f;
    return 0;
  }
  const int n = static_cast<int>(amount);
  carry = amount - static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    const float x = randomIn(minXCorner.x, maxXCorner.x);
    const float z = randomIn(minZCorner.z, maxZCorner.z);
    const float top = -setup.terrain->getHeightAboveGround(Vector3(x, 0.0f, z)) + setup.emitHeight->y;
    // Spread over the height that a particle falling at the base velocity
    // crosses in dt.
    const float low = top + dt * setup.fallVelocity->y;
    const float y = randomIn(low, top);
    emit(x, y, z);
  }
  return n;
}

void EmitterCell::prefill() {
  spawn(fallTime());
  prefilled = true;
}

void EmitterCell::emit(float x, float y, float z) {
  acquireParticle(x, y, z);
  Particle& p = *activeParticles.back();
  int k = kind;
  if (k == kBoth) k = platform::rand() % 2 == 0 ? kQuads : kFlakes;
  if (k == kQuads) {
    p.displayList = setup.quadList;
    p.velocityScale = setup.quadScale;
    p.jitterAmplitude = setup.quadJitter;
  } else {
    p.displayList = setup.flakeList;
    p.velocityScale = setup.flakeScale;
    p.jitterAmplitude = setup.flakeJitter;
  }
}

void EmitterCell::acquireParticle(float x, float y, float z) {
  if (freeParticles.empty()) freeParticles.push_back(std::make_unique<Particle>());
  activeParticles.push_back(std::move(freeParticles.back()));
  freeParticles.pop_back();
  Particle& p = *activeParticles.back();
  p.position = Vector3(x, y, z);
  p.age = 0.0f;  // its old drift stays until the next update replaces it
}

int EmitterCell::recycle() {
  std::size_t i = 0;
  while (i < activeParticles.size()) {
    if (setup.terrain->getHeightAboveGround(activeParticles[i]->position) < 0.0f) {
      std::swap(activeParticles[i], activeParticles.back());
      freeParticles.push_back(std::move(activeParticles.back()));
      activeParticles.pop_back();
    } else {
      ++i;
    }
  }
  return getActiveCount();
}

int EmitterCell::draw(ParticleRun& run) const {
  for (const auto& p : activeParticles) run.draw(*p);
  return getActiveCount();
}

void EmitterCell::empty() {
  std::vector<std::unique_ptr<Particle>>().swap(activeParticles);
  std::vector<std::unique_ptr<Particle>>().swap(freeParticles);
  carry = 0.0f;
  prefilled = false;
}
