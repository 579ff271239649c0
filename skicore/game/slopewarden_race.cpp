// Race set-up: the obstacles, the computer racers and the start circle.
#include "skicore/game/slopewarden.h"

#include "platform/clock.h"
#include "platform/random.h"
#include "math/angles.h"
#include "skicore/world/rock.h"
#include "skicore/world/terrain.h"
#include "skicore/world/tree.h"
#include "skicore/racers/bot.h"
#include "skicore/racers/printablename.h"
#include "skicore/racers/remoteplayer.h"
#include "skicore/racers/stylepoints.h"
#include "skicore/game/networkgame.h"

#include <cmath>
#include <iostream>
#include <memory>

namespace {

constexpr float kCountdownSeconds = 5.0f;
constexpr unsigned kObstaclesPerRace = 100;
constexpr unsigned kBotsPerRace = 5;

// The obstacle area, and the bands along the axes through the summit that
// stay free.
constexpr float kObstacleWestX = -680.0f;
constexpr float kObstacleSpanX = 1330.0f;
constexpr float kObstacleSouthZ = -620.0f;
constexpr float kObstacleSpanZ = 1300.0f;
constexpr float kFreeBandHalfWidth = 10.0f;

const Vector3 kStartCameraTurn(0.0f, 85.0f, 0.0f);
const Vector3 kCountdownCameraTurn(0.0f, -175.0f, 0.0f);

float unitDraw() {
  const int r = platform::rand();
  return static_cast<float>(r) / platform::kRandMax;
}

float randomStartAngle() { return unitDraw() * kTwoPi; }

// One coordinate from its range, drawn again while it lies inside the free band.
float drawOutsideFreeBand(float low, float span) {
  float v = 0.0f;
  do {
    v = unitDraw() * span + low;
  } while (-kFreeBandHalfWidth < v && v < kFreeBandHalfWidth);
  return v;
}

// The host's angle reaches a client from the wire: a negative one would make
// the client draw its own, and a non-finite one would place nobody.
float startAngleFromHost(float angle) {
  if (!std::isfinite(angle)) return 0.0f;
  const float wrapped = std::fmod(angle, kTwoPi);
  return wrapped < 0.0f ? wrapped + kTwoPi : wrapped;
}

}  // namespace

void SlopeWarden::startRace() {
  if (!(flags & flagMenu)) return;
  dropTextEntry();
  rootMenu.close();
  flags &= ~static_cast<uint32_t>(flagMenu | flagFinished | flagLobby);
  flags |= flagCountdown;
  countdown = kCountdownSeconds;
  hasLeftRunningRace = false;
  raceStartMs.reset();
  thrownApart.clear();
  viewedPlayer = 0;
  relayPacer.forgetAll();

  if (!(flags & flagNetwork)) {
    obstacleSeed = static_cast<int32_t>(platform::timeSeconds());
    createObstacles(kObstaclesPerRace);
    if (flags & flagDownhill) {
      std::clog << "Starte Downhill Rennen...\n";
      addBots(kBotsPerRace);
    } else if (flags & flagSlalom) {
      std::clog << "Starte Slalom Abfahrt...\n";
      buildSlalomCourse();
    } else {
      std::clog << "Freestyler...\n";
      addBots(kBotsPerRace);
    }
    placePlayers(-1.0f);
  } else if (flags & flagServer) {
    obstacleSeed = static_cast<int32_t>(platform::timeSeconds());
    createObstacles(kObstaclesPerRace);
    for (auto& player : players)
      if (player->getPlayerType() == PlayerType::Bot)
        static_cast<Bot&>(*player).setMode((flags & flagFreestyle) ? Bot::kFreestyle : Bot::kDownhill);
    startAngle = randomStartAngle();
    placePlayers(startAngle);
    sendRaceStart();
  } else {
    createObstacles(kObstaclesPerRace);
    startAngle = startAngleFromHost(startAngle);
    placePlayers(startAngle);
  }

  if (flags & flagNetwork) {
    if (isNetworkServer()) {
      for (auto& player : players) player->setReady(player->getPlayerType() == PlayerType::Bot);
      for (unsigned i = 0; i < players.size(); ++i) sendReady(i);
    }
    flags |= flagNetworkRace;
  }

  cameraAngles = pendingRotation + kStartCameraTurn;
  pendingRotation = kCountdownCameraTurn;

  // The labels follow day and night through the game's own colour.
  for (auto& player : players) {
    if (player->getPlayerType() == PlayerType::Bot) static_cast<Bot&>(*player).setLabelColor(&labelColor);
    if (player->getPlayerType() != PlayerType::Remote) continue;
    auto& remote = static_cast<RemotePlayer&>(*player);
    remote.setLabelColor(&labelColor);
    // Its machine's positions are measured from where the race put it.
    remote.acceptPosition(remote.getPosition(), platform::clockMs());
  }
}

void SlopeWarden::placePlayers(float angle) {
  if (players.size() == 1) {
    players[0]->moveBy(Vector3() - players[0]->getPosition());
    return;
  }
  const float radius = players.size() * 0.25f * kPi;
  const float step = kTwoPi / players.size();
  if (angle < 0.0f) angle = randomStartAngle();
  for (unsigned i = 0; i < players.size(); ++i) {
    const float a = hostPlayerNumber(i) * step + angle;
    Vector3 p(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
    p.y = -terrain->getHeightAboveGround(p);
    players[i]->moveBy(p);
    turnPlayer(-a * 180.0f / kPi + 180.0f, i);
  }
}

// The draw order (kind, the constructor's own draws, x, z) is what makes
// every machine of a network race build the same obstacles from one seed.
void SlopeWarden::createObstacles(unsigned count) {
  platform::srand(static_cast<uint32_t>(obstacleSeed));
  unsigned treeCount = 0;
  for (unsigned n = 0; n < count; ++n) {
    const int kindDraw = platform::rand();
    std::unique_ptr<WorldObject> obstacle;
    if (kindDraw % 2 == 0) {
      obstacle = std::make_unique<Tree>();
      ++treeCount;
    } else {
      obstacle = std::make_unique<Rock>();
    }
    const float x = drawOutsideFreeBand(kObstacleWestX, kObstacleSpanX);
    const float z = drawOutsideFreeBand(kObstacleSouthZ, kObstacleSpanZ);
    const float y = -terrain->getHeightAboveGround(Vector3(x, 0.0f, z));
    obstacle->moveBy(Vector3(x, y, z));
    obstacles.push_back(std::move(obstacle));
  }
  std::clog << count << " Hindernisse erstellt.\n"
            << "\tdavon Baeume: " << treeCount << "\n"
            << "\tdavon Felsen: " << (count - treeCount) << "\n";
}

void SlopeWarden::addBots(unsigned count) {
  if (count == 0 || players.size() >= networkgame::kMaxPlayers) return;
  // Read once for all of them: the draws that pick the names stay per bot.
  const BotNameList names = readBotNameList(kBotNameFile);
  for (unsigned n = 0; n < count && players.size() < networkgame::kMaxPlayers; ++n) {
    auto created = std::make_unique<Bot>(names);
    Bot& bot = *created;
    bot.setAvatarSegments(kFigureSegments);
    players.push_back(std::move(created));
    startClocks.push_back(0);
    results.push_back(0.0);
    finishes.emplace_back();
    stylePoints.push_back(std::make_unique<StylePoints>());
    bot.setStylePoints(stylePoints.back().get());
    if (flags & flagFreestyle) {
      bot.setMode(Bot::kFreestyle);
    } else if (flags & flagDownhill) {
      bot.setMode(Bot::kDownhill);
    }

    const unsigned index = static_cast<unsigned>(players.size() - 1);
    sendAddPlayers(1);
    sendPlayerInfo(index);
    sendReady(index);
    std::clog << "Neuer KI-Spieler \"" << printableName(bot.getName()) << "\"\n";
    bot.stop(0.0f);
  }
}

// Like every racer in the menu, a new one stands until the race starts. The
// callers keep to the limit already (the host turns a client away, a client
// refuses a message that would pass it); a full game adds nobody and gives -1.
// Peers add players, a hostile one in floods: the figure is built with the
// next frame, once, if the player is still there, and the line is held back.
int32_t SlopeWarden::addLanPlayer() {
  if (players.size() >= networkgame::kMaxPlayers) return -1;
  auto created = std::make_unique<RemotePlayer>(FigureBuild::atNextFrame);
  created->setAvatarSegments(kFigureSegments);
  created->stopNow(&peerLine(" has stopped.", std::cout));
  players.push_back(std::move(created));
  startClocks.push_back(0);
  results.push_back(0.0);
  finishes.emplace_back();
  stylePoints.push_back(std::make_unique<StylePoints>());
  return static_cast<int32_t>(players.size() - 1);
}
