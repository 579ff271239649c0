#include "skicore/game/slopewarden.h"

#include "platform/clock.h"
#include "platform/localtime.h"
#include "platform/random.h"
#include "skicore/world/courseway.h"
#include "skicore/world/heighttable.h"
#include "skicore/world/particleemitter.h"
#include "skicore/world/terrain.h"
#include "skicore/racers/gate.h"
#include "skicore/racers/localplayer.h"
#include "skicore/racers/racerlimits.h"
#include "skicore/racers/stylepoints.h"
#include "skicore/game/chasecamera.h"
#include "skicore/game/configfile.h"
#include "skicore/game/daynight.h"
#include "skicore/game/menureturn.h"
#include "skicore/game/racerules.h"
#include "skicore/game/windowsize.h"

#include <GL/gl.h>

#include <algorithm>
#include <iostream>

namespace {

constexpr char kLocalPlayerName[] = "Player";

constexpr float kSnowDensity = 0.1f;
const Vector3 kEmitHeight(0.0f, 20.0f, 0.0f);
const Vector3 kFallVelocity(0.0f, -0.7f, 0.0f);
const Vector3 kMenuCameraPosition(0.0f, -30.0f, 140.0f);
const Color kDayLabelColor(0.0f, 0.0f, 0.4f);

const Vector3 kStartHeading(-1.0f, 0.0f, 0.0f);

}  // namespace

SlopeWarden::SlopeWarden() {
  std::cout << "\tSlopeWarden:\n";
  platform::srand(static_cast<uint32_t>(platform::timeSeconds()));

  std::cout << "\t\tlade Spieler...\n";
  players.push_back(std::make_unique<LocalPlayer>());
  players[0]->setName(kLocalPlayerName);
  players[0]->setAvatarSegments(kFigureSegments);

  setCameraMode(chasecamera::kHeadCam);

  serverAddress = configfile::kDefaultServerAddress;
  freestyleRecord = noPointsRecord();
  downhillRecord = noTimeRecord();
  slalomRecord = noTimeRecord();

  windowsize::setWindowSize(windowsize::kDefaultWindowSize.width, windowsize::kDefaultWindowSize.height);
  loadConfig();
}

// Frees everything the game made, so that a later game object (in tests)
// starts with no shared rock or tree lists alive. The snow reads the terrain
// and the visible-cell list, so it goes before them.
SlopeWarden::~SlopeWarden() {
  if (gateListBase != 0) glDeleteLists(gateListBase, 2);
  emitter.reset();
  terrain.reset();
}

void SlopeWarden::load() {
  visibleQuads.assign(kCellCount, 0);
  visibleQuadCount = 0;

  std::cout << "\t\tlade Matterhorn...\n";
  const HeightTable& mountain = heightTable;
  terrain = std::make_unique<Terrain>(visibleQuads.data(), &visibleQuadCount, mountain);
  downhillFloorSeconds = shortestWayDown(mountain, kFinishDepth) / kTopSpeed;

  obstacleSeed = static_cast<int32_t>(platform::timeSeconds());

  std::cout << "\t\tlade Partikel Emitter...\n";
  emitHeight = kEmitHeight;
  fallVelocity = kFallVelocity;
  wind = Vector3();
  snowDensity = kSnowDensity;
  emitter = std::make_unique<ParticleEmitter>(&snowDensity, &emitHeight, &fallVelocity, &wind, terrain.get(),
                                              visibleQuads.data(), &visibleQuadCount);

  // The configuration may have changed figure types and colours.
  for (auto& player : players) player->getAvatar().rebuild();

  lastTick = platform::clockMs();
  frameTime = 0.0f;
  speedTimer = directionTimer = positionTimer = stylePointsTimer = keepAliveTimer = 0.0f;

  // Not flagMenu: the return to the menu below must run in full.
  flags = 0;
  gateListBase = 0;
  editedEntry = nullptr;
  configDirty = false;
  viewedPlayer = 0;
  lastViewSwitch = 0;

  worldOffset = cameraAngles = pendingRotation = cameraShake = menuCameraAngles = Vector3();
  menuCameraPosition = kMenuCameraPosition;
  labelColor = kDayLabelColor;

  buildMenus();
  resetToMenu();
}

void SlopeWarden::resetToMenu() {
  if (flags & flagMenu) return;
  // What waits to be passed on is about the race that ends here.
  relayPacer.forgetAll();
  dropTextEntry();
  settleRecords();
  saveConfig();
  deleteCourse();
  obstacles.clear();
  emitter->empty();

  // A client that leaves the race keeps its clock: the race runs on at its host.
  if (!hasLeftRunningRace) raceStartMs.reset();
  if (flags & flagNetwork) {
    std::fill(startClocks.begin(), startClocks.end(), 0);
    std::fill(results.begin(), results.end(), 0.0);
    for (auto& finish : finishes) finish.endRace();
    for (auto& points : stylePoints) points->reset();
  } else {
    resetToSinglePlayer();
    setDayNightFromClock();
    rootMenu.reset();
  }

  standRacersAtSummit();

  if (isNetworkServer()) {
    // Each client confirms the next race anew, and races it itself again.
    for (auto& player : players) {
      player->setReady(player->getPlayerType() != PlayerType::Remote);
    }
    for (unsigned i = 0; i < players.size(); ++i) sendReady(i);
    // Stand-ins for clients lost during the race leave with it. Removing one
    // moves the next to the same index, so the index advances only past a keeper.
    for (unsigned i = 0; i < players.size();) {
      const bool isStandIn =
          players[i]->getPlayerType() == PlayerType::Bot && menureturn::isStandInName(players[i]->getName());
      if (!(isStandIn && kickPlayer(i))) ++i;
    }
  }

  const menureturn::Result next = menureturn::flagsAfterReset(flags);
  flags = next.flags;
  if (!next.opensLobby) {
    rootMenu.open();
  } else if (lobby) {
    lobby->open();
  }
}

// Restarting before stopping leaves every racer standing, its airHeading
// equal to its heading.
void SlopeWarden::standRacersAtSummit() {
  for (auto& player : players) {
    player->setPosition(Vector3());
    player->setHeading(kStartHeading);
    player->setRotation(Vector3());
    player->restart(0.0f);
    player->stop(0.0f);
  }
}

void SlopeWarden::deleteCourse() {
  // The names go back to OpenGL, which may hand them to the next race's rocks
  // and trees: a later course must not take them for its own.
  if (!gates.empty() && gateListBase != 0) {
    glDeleteLists(gateListBase, 2);
    gateListBase = 0;
  }
  gates.clear();
}

void SlopeWarden::setCameraMode(int mode) {
  const Vector3 offset = chasecamera::offsetForMode(mode);
  if (offset == cameraOffset) return;
  cameraOffset = offset;
  configDirty = true;
}

void SlopeWarden::applyDayNight() {
  const daynight::Look& look = daynight::lookFor((flags & flagNight) != 0);
  glDisable(look.darkLight);
  glEnable(look.litLight);
  glFogfv(GL_FOG_COLOR, look.fogColor);
  glClearColor(look.skyColor.r, look.skyColor.g, look.skyColor.b, 0.0f);
  labelColor = look.labelColor;
  rootMenu.setColors(look.menuEntryColor, look.menuSelectedColor, look.menuTitleColor);
}

void SlopeWarden::setDayNightFromClock() {
  if (daynight::isNightHour(platform::localHour())) {
    flags |= flagNight;
  } else {
    flags &= ~static_cast<uint32_t>(flagNight);
  }
  applyDayNight();
}

void SlopeWarden::acceleratePlayer(float dv, unsigned index) {
  if (index < players.size()) players[index]->accelerate(dv);
}

Player& SlopeWarden::viewedRacer() {
  if (viewedPlayer < 0 || viewedPlayer >= static_cast<int32_t>(players.size())) viewedPlayer = 0;
  return *players[viewedPlayer];
}
