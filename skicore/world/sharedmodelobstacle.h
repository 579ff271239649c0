#pragma once
#include "platform/random.h"
#include "math/color.h"
#include "math/vector3.h"
#include "imgkit/files/bmpimage.h"
#include "skicore/world/textureobject.h"
#include "skicore/world/worldobject.h"

#include <iostream>
#include <memory>

// A random value 0 .. 32767 as a turn of 0 .. 360 degrees about the vertical
// axis (float division: integer division would give 0 for all but 32767).
float randomTurnDegrees(int r);

// What tells one obstacle class apart from the other.
struct ObstacleClass {
  const char* textureFile;
  const char* firstInstanceMessage;  // on the log stream
  const char* lastInstanceMessage;
  const char* labelText;
  Color labelColor;
  Vector3 labelPosition;  // in the object's own frame
};

// A class's model and its texture, shared by all its instances.
struct SharedModel {
  unsigned displayList = 0;
  std::unique_ptr<BmpImage> texture;
  std::unique_ptr<TextureObject> textureObject;
};

// Compiles a class's shared model: the list name (a list that still exists is
// emptied and reused) and a fresh texture read from file and handed to
// OpenGL, then drawModel, which binds that texture, inside glNewList/glEndList.
// When OpenGL has no name left the message goes to the error stream and
// neither list nor texture is made.
void compileSharedModel(SharedModel& model, const char* textureFile, void (*drawModel)(const TextureObject& texture));

void freeSharedModel(SharedModel& model);

// The shared list, if it exists, at the object's place and turn, and the label,
// which is drawn either way.
void drawObstacle(const WorldObject& object, unsigned displayList, const ObstacleClass& kind);

// Rocks and trees: obstacles whose instances all share one model and one
// texture per class. The first instance builds them and the last one frees
// them, so instances are never copied. Self names its ObstacleClass kClass and
// gives the model as static drawModel(const TextureObject&).
template <typename Self>
class SharedModelObstacle : public WorldObject {
 public:
  static constexpr float kRadius = 1.0f;

  ~SharedModelObstacle() override {
    if (--instanceCount > 0) return;
    freeSharedModel(model);
    std::clog << Self::kClass.lastInstanceMessage;
  }
  SharedModelObstacle(const SharedModelObstacle&) = delete;
  SharedModelObstacle& operator=(const SharedModelObstacle&) = delete;

  ObjectKind getKind() const override { return ObjectKind::Obstacle; }
  void draw() override { drawObstacle(*this, model.displayList, Self::kClass); }

  static void buildDisplayList() { compileSharedModel(model, Self::kClass.textureFile, Self::drawModel); }

  static int getInstanceCount() { return instanceCount; }
  static unsigned getDisplayList() { return model.displayList; }
  static const BmpImage* getTexture() { return model.texture.get(); }

 protected:
  // The order fixes the random sequence of race set-up, which every machine
  // of a network race must repeat: the model's draws (if any) before the yaw.
  SharedModelObstacle() {
    if (instanceCount == 0) {
      buildDisplayList();
      std::clog << Self::kClass.firstInstanceMessage;
    }
    ++instanceCount;
    radius = kRadius;
    const int yawDraw = platform::rand();
    rotate(0.0f, randomTurnDegrees(yawDraw), 0.0f);
  }

 private:
  inline static int instanceCount = 0;
  inline static SharedModel model;
};
