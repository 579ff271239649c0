// One simulation step of every racer: slope and fall, collisions, style
// points, the finish with results and records, and the camera shake.
#include "skicore/game/slopewarden.h"

#include "platform/clock.h"
#include "platform/random.h"
#include "skicore/world/terrain.h"
#include "skicore/racers/player.h"
#include "skicore/racers/stylepoints.h"

#include <cmath>

namespace {

constexpr float kFullJumpCharge = 0.95f;
constexpr int kFullJumpBonus = 100;
constexpr float kCrashedLandingSpeed = 0.1f;
constexpr float kShakeFromSpeed = 8.3f;
constexpr float kShakeSpeedSpan = 13.9f;
constexpr int kRandMiddle = 16383;
// A second: longer than a position's way from one client to another through
// the host, so that a racer kept where its victim was last heard of never
// stays apart from it so long.
constexpr int32_t kApartBeforeMeetingAgainMs = 1000;

// At speed a random jolt in the x-y plane (y weighted twice), a jump up on
// landing, reflected back inside a sphere of radius scale; otherwise the
// shake returns to rest at one unit a second without overshooting.
Vector3 shakeStep(Vector3 shake, float speed, bool isFlying, bool wasFlying, float dt) {
  if (speed >= kShakeFromSpeed && !isFlying) {
    const float scale = (speed - kShakeFromSpeed) / kShakeSpeedSpan;
    const int r1 = platform::rand();
    const int r2 = platform::rand();
    Vector3 d((r2 - kRandMiddle) / 2.0f, static_cast<float>(r1 - kRandMiddle), 0.0f);
    d.normalize();
    if (wasFlying) d = Vector3(0.0f, 1.0f, 0.0f) * (1.0f / dt);
    shake += d * scale * dt;
    const float length = shake.length();
    if (length > scale) {
      shake.normalize();
      shake *= 2.0f * scale - length;
    }
    return shake;
  }
  if (shake == Vector3()) return shake;
  Vector3 d = shake;
  d.normalize();
  d *= dt;
  if (std::fabs(shake.x) < std::fabs(d.x)) d.x = shake.x;
  if (std::fabs(shake.y) < std::fabs(d.y)) d.y = shake.y;
  shake -= d;
  return shake;
}

}  // namespace

void SlopeWarden::simulate() {
  const bool wasFlying = viewedRacer().isFlying();
  const unsigned playerCount = static_cast<unsigned>(players.size());
  const unsigned obstacleCount = static_cast<unsigned>(obstacles.size());

  for (unsigned i = 0; i < playerCount; ++i) {
    Player& player = *players[i];
    const bool isRemote = player.getPlayerType() == PlayerType::Remote;
    player.setViewAngles(cameraAngles);
    if (!player.isStopped()) player.update(frameTime, terrain->getGroundNormal(player.getPosition()));
    player.fall(frameTime, terrain->getHeightAboveGround(player.getPosition()));

    // The host decides every collision and tells its clients.
    if (!isNetworkClient()) {
      for (unsigned j = i + 1; j < playerCount; ++j) {
        if (!collidesAfresh(i, j)) continue;
        crashReported(i, players[j]->getPosition());
        crashReported(j, player.getPosition());
        thrownApart[{i, j}] = platform::clockMs();
        if (flags & flagServer) sendCollision(i, j, static_cast<int>(ObjectKind::Player));
      }
      for (unsigned k = 0; k < obstacleCount; ++k) {
        if (!collides(&player, obstacles[k].get())) continue;
        crashReported(i, obstacles[k]->getPosition());
        if (flags & flagServer) sendCollision(i, k, static_cast<int>(ObjectKind::Obstacle));
      }
    }

    const bool jumped = player.takeJumped();
    if (jumped && (flags & flagNetwork) && !isRemote) sendJump(i);

    // A remote racer's points come from its own machine.
    if ((flags & flagFreestyle) && !isRemote) {
      StylePoints& points = *stylePoints[i];
      if (player.isFlying()) {
        points.fly(frameTime);
      } else if (points.update(frameTime) == StylePoints::kAirborne) {
        points.land(player.getSpeed() < kCrashedLandingSpeed);
      }
      points.noteHeight(terrain->getHeightAboveGround(player.getPosition()));
      if (jumped && player.getBoost() >= kFullJumpCharge) points.addPoints(kFullJumpBonus);
    }

    if (player.isStopped() || !isRunOver(i)) continue;
    // The others judge a time by the positions that brought its racer down,
    // and a long frame (a machine that hung) may cross from far above; a
    // run's last score, with the landing below, goes out at once, ahead of
    // the Enter that follows it.
    const bool tellsOthers = (flags & flagNetwork) && isInChargeOf(i);
    if (tellsOthers) sendPosition(i);
    player.stop(0.0f);

    if (i == 0) flags |= flagFinished;
    if (isNetworkServer()) {
      players[0]->setReady(true);
      sendReady(0);
    }
    if (flags & flagDownhill) {
      takeOwnTiming(i, raceSeconds());
    } else if (flags & flagSlalom) {
      // The gates not yet passed are charged as run out: their seconds left
      // and the penalty.
      finishSlalom(i, currentGate < 0 ? 0 : static_cast<size_t>(currentGate));
    } else {
      StylePoints& points = *stylePoints[i];
      // Only a jump still in the air is landed here: a landed one has been
      // counted already.
      if (!isRemote && points.getState() == StylePoints::kAirborne) points.land(false);
      if (tellsOthers) sendStylePoints(i);
      decideFreestyleRecord();
    }
  }

  takeWaitingPositions();
  settleFinishClaims();

  const Player& viewed = viewedRacer();
  cameraShake = shakeStep(cameraShake, viewed.getSpeed(), viewed.isFlying(), wasFlying, frameTime);
}

// Two racers that collided are thrown apart, and lie until their crash time
// is over: they meet afresh only once both have been up and apart for a
// while. A client that keeps reporting its racer on top of another, or where
// the other was a moment ago, would otherwise knock it down as soon as it is
// up, and hold it there.
bool SlopeWarden::collidesAfresh(unsigned i, unsigned j) {
  const Player& a = *players[i];
  const Player& b = *players[j];
  const bool touches = collides(&a, &b);
  const auto pair = thrownApart.find({i, j});
  if (pair == thrownApart.end()) return touches;
  const int32_t now = platform::clockMs();
  if (touches || a.isDown() || b.isDown()) {
    pair->second = now;
  } else if (platform::elapsedMs(pair->second, now) >= kApartBeforeMeetingAgainMs) {
    thrownApart.erase(pair);
  }
  return false;
}

void SlopeWarden::turnPlayer(float degrees, unsigned index) {
  if (index >= players.size() || (flags & flagFinished)) return;
  players[index]->turn(degrees);
  if ((flags & flagFreestyle) && players[index]->getPlayerType() != PlayerType::Remote)
    stylePoints[index]->turn(degrees);
  if (index == 0) rotateCamera(0.0f, -degrees, 0.0f);
}
