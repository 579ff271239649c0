#pragma once
#include "math/vector3.h"

// What a world object is; the collision message of network play carries the
// player and obstacle values, so they are fixed.
enum class ObjectKind { Player = 1, Gate = 2, Obstacle = 4 };

// Everything that stands on the mountain and can be hit: racers, gates and
// obstacles. Owners delete them through this base.
class WorldObject {
 public:
  WorldObject() = default;
  WorldObject(Vector3 position, Vector3 rotation, float radius);
  virtual ~WorldObject() = default;

  virtual ObjectKind getKind() const = 0;
  virtual void draw() = 0;

  Vector3 getPosition() const { return position; }
  void setPosition(Vector3 p) { position = p; }
  Vector3 getRotation() const { return rotation; }
  void setRotation(Vector3 r) { rotation = r; }
  float getRadius() const { return radius; }

  void move(float dx, float dy, float dz) { position += Vector3(dx, dy, dz); }
  void moveBy(Vector3 d) { position += d; }
  // Adds the angles (degrees) and brings each component above 360 down by 360
  // once; unlike Mesh::rotate there is no loop and no lower wrap.
  void rotate(float ax, float ay, float az);

 protected:
  Vector3 position;
  Vector3 rotation;  // degrees about x, y and z, applied in that order
  float radius = 1.0f;
};

// The two spheres overlap (touching is not enough); an object always collides
// with itself.
bool collides(const WorldObject* a, const WorldObject* b);

// The racer is within reach of the gate and no more than 0.1 m beyond the
// gate's plane on its local -z side; only the gate's yaw counts.
bool passesGate(const WorldObject* gate, const WorldObject* racer);
