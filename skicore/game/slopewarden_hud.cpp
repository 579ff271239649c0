// The head-up display: one of three views over the scene, every frame of a race.
#include "skicore/game/slopewarden.h"

#include "skicore/racers/player.h"
#include "skicore/ui/huddrawing.h"
#include "skicore/game/hudtext.h"
#include "skicore/game/hudviews.h"

#include <GL/gl.h>

namespace {

// Near the top left corner of the view, in eye space.
constexpr float kOriginX = -1.4f;
constexpr float kOriginY = 0.9f;
constexpr float kOriginZ = -3.0f;

constexpr huddrawing::Place kCountdownPlace{1.3f, -0.9f};
constexpr float kCountdownScale = 0.001f;

}  // namespace

void SlopeWarden::drawOverlay() {
  if (!isPlaying()) return;
  glPushMatrix();
  glLoadIdentity();
  labelColor.apply();
  glTranslatef(kOriginX, kOriginY, kOriginZ);
  const bool wasTextured = glIsEnabled(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_NORMALIZE);

  // A viewed index left behind by removed players falls back to player 0 here.
  const Player& racer = viewedRacer();
  if (flags & flagCountdown) {
    drawCountdownView(*this);
  } else if (racer.isStopped() || (viewedPlayer == 0 && (flags & flagFinished))) {
    drawResultView(*this);
  } else {
    drawRaceView(*this, static_cast<unsigned>(viewedPlayer));
  }

  glDisable(GL_NORMALIZE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  if (wasTextured) glEnable(GL_TEXTURE_2D);
  glPopMatrix();
}

void drawCountdownView(const SlopeWarden& game) {
  huddrawing::drawText(kCountdownPlace, kCountdownScale, hudtext::countdownText(game.countdown));
}
