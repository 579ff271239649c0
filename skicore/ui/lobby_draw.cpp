// How the lobby looks. Every text block loads the identity, so the caller's
// camera moves none of them; only the figures take over the caller's matrix,
// which holds the menu background's turn.
#include "skicore/ui/lobby.h"

#include "math/vector3.h"
#include "skicore/world/stroketext.h"
#include "skicore/racers/player.h"
#include "skicore/racers/printablename.h"
#include "skicore/ui/menulayout.h"

#include <GL/gl.h>
#include <GL/glut.h>

namespace {

using namespace menulayout;

// The fixed entries alternate between two rows along the bottom.
constexpr float kEntriesY = -0.885f;
constexpr float kEntryGap = 0.17f;

constexpr float kSphereX = -0.1f;
constexpr float kSphereLift = kLineStep / 3.0f;
constexpr double kSphereRadius = 0.05;
constexpr int kSphereDetail = 10;

// The figures stand beside the rows, a little behind the texts, tilted toward the eye.
constexpr float kFiguresX = -0.34f;
constexpr float kFiguresDepth = -3.17f;
constexpr float kFigureTilt = 30.0f;
constexpr float kFigureScale = 0.08f;

constexpr float kSmallTextScale = 0.0005f;
constexpr float kAddressesY = 0.73f;
constexpr float kFirstAddressX = -0.7f;
constexpr float kAddressStep = 0.5f;
constexpr float kStatusY = -1.191f;

constexpr const char* kKickMark = "  <- *kick*";

void drawSmallText(float x, float y, const std::string& text) {
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(x, y, kTextDepth);
  glScalef(kSmallTextScale, kSmallTextScale, kSmallTextScale);
  drawStrokeText(text);
  glPopMatrix();
}

}  // namespace

void Lobby::draw() {
  if (active && !players) return;
  bool wasTextured = false;
  if (!beginDraw(&wasTextured)) return;
  drawFixedEntries();
  drawPlayerRows();
  drawFigures(wasTextured);
  if (!clientMode) drawAddresses();
  if (!message.empty()) drawStatusLine();

  if (wasTextured) glEnable(GL_TEXTURE_2D);
  glDisable(GL_NORMALIZE);
}

// Each entry starts half its predecessor's estimated width, plus half a gap,
// to the right of it, one row up or down.
void Lobby::drawFixedEntries() const {
  const float letterWidth = strokeCharWidth('n') * kTextScale;
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(kFirstLineX, kEntriesY, kTextDepth);
  for (size_t k = 0; k < entries.size(); ++k) {
    (static_cast<int64_t>(k) == selected ? selectedColor : normalColor).apply();
    entries[k]->draw(0);
    const float labelWidth = static_cast<float>(entries[k]->getLabel().size()) * letterWidth;
    glTranslatef((labelWidth + kEntryGap) / 2.0f, 0.0f, 0.0f);
    glTranslatef(0.0f, k % 2 == 1 ? kEntryGap : -kEntryGap, 0.0f);
  }
  glPopMatrix();
}

// The ready sphere is drawn in the entry colour once the player is ready and
// stands out in the selection colour while it is not.
void Lobby::drawPlayerRows() {
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(kFirstLineX, kFirstLineY, kTextDepth);
  for (unsigned r = 0; r < players->size(); ++r) {
    const Player& player = *(*players)[r];
    std::string text = printableName(player.getName());
    const bool isSelected = selected == static_cast<int64_t>(kFixedEntryCount + r);
    // On the host the own row is marked too, though choosing it removes nobody.
    if (isSelected && !clientMode) text += kKickMark;
    (isSelected ? selectedColor : normalColor).apply();
    MenuItem(text, static_cast<int32_t>(r), this).draw(r);

    (player.isReady() ? normalColor : selectedColor).apply();
    glPushMatrix();
    glTranslatef(kSphereX, -kLineStep * static_cast<float>(r) + kSphereLift, 0.0f);
    glutSolidSphere(kSphereRadius, kSphereDetail, kSphereDetail);
    glPopMatrix();
  }
  glPopMatrix();
}

// Each figure is moved from wherever it stands in the world to the origin,
// turned by the caller's matrix and tilted, so it spins on the spot beside its
// row. Player::draw itself, not a subclass's: the lobby shows no name labels.
void Lobby::drawFigures(bool wasTextured) const {
  GLfloat callerMatrix[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, callerMatrix);
  glPushMatrix();
  if (wasTextured) glEnable(GL_TEXTURE_2D);
  glLoadIdentity();
  glTranslatef(kFiguresX, kFirstLineY, kFiguresDepth);
  for (unsigned r = 0; r < players->size(); ++r) {
    Player& player = *(*players)[r];
    const Vector3 p = player.getPosition();
    glPushMatrix();
    glTranslatef(0.0f, -kLineStep * static_cast<float>(r), 0.0f);
    glRotatef(kFigureTilt, 1.0f, 0.0f, 0.0f);
    glMultMatrixf(callerMatrix);
    glScalef(kFigureScale, kFigureScale, kFigureScale);
    glTranslatef(-p.x, -p.y, -p.z);
    player.Player::draw();
    glPopMatrix();
  }
  glDisable(GL_TEXTURE_2D);
  glPopMatrix();
}

void Lobby::drawAddresses() const {
  normalColor.apply();
  // The heading stands even when there is no address to show.
  drawSmallText(kFirstLineX, kAddressesY, std::string("lokale IP-Adresse") + (addresses.size() > 1 ? "n" : "") + ":");
  for (size_t j = 0; j < addresses.size(); ++j)
    drawSmallText(kFirstAddressX + kAddressStep * static_cast<float>(j), kAddressesY, addresses[j]);
}

void Lobby::drawStatusLine() const {
  titleColor.apply();
  drawSmallText(kFirstLineX, kStatusY, message);
}
