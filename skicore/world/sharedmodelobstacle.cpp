#include "skicore/world/sharedmodelobstacle.h"

#include "math/angles.h"
#include "skicore/world/bitmaptext.h"
#include "skicore/world/displaylists.h"
#include "skicore/world/glsteps.h"

#include <GL/gl.h>

float randomTurnDegrees(int r) { return static_cast<float>(r) / platform::kRandMax * kFullTurn; }

void compileSharedModel(SharedModel& model, const char* textureFile, void (*drawModel)(const TextureObject& texture)) {
  const unsigned list = reuseOrNewListName(model.displayList, std::cerr);
  model.displayList = list;
  if (list == 0) {
    model.textureObject.reset();
    model.texture.reset();
    return;
  }
  model.texture = std::make_unique<BmpImage>();
  model.texture->readBmp(textureFile);  // not reported: the model gets whatever the reader left
  model.textureObject = std::make_unique<TextureObject>();
  model.textureObject->upload(model.texture.get());
  glNewList(list, GL_COMPILE);
  drawModel(*model.textureObject);
  glEndList();
}

void freeSharedModel(SharedModel& model) {
  if (model.displayList != 0) glDeleteLists(model.displayList, 1);
  model.displayList = 0;
  model.textureObject.reset();
  model.texture.reset();
}

void drawObstacle(const WorldObject& object, unsigned displayList, const ObstacleClass& kind) {
  const Vector3 position = object.getPosition();
  const Vector3 rotation = object.getRotation();
  glPushMatrix();
  glsteps::place(position, rotation);
  if (glIsList(displayList)) glCallList(displayList);
  // The raster position takes the current colour, so the colour comes first.
  kind.labelColor.apply();
  glRasterPos3f(kind.labelPosition.x, kind.labelPosition.y, kind.labelPosition.z);
  // The rock's model leaves texturing on. Textured bitmaps followed by an
  // untextured draw (the next tree's trunk) crash Mesa's llvmpipe, and the
  // label is plain text anyway, as the game's other labels are.
  const bool wasTextured = glIsEnabled(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_2D);
  drawBitmapText(kind.labelText);
  if (wasTextured) glEnable(GL_TEXTURE_2D);
  glPopMatrix();
}
