#include "skicore/world/sharedmodelobstacle.h"

#include <GL/gl.h>
#include <GL/glut.h>

#include "skicore/world/displaylists.h"
#include "skicore/world/glsteps.h"

namespace {
constexpr float kFullTurn = 360.0f;
}  // namespace

float randomTurnDegrees(int r) { return static_cast<float>(r) / platform::kRandMax * kFullTurn; }

void compileSharedModel(unsigned& displayList, std::unique_ptr<BmpImage>& texture, const char* textureFile,
                        void (*drawModel)(const BmpImage& texture)) {
  const unsigned list = reuseOrNewListName(displayList, std::cerr);
  displayList = list;
  if (list == 0) {
    texture.reset();
    return;
  }
  texture = std::make_unique<BmpImage>();
  texture->readBmp(textureFile);  // not reported: the model gets whatever the reader left
  glNewList(list, GL_COMPILE);
  drawModel(*texture);
  glEndList();
}

void freeSharedModel(unsigned& displayList, std::unique_ptr<BmpImage>& texture) {
  if (displayList != 0) glDeleteLists(displayList, 1);
  displayList = 0;
  texture.reset();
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
  for (const char* c = kind.labelText; *c != '\0'; ++c) glutBitmapCharacter(GLUT_BITMAP_8_BY_13, *c);
  if (wasTextured) glEnable(GL_TEXTURE_2D);
  glPopMatrix();
}
