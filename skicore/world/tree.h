#pragma once
#include "skicore/world/sharedmodelobstacle.h"

// A fir of about 4.4 m: a trunk under five stacked cones textured from
// "../textures/tree.bmp", with a green "Tree" label above it. Building the
// model draws one random turn per cone.
class Tree : public SharedModelObstacle<Tree> {
 public:
  Tree() = default;

 private:
  friend class SharedModelObstacle<Tree>;
  static const ObstacleClass kClass;
  static void drawModel(const TextureObject& texture);
  // A cone standing on the origin, turned by a fresh random draw, with a
  // shallow hollow underneath.
  static void drawCone(float radius, float height, int segments);
};
