#include "skicore/ui/creditsmenu.h"

#include "imgkit/files/bmpimage.h"
#include "skicore/ui/menulayout.h"

#include <GL/gl.h>

#include <cstddef>
#include <string>

namespace {

// The board stands to the right of the lines and a little behind them, its
// picture tilted within its plane.
constexpr float kBoardX = 1.0f;
constexpr float kBoardDepth = -4.0f;
constexpr float kBoardTilt = 10.0f;

struct BoardVertex {
  float x, y;
  float nx, ny, nz;
  float s, t;
};

// A square of side 2 in the plane z = 0. Each strip winds counter-clockwise
// seen from its own side, so back-face culling shows one face at a time. The
// normals lean out towards the corners; GL_NORMALIZE makes them unit length.
// Texture row 0, the picture's top, lies along the board's upper edge.
constexpr BoardVertex kFront[] = {
    {-1, 1, -1, 1, 1, 0.0f, 0},
    {-1, -1, -1, -1, 1, 0.0f, 1},
    {1, 1, 1, 1, 1, 0.5f, 0},
    {1, -1, 1, -1, 1, 0.5f, 1},
};
constexpr BoardVertex kBack[] = {
    {1, 1, -1, 1, -1, 0.5f, 0},
    {1, -1, -1, -1, -1, 0.5f, 1},
    {-1, 1, 1, 1, -1, 1.0f, 0},
    {-1, -1, 1, -1, -1, 1.0f, 1},
};

template <std::size_t n>
void drawStrip(const BoardVertex (&strip)[n]) {
  glBegin(GL_TRIANGLE_STRIP);
  for (const BoardVertex& v : strip) {
    glNormal3f(v.nx, v.ny, v.nz);
    glTexCoord2f(v.s, v.t);
    glVertex3f(v.x, v.y, 0.0f);
  }
  glEnd();
}

}  // namespace

CreditsMenu::CreditsMenu(Menu* parent) : Menu(parent) { loadLogo(); }

CreditsMenu::~CreditsMenu() = default;

void CreditsMenu::loadLogo() {
  logo = std::make_unique<BmpImage>();
  logo->readBmp(kCreditsLogoFile);
  logoTexture.upload(logo.get());
}

void CreditsMenu::draw() {
  bool wasTextured = false;
  if (!beginDraw(&wasTextured)) return;
  drawLines();

  // Texturing stays as the caller had it: with it off the board is plain white.
  if (wasTextured) glEnable(GL_TEXTURE_2D);
  drawBoard();
  glDisable(GL_NORMALIZE);
}

void CreditsMenu::drawLines() const {
  using namespace menulayout;
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(kFirstLineX, kFirstLineY, kTextDepth);
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string label = entries[i]->getLabel();
    const bool isNameLine = !label.empty() && label.front() == ' ';
    (isNameLine ? normalColor : selectedColor).apply();
    entries[i]->draw(static_cast<unsigned>(i));
  }
  glPopMatrix();
}

void CreditsMenu::drawBoard() const {
  glPushMatrix();
  // The caller's matrix holds the background's turn; applied after the move
  // to the board's place, it spins the board about its own centre.
  GLfloat callerMatrix[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, callerMatrix);
  glLoadIdentity();
  glTranslatef(kBoardX, 0.0f, kBoardDepth);
  glMultMatrixf(callerMatrix);
  glRotatef(kBoardTilt, 0.0f, 0.0f, 1.0f);

  Color().apply();
  logoTexture.bind();
  drawStrip(kFront);
  drawStrip(kBack);
  glPopMatrix();
}
