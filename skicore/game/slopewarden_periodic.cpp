// The state every machine sends at fixed intervals: its keep-alive, and the
// speed, directions, position, style points and finish time of the racers it
// is in charge of (the host: everyone but the remote players still racing; a
// client: its own racer).
#include "skicore/game/slopewarden.h"

#include "net/packets.h"
#include "skicore/racers/player.h"
#include "skicore/racers/stylepoints.h"
#include "skicore/game/makepacket.h"
#include "skicore/game/stateperiods.h"

namespace {

// A due timer starts again from 0, not from what it ran over, so a kind of
// message goes out at most once a frame, and every frame when the frames are
// slower than its period.
bool isDue(float& timer, float dt, float period) {
  timer += dt;
  if (timer < period) return false;
  timer = 0.0f;
  return true;
}

}  // namespace

void SlopeWarden::sendPlayerStates(float dt) {
  if (!connections.hasConnections()) return;
  if (isDue(keepAliveTimer, dt, kKeepAlivePeriod))
    connections.enqueue(kEveryone, makePacket<KeepAlivePacket>(hostPlayerNumber(0)));
  if (flags & flagLobby) return;

  const bool isSpeedDue = isDue(speedTimer, dt, kSpeedPeriod);
  const bool isDirectionDue = isDue(directionTimer, dt, kDirectionPeriod);
  const bool isPositionDue = isDue(positionTimer, dt, kPositionPeriod);
  const bool isStylePointsDue = isDue(stylePointsTimer, dt, kStylePointsPeriod);
  const unsigned inCharge = (flags & flagServer) ? static_cast<unsigned>(players.size()) : 1;
  for (unsigned i = 0; i < inCharge; ++i) {
    if (!isInChargeOf(i)) continue;
    if (isSpeedDue) sendSpeed(i);
    if (isDirectionDue) sendDirections(i);
    if (isPositionDue) sendPosition(i);
    if (isStylePointsDue) sendStylePoints(i);
    if (results[i] == 0.0) continue;
    // A racer driven in a client's place has left its own machine's race, or
    // its machine: its time goes out as soon as it is final, so that every
    // machine still in the race hears it, including any that has left it.
    if (drivesInPlaceOfClient(i) ? isResultFinal(i) : (flags & flagFinished) != 0) sendFinishTime(i);
  }
}

void SlopeWarden::sendSpeed(unsigned index) {
  const Player& player = *players[index];
  if (player.isStopped()) return;
  connections.enqueue(kEveryone, makePacket<SpeedPacket>(hostPlayerNumber(index), player.getSpeed(), player.getYaw()));
}

void SlopeWarden::sendDirections(unsigned index) {
  const Player& player = *players[index];
  if (player.isStopped()) return;
  connections.enqueue(
      kEveryone, makePacket<DirectionPacket>(hostPlayerNumber(index), player.getHeading(), player.getAirHeading()));
}

void SlopeWarden::sendPosition(unsigned index) {
  const Player& player = *players[index];
  if (player.isStopped()) return;
  connections.enqueue(kEveryone, makePacket<PositionPacket>(hostPlayerNumber(index), player.getPosition()));
}

void SlopeWarden::sendStylePoints(unsigned index) {
  connections.enqueue(kEveryone,
                      makePacket<StylePointsPacket>(hostPlayerNumber(index), stylePoints[index]->getScore()));
}

// Only a final time: one this machine refused, below the floor or against
// what its racer's machine showed, goes to no one.
void SlopeWarden::sendFinishTime(unsigned index) {
  if (!isResultFinal(index)) return;
  connections.enqueue(kEveryone, makePacket<FinishTimePacket>(hostPlayerNumber(index), results[index]));
}
