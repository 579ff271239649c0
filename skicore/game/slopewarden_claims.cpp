// What a machine takes from a peer about a racer the peer is in charge of,
// beyond the checks of each field alone: positions only within the racer's
// travel budget, and a style-point score only as high as the game can award
// in the time raced. The finish times are the results' (slopewarden_results.cpp).
#include "skicore/game/slopewarden.h"

#include "net/packets.h"
#include "platform/clock.h"
#include "skicore/racers/player.h"
#include "skicore/racers/remoteplayer.h"
#include "skicore/racers/stylepoints.h"
#include "skicore/game/linkmargins.h"
#include "skicore/game/makepacket.h"
#include "skicore/game/peermessage.h"
#include "skicore/game/racerules.h"

#include <algorithm>
#include <iostream>

static_assert(TravelBudget::kLongestSilence == kLinkMargin, "a racer's reach grows over a link's longest stall");

// Host: a client's positions within its racer's travel budget. One that
// waits for the budget is taken by takeWaitingPositions and passed on then.
// One that comes after the race here has ended was sent before the client
// heard of its end, and says nothing.
bool SlopeWarden::takePosition(const PeerMessage& m, unsigned index) {
  Player& p = *players[index];
  if (!isNetworkServer() || p.getPlayerType() != PlayerType::Remote) {
    p.setPosition(m.position);
    return true;
  }
  if (!isPlaying()) return false;
  auto& racer = static_cast<RemotePlayer&>(p);
  if (flags & flagCountdown) return refuseBeforeStart(racer, m.position, index);
  const int32_t now = platform::clockMs();
  const TravelBudget::Verdict verdict = racer.travel.report(m.position, now);
  if (verdict == TravelBudget::Verdict::outOfReach) {
    peerLine("refused B out of reach", std::clog)
        << "refused B for player " << index << ": " << (m.position - racer.getAcceptedPosition()).length()
        << " m from the last position, " << racer.travel.reachAt(now) << " m within reach\n";
    return false;
  }
  if (verdict == TravelBudget::Verdict::waits) return false;
  racer.setPosition(m.position);
  noteFinishSight(index, m.position, now);
  return true;
}

// Every racer starts from its start place when the countdown ends here, and
// is judged from there. An honest machine sends nothing while its racer
// stands; one whose countdown ended a little before this one's sends a
// position within a second's reach of the start, which is only too early.
bool SlopeWarden::refuseBeforeStart(const RemotePlayer& racer, Vector3 position, unsigned index) {
  const double fromStart = (position - racer.getAcceptedPosition()).length();
  if (fromStart > TravelBudget::kMostSaved)
    peerLine("refused B in the countdown", std::clog)
        << "refused B for player " << index << ": " << fromStart << " m from its start place in the countdown\n";
  return false;
}

void SlopeWarden::takeWaitingPositions() {
  if (!isNetworkServer()) return;
  const int32_t now = platform::clockMs();
  for (unsigned i = 0; i < players.size(); ++i) {
    if (players[i]->getPlayerType() != PlayerType::Remote || isInChargeOf(i)) continue;
    auto& racer = static_cast<RemotePlayer&>(*players[i]);
    const std::optional<TravelBudget::Report> report = racer.travel.takeWaiting(now);
    if (!report) continue;
    racer.setPosition(report->position);
    noteFinishSight(i, report->position, report->arrivedAtMs);
    relayRacerState(makePacket<PositionPacket>(static_cast<int32_t>(i), report->position), static_cast<int32_t>(i));
  }
}

// Points come at landings, a whole flight's at once, so the bound is on the
// score against the time raced rather than on each rise alone. A run lasts
// as long on every machine, but its machine's clock may lag this one's by
// the link margin: so long its points still come, and no longer.
// A client hears them from its host, which took them by its own clock: a
// link later still, and with this clock up to a link delay behind the
// host's or a little ahead of it. A client allows for both, so that it
// takes whatever its host could take, as every other client does.
// A finished racer's machine goes on sending its score on its result
// screen: the same score once the run is over says nothing.
bool SlopeWarden::takeStylePoints(const PeerMessage& m, unsigned index) {
  StylePoints& points = *stylePoints[index];
  const bool isRacing = isPlaying() && !(flags & flagCountdown);
  const double raced = isRacing ? raceSeconds() : 0.0;
  const double relaySlack = isNetworkClient() ? kLinkMargin + kClockMargin : 0.0;
  if (raced > kFreestyleSeconds + kLinkMargin + relaySlack) {
    if (m.score == points.getScore()) return false;
    peerLine("refused L after the run", std::clog)
        << "refused L for player " << index << ": " << m.score << " points, " << raced << " s after the start\n";
    return false;
  }
  const double seconds = std::min(raced + relaySlack, static_cast<double>(kFreestyleSeconds)) + kLinkMargin;
  const int most = StylePoints::mostScoreAfter(seconds);
  if (m.score > points.getScore() && m.score > most) {
    peerLine("refused L above the game's points", std::clog)
        << "refused L for player " << index << ": " << m.score << " points, at most " << most << " after " << seconds
        << " s\n";
    return false;
  }
  points.addPoints(m.score - points.getScore());
  if (players[index]->isStopped()) isFreestyleRecordDue = true;
  return true;
}
