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
// shorter than the course allows or later than this machine's own race
// clock allows, and the host takes a client's time only when the positions
// that client reported have brought its racer to the finish, at about that
// time. The host's own picture of the racer between those positions is
// guessed from its speed and heading, and goes astray while a link stalls.
#include "skicore/game/slopewarden.h"

#include "net/packets.h"
#include "platform/clock.h"
#include "skicore/racers/player.h"
#include "skicore/racers/racerlimits.h"
#include "skicore/racers/stylepoints.h"
#include "skicore/game/linkmargins.h"
#include "skicore/game/makepacket.h"
#include "skicore/game/menureturn.h"
#include "skicore/game/peermessage.h"
#include "skicore/game/racerules.h"

#include <iostream>

namespace {

// A racer's machine sends its racer's position at the crossing and none
// after it, so its last one lies below the finish; one that came before it
// lies above by at most what a racer falls between two positions: a second
// at top speed covers every frame rate a race runs at.
constexpr float kFinishApproach = kTopSpeed * 1.0f;
// A time that came before the host saw the racer at the finish waits this
// long for the sight: an honest time comes after its racer's positions on the
// same link, which may still wait for the racer's travel budget.
constexpr int32_t kCrossingWaitMs = 5000;

}  // namespace

bool SlopeWarden::isInChargeOf(unsigned index) const {
  if (index >= players.size()) return false;
  const Player& racer = *players[index];
  if (racer.getPlayerType() != PlayerType::Remote) return true;
  // A time its client sent before it left is judged first, as if it had stayed.
  return finishes[index].hasLeftRace() && !finishes[index].waitingClaim();
}

bool SlopeWarden::drivesInPlaceOfClient(unsigned index) const {
  if (!isNetworkServer() || index >= players.size()) return false;
  const Player& racer = *players[index];
  if (racer.getPlayerType() == PlayerType::Bot) return menureturn::isStandInName(racer.getName());
  return racer.getPlayerType() == PlayerType::Remote && finishes[index].hasLeftRace();
}

bool SlopeWarden::isResultFinal(unsigned index) const {
  if (index >= finishes.size()) return false;
  const RacerFinish::State state = finishes[index].state();
  return state == RacerFinish::State::final || (isInChargeOf(index) && state != RacerFinish::State::refused);
}

double SlopeWarden::raceSeconds() const { return raceSecondsAt(platform::clockMs()); }

double SlopeWarden::raceSecondsAt(int32_t ms) const {
  return raceStartMs ? platform::elapsedMs(*raceStartMs, ms) / 1000.0 : 0.0;
}

bool SlopeWarden::isRunOver(unsigned index, double clockLead) const {
  const Player& racer = *players[index];
  if (racer.isStopped() || racer.getPosition().y < kFinishDepth) return true;
  return (flags & flagFreestyle) && raceSeconds() > kFreestyleSeconds - clockLead;
}

bool SlopeWarden::refuseBelowFloor(unsigned index, double seconds) {
  if (seconds >= downhillFloorSeconds) return false;
  peerLine("refused a time below the floor", std::clog)
      << "refused the time of player " << index << ": " << seconds << " s is below the floor of "
      << downhillFloorSeconds << " s\n";
  finishes[index].refuse();
  return true;
}

void SlopeWarden::takeOwnTiming(unsigned index, double seconds) {
  if (finishes[index].state() == RacerFinish::State::final) return;
  results[index] = seconds;
  if (!isInChargeOf(index) || refuseBelowFloor(index, seconds)) return;
  finishes[index].makeFinal();
  decideDownhillRecord();
}

// The host's timing of a lost client's racer is the time of the machine now
// in charge of it, and the host sends it on as such.
void SlopeWarden::takeCharge(unsigned index) {
  if (results[index] == 0.0 || finishes[index].state() == RacerFinish::State::final) return;
  if (refuseBelowFloor(index, results[index])) return;
  finishes[index].makeFinal();
  decideDownhillRecord();
}

// Only the first finish time of a racer counts: the repeats that follow it
// change nothing, and an equal repeat is still passed on like any other.
// The host takes a client's time only against the positions it reported;
// after a refusal the host's own timing stands.
bool SlopeWarden::takeFinishTime(const PeerMessage& m, unsigned index) {
  // After a race an honest peer repeats its time until the way back to the
  // lobby reaches it: those count for nothing, and say nothing.
  const bool isRaceRunning = isPlaying() || hasLeftRunningRace;
  if (!isRaceRunning && (flags & flagNetworkRace)) return false;
  if (!isRaceRunning || (flags & flagCountdown)) {
    peerLine("refused M outside a race", std::clog) << "refused M for player " << index << ": no race is running\n";
    return false;
  }
  RacerFinish& finish = finishes[index];
  if (finish.isJudged()) return finish.state() == RacerFinish::State::final && m.time == results[index];
  if (refuseBelowFloor(index, m.time) || refuseAheadOfRaceClock(index, m.time)) return false;
  if (!isNetworkServer()) {
    results[index] = m.time;
    finish.makeFinal();
    decideDownhillRecord();
    return true;
  }
  if (players[index]->getPlayerType() != PlayerType::Remote) return false;
  if (finish.sightedAtMs()) return judgeFinishClaim(index, m.time);
  if (!finish.waitingClaim()) {
    finish.claim(m.time, platform::clockMs());
  } else if (finish.waitingClaim()->seconds != m.time) {
    peerLine("refused M repeated otherwise", std::clog)
        << "refused M for player " << index << ": " << m.time << " s while " << finish.waitingClaim()->seconds
        << " s waits\n";
  }
  return false;
}

// Its machine's race clock started a link delay after this machine's at the
// most (the host's) or the least (another client's), and no racer finishes
// before its own clock shows the time.
bool SlopeWarden::refuseAheadOfRaceClock(unsigned index, double seconds) {
  const double most = raceSeconds() + (isNetworkServer() ? kClockMargin : kLinkMargin);
  if (seconds <= most) return false;
  peerLine("refused M ahead of the race clock", std::clog)
      << "refused M for player " << index << ": " << seconds << " s while the race clock shows " << raceSeconds()
      << " s\n";
  finishes[index].refuse();
  return true;
}

void SlopeWarden::noteFinishSight(unsigned index, Vector3 position, int32_t arrivedAtMs) {
  if (position.y < kFinishDepth + kFinishApproach) finishes[index].sight(arrivedAtMs);
}

// The client's time may come up to a link margin after the position that
// showed its racer at the finish was sent, and that position came before the
// crossing.
bool SlopeWarden::judgeFinishClaim(unsigned index, double seconds) {
  const double sighted = raceSecondsAt(*finishes[index].sightedAtMs());
  if (seconds < sighted - kLinkMargin) {
    peerLine("refused M against its positions", std::clog)
        << "refused M for player " << index << ": " << seconds << " s, and its positions reached the finish at "
        << sighted << " s\n";
    finishes[index].refuse();
    return false;
  }
  results[index] = seconds;
  finishes[index].makeFinal();
  decideDownhillRecord();
  return true;
}

// Once a frame on the host, after the simulation: a time that waited is
// judged once the racer's positions have reached the finish, and refused
// once it has waited too long. A time taken here is passed on as if it had
// just come.
void SlopeWarden::settleFinishClaims() {
  if (!isNetworkServer()) return;
  for (unsigned i = 0; i < players.size(); ++i) {
    if (players[i]->getPlayerType() != PlayerType::Remote) continue;
    RacerFinish& finish = finishes[i];
    if (!finish.waitingClaim()) continue;
    const RacerFinish::Claim claim = *finish.waitingClaim();
    if (finish.sightedAtMs()) {
      finish.dropClaim();
      if (!finish.isJudged() && judgeFinishClaim(i, claim.seconds))
        relayRacerState(makePacket<FinishTimePacket>(static_cast<int32_t>(i), claim.seconds), static_cast<int32_t>(i));
    } else if (platform::elapsedMs(claim.claimedAtMs, platform::clockMs()) > kCrossingWaitMs) {
      finish.dropClaim();
      finish.refuse();
      peerLine("refused M never seen at the finish", std::clog) << "refused M for player " << i << ": " << claim.seconds
                                                                << " s, and its positions did not reach the finish\n";
    }
  }
}

// Each record is decided afresh from the record before the race and the
// final results of the race as they stand now, so neither the order in
// which they arrive nor the frames they fall in matter: a score that falls
// again after its run takes the record back down with it, to the record
// from before the race at the least. A tie with that record replaces its
// holder, and ties between racers of the race go to the lower number in the
// host's numbering, which every machine shares. A racer who holds the record
// already keeps it under the name it had then.
void SlopeWarden::decideRecord(HighscoreEntry& record, RaceRecord& race,
                               const std::vector<std::optional<double>>& finals, bool isLowerBetter) {
  const auto isBetter = [isLowerBetter](double a, double b) { return isLowerBetter ? a < b : a > b; };
  if (race.racer < 0) race.beforeRace = record;
  int best = -1;
  for (unsigned i : racersInHostOrder()) {
    if (i < finals.size() && finals[i] && (best < 0 || isBetter(*finals[i], *finals[best])))
      best = static_cast<int>(i);
  }
  if (best < 0 || isBetter(race.beforeRace.value, *finals[best])) {
    if (race.racer < 0) return;
    race.racer = -1;
    storeRecord(record, race.beforeRace.value, race.beforeRace.holder);
    return;
  }
  const int32_t racer = hostPlayerNumber(static_cast<unsigned>(best));
  if (racer == race.racer && *finals[best] == record.value) return;
  race.racer = racer;
  storeRecord(record, *finals[best], players[best]->getName());
}

void SlopeWarden::decideDownhillRecord() {
  if (!(flags & flagDownhill)) return;
  std::vector<std::optional<double>> finals(players.size());
  for (unsigned i = 0; i < players.size(); ++i)
    if (isResultFinal(i) && results[i] > 0.0) finals[i] = results[i];
  decideRecord(downhillRecord, downhillRaceRecord, finals, true);
}

// A racer's score is final once its run is over here; another machine's
// racer's may still change by the points its machine sends within the link
// margin (takeStylePoints), and the record follows, up or down.
void SlopeWarden::decideFreestyleRecord() {
  if (!(flags & flagFreestyle) || !isPlaying() || (flags & flagCountdown)) return;
  std::vector<std::optional<double>> finals(players.size());
  for (unsigned i = 0; i < players.size(); ++i)
    if (players[i]->isStopped()) finals[i] = stylePoints[i]->getScore();
  decideRecord(freestyleRecord, freestyleRaceRecord, finals, false);
}

// A peer's rising scores may raise the record in every frame: its line comes
// once a second at most, like the lines peers cause.
void SlopeWarden::storeRecord(HighscoreEntry& record, double value, const std::string& holder) {
  record = newRecord(value, holder);
  configDirty = true;
  isRecordUnsaved = true;
  peerLine("Neuere Highscore", std::clog) << "Neuere Highscore gefunden, aktualisiere\n";
}

// A peer may send many rising scores in a frame: the record is decided once
// for all of them.
void SlopeWarden::settleRecords() {
  if (isFreestyleRecordDue) decideFreestyleRecord();
  isFreestyleRecordDue = false;
  saveRecordWhenDue();
}
