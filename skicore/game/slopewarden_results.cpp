// Results and records of a race: whose time counts for a racer, and the
// downhill record decided from those times alone.
//
// The machine in charge of a racer times it (the host its own racer and the
// computer racers, a client its own racer) and tells the others with message
// M. Every machine's clock started when the race start reached it and sees
// the others' racers only through the links, so its own timing of a racer it
// is not in charge of is off by the links' delays: it is shown at once but
// gives way to the owner's time and never makes a record. Since the owner's
// time is the same everywhere, every machine ends with the same list and the
// same record.
//
// A time becomes final only when this machine can vouch for it: none is
// shorter than the course allows, and the host takes a client's time only
// when it has seen that racer cross the finish itself, at about that time.
#include "skicore/game/slopewarden.h"

#include "net/packets.h"
#include "platform/clock.h"
#include "skicore/racers/player.h"
#include "skicore/racers/remoteplayer.h"
#include "skicore/game/makepacket.h"
#include "skicore/game/menureturn.h"
#include "skicore/game/peermessage.h"
#include "skicore/game/racerules.h"

#include <iostream>

namespace {

// No downhill run is faster (15.3 s): the shortest way from the summit to the
// finish depth, straight down, at the highest speed a racer reaches, which
// holds its fall too. Honest runs take about three times as long.
constexpr double kDownhillFloorSeconds = -kFinishDepth / Player::kMaxSpeed;
// The window around the host's own timing of a client's racer in which the
// client's time is taken. The client's clock started one link delay after
// the host's, and the host sees the crossing one delay and up to a position
// interval after it: an honest time is shorter than the host's timing by
// about two delays and an interval, which this margin leaves room for.
constexpr double kLinkMargin = 5.0;
// Each machine's countdown ends in a frame of its own and loses the frame in
// which it built the race, so a client's race clock may run somewhat ahead of
// the host's. A time too long does its sender no good: the margin can be wide.
constexpr double kClockMargin = 2.0;
// A time that came before the host saw the racer cross waits this long for
// the crossing: an honest time and the crossing travel the same link.
constexpr int32_t kCrossingWaitMs = 5000;

}  // namespace

bool SlopeWarden::isInChargeOf(unsigned index) const {
  if (index >= players.size()) return false;
  const Player& racer = *players[index];
  if (racer.getPlayerType() != PlayerType::Remote) return true;
  // A time its client sent before it left is judged first, as if it had stayed.
  const auto& remote = static_cast<const RemotePlayer&>(racer);
  return remote.hasLeftRace() && !remote.finishClaim;
}

bool SlopeWarden::drivesInPlaceOfClient(unsigned index) const {
  if (!isNetworkServer() || index >= players.size()) return false;
  const Player& racer = *players[index];
  if (racer.getPlayerType() == PlayerType::Bot) return menureturn::isStandInName(racer.getName());
  return racer.getPlayerType() == PlayerType::Remote && static_cast<const RemotePlayer&>(racer).hasLeftRace();
}

bool SlopeWarden::isResultFinal(unsigned index) const {
  if (index >= resultOrigins.size()) return false;
  return resultOrigins[index] == ResultOrigin::owner ||
         (isInChargeOf(index) && resultOrigins[index] != ResultOrigin::refused);
}

double SlopeWarden::raceSeconds(unsigned index) const {
  return platform::elapsedMs(startClocks[index], platform::clockMs()) / 1000.0;
}

bool SlopeWarden::isBelowFloor(unsigned index, double seconds) {
  if (seconds >= kDownhillFloorSeconds) return false;
  if (showsRacerLine(index, "refused a time below the floor", std::clog))
    std::clog << "refused the time of player " << index << ": " << seconds << " s is below the floor of "
              << kDownhillFloorSeconds << " s\n";
  resultOrigins[index] = ResultOrigin::refused;
  return true;
}

void SlopeWarden::takeOwnTiming(unsigned index, double seconds) {
  if (resultOrigins[index] == ResultOrigin::owner) return;
  results[index] = seconds;
  if (!isInChargeOf(index) || isBelowFloor(index, seconds)) return;
  resultOrigins[index] = ResultOrigin::owner;
  decideDownhillRecord();
}

// The host's timing of a lost client's racer is the time of the machine now
// in charge of it, and the host sends it on as such.
void SlopeWarden::takeCharge(unsigned index) {
  if (results[index] == 0.0 || resultOrigins[index] == ResultOrigin::owner) return;
  if (isBelowFloor(index, results[index])) return;
  resultOrigins[index] = ResultOrigin::owner;
  decideDownhillRecord();
}

// Only the first finish time of a racer counts: the repeats that follow it
// change nothing, and an equal repeat is still passed on like any other.
// The host takes a client's time only against its own sight of the crossing;
// after a refusal the host's own timing stands.
bool SlopeWarden::takeFinishTime(const PeerMessage& m, unsigned index) {
  // After a race an honest peer repeats its time until the way back to the
  // lobby reaches it: those count for nothing, and say nothing.
  const bool isRaceRunning = isPlaying() || hasLeftRunningRace;
  if (!isRaceRunning && (flags & flagNetworkRace)) return false;
  if (!isRaceRunning || (flags & flagCountdown)) {
    if (showsPeerLine("refused M outside a race", std::clog))
      std::clog << "refused M for player " << index << ": no race is running\n";
    return false;
  }
  if (resultOrigins[index] != ResultOrigin::open)
    return resultOrigins[index] == ResultOrigin::owner && m.time == results[index];
  if (isBelowFloor(index, m.time)) return false;
  if (!isNetworkServer()) {
    results[index] = m.time;
    resultOrigins[index] = ResultOrigin::owner;
    decideDownhillRecord();
    return true;
  }
  if (results[index] != 0.0) return judgeFinishClaim(index, m.time);
  if (players[index]->getPlayerType() != PlayerType::Remote) return false;
  auto& racer = static_cast<RemotePlayer&>(*players[index]);
  if (!racer.finishClaim) {
    racer.finishClaim = RemotePlayer::FinishClaim{m.time, platform::clockMs()};
  } else if (racer.finishClaim->seconds != m.time && showsPeerLine("refused M repeated otherwise", std::clog)) {
    std::clog << "refused M for player " << index << ": " << m.time << " s while " << racer.finishClaim->seconds
              << " s waits\n";
  }
  return false;
}

bool SlopeWarden::judgeFinishClaim(unsigned index, double seconds) {
  const double sighted = results[index];
  if (seconds < sighted - kLinkMargin || seconds > sighted + kClockMargin) {
    if (showsRacerLine(index, "refused M against the host's timing", std::clog))
      std::clog << "refused M for player " << index << ": " << seconds << " s against the host's timing " << sighted
                << " s\n";
    resultOrigins[index] = ResultOrigin::refused;
    return false;
  }
  results[index] = seconds;
  resultOrigins[index] = ResultOrigin::owner;
  decideDownhillRecord();
  return true;
}

// Once a frame on the host, after the simulation: a time that waited is
// judged once the racer has been seen to cross, and refused once it has
// waited too long. A time taken here is passed on as if it had just come.
void SlopeWarden::settleFinishClaims() {
  if (!isNetworkServer()) return;
  for (unsigned i = 0; i < players.size(); ++i) {
    if (players[i]->getPlayerType() != PlayerType::Remote) continue;
    auto& racer = static_cast<RemotePlayer&>(*players[i]);
    if (!racer.finishClaim) continue;
    const RemotePlayer::FinishClaim claim = *racer.finishClaim;
    if (results[i] != 0.0) {
      racer.finishClaim.reset();
      if (resultOrigins[i] == ResultOrigin::open && judgeFinishClaim(i, claim.seconds))
        relayToClients(*makePacket<FinishTimePacket>(static_cast<int32_t>(i), claim.seconds), static_cast<int32_t>(i));
    } else if (platform::elapsedMs(claim.claimedAtMs, platform::clockMs()) > kCrossingWaitMs) {
      racer.finishClaim.reset();
      resultOrigins[i] = ResultOrigin::refused;
      if (showsRacerLine(i, "refused M never seen crossing", std::clog))
        std::clog << "refused M for player " << i << ": " << claim.seconds << " s, and the racer was not seen to cross\n";
    }
  }
}

// Decided afresh from every owner's time of the race, so the order in which
// the times arrive does not matter: a tie with a record from before the race
// replaces its holder, and ties between racers of the race go to the lower
// number in the host's numbering, which every machine shares. A racer who
// holds the record already keeps it under the name it had then.
void SlopeWarden::decideDownhillRecord() {
  if (!(flags & flagDownhill)) return;
  int best = -1;
  for (unsigned i = 0; i < players.size(); ++i) {
    if (!isResultFinal(i) || !(results[i] > 0.0)) continue;
    if (best < 0 || results[i] < results[best] ||
        (results[i] == results[best] && hostPlayerNumber(i) < hostPlayerNumber(best)))
      best = static_cast<int>(i);
  }
  if (best < 0 || results[best] > downhillRecord.value) return;
  const int32_t racer = hostPlayerNumber(static_cast<unsigned>(best));
  const bool isTie = results[best] == downhillRecord.value;
  if (isTie && downhillRecordRacer >= 0 && racer >= downhillRecordRacer) return;
  downhillRecordRacer = racer;
  storeRecord(downhillRecord, results[best], players[best]->getName());
}

void SlopeWarden::storeRecord(HighscoreEntry& record, double value, const std::string& holder) {
  record = newRecord(value, holder);
  configDirty = true;
  saveConfig();
}
