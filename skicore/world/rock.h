#pragma once
#include "skicore/world/sharedmodelobstacle.h"

// A boulder of about 3 m, textured from "../textures/rock.bmp", with a red
// "Rock" label above it.
class Rock : public SharedModelObstacle<Rock> {
 public:
  Rock() = default;

 private:
  friend class SharedModelObstacle<Rock>;
  static const ObstacleClass kClass;
  static void drawModel(const TextureObject& texture);
};
