#include "tests/support/race_scenario.h"

#include "platform/clock.h"
#include "platform/localtime.h"
#include "skicore/game/slopewarden.h"
#include "app/debug_camera.h"
#include "app/shell.h"
#include "skicore/racers/racersinview.h"
#include "skicore/world/obstacledrawing.h"
#include "skicore/world/particleemitter.h"
#include "skicore/world/terrain.h"
#include "tests/support/captured_streams.h"
#include "tests/support/game_folder.h"
#include "tests/support/temporary_home.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>

namespace racebench {
namespace {

// The seed is the clock's seconds at the race start; the hour makes it day.
constexpr int64_t kSeedSeconds = 1234567;
constexpr int kNoon = 12;

const char* const kGameFiles[] = {"textures/snow.bmp", "textures/rock.bmp", "textures/tree.bmp",
                                  "textures/credits.bmp"};

}  // namespace

bool isPictureFrame(int frame) {
  return std::find(std::begin(kPictureFrames), std::end(kPictureFrames), frame) != std::end(kPictureFrames);
}

struct RaceScenario::Surroundings {
  testsupport::TemporaryHome home;
  testsupport::GameFolder folder;
  testsupport::CapturedStreams console;
};

RaceScenario::RaceScenario(const char* gameRunDir) : surroundings(std::make_unique<Surroundings>()) {
  const std::filesystem::path source(gameRunDir);
  for (const char* file : kGameFiles)
    std::filesystem::copy_file(source / file, surroundings->folder.texture(std::filesystem::path(file).filename()));
  std::filesystem::copy_file(source / "bin/namelist.txt", "namelist.txt");
  platform::useTestClock(0, kSeedSeconds);
  platform::setTestLocalHour(kNoon);
}

// The game object stays, as it does in the shell: tearing it down is no part
// of what is measured.
RaceScenario::~RaceScenario() {
  platform::setTestLocalHour(-1);
  platform::useRealClock();
}

void RaceScenario::loadGame() {
  SlopeWarden::setMenuForwarder(shell::forwardMenuCallback);
  shell::init();
  // What GLUT's first reshape event does in the game.
  shell::reshape(kWindowWidth, kWindowHeight);
  game = shell::gameInstance;
}

void RaceScenario::drawFrame() {
  platform::advanceTestClock(kFrameMs);
  shell::drawFrame();
}

void RaceScenario::swapBuffers() { glutSwapBuffers(); }

void RaceScenario::startDownhill() {
  game->flags |= flagDownhill;
  game->startRace();
}

void RaceScenario::drawRaceFrame() {
  // The shell's idle hands the held keys over before it draws.
  platform::advanceTestClock(kFrameMs);
  game->handleKey(GLUT_KEY_UP, 0, true);
  shell::drawFrame();
}

// The snow does not move in a frame of no time.
void RaceScenario::drawPart(Part part) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  shell::loadFrameView(true);
  if (part == Part::headUpDisplay) {
    game->drawOverlay();
    return;
  }
  glPushMatrix();
  const Vector3 p = game->players[0]->getPosition();
  game->setChaseCamera(p);
  switch (part) {
    case Part::terrain: game->terrain->drawVisible(p); break;
    case Part::snow: game->emitter->update(0.0f); break;
    case Part::racers: drawRacersInView(game->players); break;
    case Part::obstacles: drawObstaclesInView(game->obstacles); break;
    case Part::nothing:
    case Part::headUpDisplay: break;
  }
  glPopMatrix();
}

unsigned RaceScenario::visibleCellCount() const { return game->visibleQuadCount; }

}  // namespace racebench
