// What a machine takes from a peer about a racer the peer is in charge of,
// beyond the checks of each field alone: a position only within reach of the
// last one taken, and a style-point score only as high as the game can award
// in the time raced. The finish times are the results' (slopewarden_results.cpp).
#include "skicore/game/slopewarden.h"

#include "platform/clock.h"
#include "skicore/racers/player.h"
#include "skicore/racers/remoteplayer.h"
#include "skicore/racers/stylepoints.h"
#include "skicore/game/peermessage.h"

#include <cmath>
#include <iostream>

namespace {

// Generous: within a frame a racer moves at most Player::kMaxSpeed along its
// heading and falls at most as fast besides.
constexpr double kReachPerSecond = 2.0 * Player::kMaxSpeed;
// Positions come 0.2 s apart but may be held up on the link and arrive
// together, and a crash throws a racer up to its speed in metres at once.
constexpr double kPositionLatenessSeconds = 1.0;
// A peer's race clock started up to a link delay before or after this machine's.
constexpr double kScoreClockMargin = 5.0;

double distance(Vector3 a, Vector3 b) {
  const double x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return std::sqrt(x * x + y * y + z * z);
}

}  // namespace

// Host: the time since the last position taken counts, so a racer whose positions
// were held up is taken where it has got to. A position out of reach leaves
// the racer where it was.
bool SlopeWarden::takePosition(const PeerMessage& m, unsigned index) {
  Player& p = *players[index];
  if (!isNetworkServer() || p.getPlayerType() != PlayerType::Remote) {
    p.setPosition(m.position);
    return true;
  }
  auto& racer = static_cast<RemotePlayer&>(p);
  const int32_t now = platform::clockMs();
  const double seconds = platform::elapsedMs(racer.getAcceptedAtMs(), now) / 1000.0;
  const double reach = kReachPerSecond * (seconds + kPositionLatenessSeconds);
  const double moved = distance(m.position, racer.getAcceptedPosition());
  if (moved > reach) {
    if (showsPeerLine("refused B out of reach", std::clog))
      std::clog << "refused B for player " << index << ": " << moved << " m from the last position, " << reach
                << " m within reach\n";
    return false;
  }
  racer.acceptPosition(m.position, now);
  return true;
}

// Points come at landings, a whole flight's at once, so the bound is on the
// score against the time raced rather than on each rise alone.
bool SlopeWarden::takeStylePoints(const PeerMessage& m, unsigned index) {
  StylePoints& points = *stylePoints[index];
  const bool isRacing = isPlaying() && !(flags & flagCountdown);
  const double seconds = (isRacing ? raceSeconds(index) : 0.0) + kScoreClockMargin;
  const int most = StylePoints::mostScoreAfter(seconds);
  if (m.score > points.getScore() && m.score > most) {
    if (showsPeerLine("refused L above the game's points", std::clog))
      std::clog << "refused L for player " << index << ": " << m.score << " points, at most " << most << " after "
                << seconds << " s\n";
    return false;
  }
  points.addPoints(m.score - points.getScore());
  return true;
}

// A line about a racer outside the handling of one of its messages counts
// for the connection of the racer's machine.
bool SlopeWarden::showsRacerLine(unsigned index, const std::string& kind, std::ostream& out) {
  const int32_t id = isNetworkServer() ? static_cast<int32_t>(index) : connections.idAt(0);
  if (connections.contains(id)) messageConnection = connections.indexOf(id);
  return showsPeerLine(kind, out);
}
