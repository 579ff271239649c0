#include "skicore/world/rock.h"

#include <GL/gl.h>

namespace {

struct Xyz {
  float x, y, z;
};

// The rim of the rock's top, going round from the west, in model units (the
// model is drawn three times as large); each rim point has a foot at y = -1.
const Xyz kRim[] = {{-0.5f, 0.3f, 0.0f},   {-0.4f, 0.5f, 0.2f},    {-0.3f, 0.5f, 0.2f},   {0.0f, 0.46f, 0.31f},
                    {0.21f, 0.49f, 0.29f}, {0.48f, 0.3f, 0.1f},    {0.5f, 0.32f, -0.1f},  {0.35f, 0.38f, -0.18f},
                    {0.18f, 0.42f, -0.29f}, {-0.12f, 0.48f, -0.3f}, {-0.39f, 0.45f, -0.2f}};
const Xyz kFoot[] = {{-0.46f, -1.0f, 0.1f},  {-0.3f, -1.0f, 0.21f},  {-0.21f, -1.0f, 0.21f}, {-0.05f, -1.0f, 0.29f},
                     {0.23f, -1.0f, 0.26f},  {0.44f, -1.0f, 0.03f},  {0.5f, -1.0f, -0.1f},   {0.21f, -1.0f, -0.24f},
                     {0.05f, -1.0f, -0.3f},  {-0.25f, -1.0f, -0.25f}, {-0.44f, -1.0f, -0.13f}};

// The top zig-zags from west to east between the southern and northern rim.
struct TopVertex {
  int rimPoint;
  Xyz normal;
  float s, t;
};
const TopVertex kTop[] = {
    {0, {-0.4f, 0.4f, 0.0f}, 0.5f, 0.0f},    {1, {-0.05f, 0.5f, 0.2f}, 0.7f, 0.08f},
    {10, {0.0f, 0.5f, 0.0f}, 0.1f, 0.12f},   {2, {0.3f, 0.4f, -0.1f}, 0.8f, 0.4f},
    {9, {0.0f, 0.5f, -0.1f}, 0.05f, 0.6f},   {3, {-0.2f, 0.4f, -0.2f}, 1.0f, 1.0f},
    {8, {0.2f, 0.4f, -0.1f}, 0.0f, 1.3f},    {4, {0.1f, 0.45f, 0.1f}, 1.0f, 1.35f},
    {7, {-0.2f, 0.5f, -0.1f}, 0.15f, 1.4f},  {5, {0.3f, 0.4f, 0.2f}, 0.6f, 2.0f},
    {6, {0.4f, 0.3f, 0.0f}, 0.4f, 2.0f},
};

// The sides go once round and close on the first rim point, whose closing row
// has its own texture coordinate.
struct SideRow {
  int point;
  Xyz normal;
  float u, v;
};
const SideRow kSides[] = {
    {0, {-0.5f, 0.0f, 0.0f}, 0.8f, 2.0f},   {1, {-0.45f, 0.0f, 0.2f}, 1.0f, 1.6f},
    {2, {-0.1f, 0.0f, 0.5f}, 1.0f, 1.2f},   {3, {0.0f, 0.0f, 0.5f}, 1.0f, 0.8f},
    {4, {0.2f, 0.0f, 0.4f}, 1.0f, 0.4f},    {5, {0.5f, 0.0f, 0.1f}, 0.8f, 0.0f},
    {6, {0.5f, 0.0f, -0.1f}, 0.8f, 2.0f},   {7, {0.35f, 0.0f, -0.35f}, 0.9f, 1.6f},
    {8, {0.2f, 0.0f, -0.45f}, 1.0f, 1.2f},  {9, {-0.15f, 0.0f, -0.5f}, 1.0f, 0.8f},
    {10, {-0.45f, 0.0f, -0.2f}, 1.0f, 0.4f}, {0, {-0.5f, 0.0f, 0.0f}, 0.8f, 0.0f},
};
constexpr float kFootU = -0.5f;

constexpr float kModelScale = 3.0f;
constexpr float kGrey = 0.8f;

void normal(const Xyz& n) { glNormal3f(n.x, n.y, n.z); }
void vertex(const Xyz& p) { glVertex3f(p.x, p.y, p.z); }

}  // namespace

const ObstacleClass Rock::kClass = {"../textures/rock.bmp", "erster Fels, erstelle DL\n",
                                    "letzter Fels geloescht, entferne DL\n", "Rock", Color(1.0f, 0.0f, 0.0f),
                                    Vector3(-0.5f, 2.0f, 0.0f)};

// Texturing is on after the model whatever it was before: it is switched on
// for the texture and not back off.
void Rock::drawModel(const TextureObject& texture) {
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_NORMALIZE);
  glPushMatrix();
  glColor3f(kGrey, kGrey, kGrey);
  texture.bind();
  glEnable(GL_TEXTURE_2D);
  glScalef(kModelScale, kModelScale, kModelScale);

  glBegin(GL_TRIANGLE_STRIP);
  for (const TopVertex& top : kTop) {
    normal(top.normal);
    glTexCoord2f(top.s, top.t);
    vertex(kRim[top.rimPoint]);
  }
  glEnd();

  glBegin(GL_TRIANGLE_STRIP);
  for (const SideRow& side : kSides) {
    normal(side.normal);
    glTexCoord2f(side.u, side.v);
    vertex(kRim[side.point]);
    glTexCoord2f(kFootU, side.v);
    vertex(kFoot[side.point]);
  }
  glEnd();

  glPopMatrix();
  glDisable(GL_NORMALIZE);
}
