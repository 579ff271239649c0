#pragma once
#include "math/vector3.h"
#include "skicore/world/particle.h"

#include <memory>
#include <vector>

class ParticleRun;
class Terrain;

// What every cell of one emitter shares: the two particle kinds' display lists,
// velocity scales and drift amplitudes, and the game's snowfall parameters,
// which are read at every use so that the game can change them at run time.
struct SnowfallSetup {
  unsigned quadList = 0;
  unsigned flakeList = 0;
  const Vector3* quadScale = nullptr;
  const Vector3* flakeScale = nullptr;
  const Vector3* quadJitter = nullptr;
  const Vector3* flakeJitter = nullptr;
  const float* density = nullptr;        // particles per square metre per fall time
  const Vector3* emitHeight = nullptr;   // y: top of the layer above the ground
  const Vector3* fallVelocity = nullptr;  // base velocity in m/s (y < 0)
  const Vector3* wind = nullptr;         // added to every particle in m/s
  const Terrain* terrain = nullptr;
};

// The snow over one terrain cell: particles emitted in a layer above its
// ground, falling with a random drift, taken back when they reach the ground
// and kept for reuse.
class EmitterCell {
 public:
  enum Kind { kQuads = 1, kFlakes = 2, kBoth = 3 };

  EmitterCell();
  // corners: north-west, south-west, south-east, north-east.
  EmitterCell(const Vector3 corners[4], int kind, const SnowfallSetup& setup);
  EmitterCell(EmitterCell&&) = default;
  EmitterCell& operator=(EmitterCell&&) = default;
  EmitterCell(const EmitterCell&) = delete;
  EmitterCell& operator=(const EmitterCell&) = delete;

  // Moves every particle by dt (prefilling the cell first when it is new);
  // returns the number of active particles.
  int update(float dt);
  // Emits the particles that dt of snowfall brings; returns how many.
  int spawn(float dt);
  // Fills the whole layer from the ground up in one go.
  void prefill();
  void emit(float x, float y, float z);
  void acquireParticle(float x, float y, float z);
  // Takes back the particles below the ground; returns the active count.
  int recycle();
  // Hands every active particle to the frame's run; returns the active count.
  int draw(ParticleRun& run) const;
  // Gives back the memory of every particle: the cell is as before its first
  // update, and prefills at its next.
  void empty();

  int getActiveCount() const { return static_cast<int>(activeParticles.size()); }
  int getFreeCount() const { return static_cast<int>(freeParticles.size()); }
  const Particle& getActiveParticle(int i) const { return *activeParticles.at(i); }
  int getKind() const { return kind; }
  float getArea() const { return area; }
  float getCarry() const { return carry; }
  bool isPrefilled() const { return prefilled; }

 private:
  float fallTime() const;

  Vector3 corners[4];
  std::vector<std::unique_ptr<Particle>> activeParticles;
  std::vector<std::unique_ptr<Particle>> freeParticles;
  SnowfallSetup setup;
  float carry = 0.0f;
  bool prefilled = false;
  int kind = kQuads;
  float area = 0.0f;
  Vector3 minXCorner, maxXCorner, minZCorner, maxZCorner;
};
