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
#include "skicore/game/slopewarden.h"

#include "platform/clock.h"
#include "skicore/racers/player.h"
#include "skicore/racers/remoteplayer.h"
#include "skicore/game/peermessage.h"

#include <iostream>

namespace {

// A client's first M reaches the host about the two link delays after the
// client's finish, and the client's clock started one delay after the
// host's: so a time up to this much shorter than the host's race clock is
// taken, and no more.
constexpr double kLinkMargin = 5.0;
// Each machine's countdown ends in a frame of its own and loses the frame in
// which it built the race, so a client's race clock may run somewhat ahead of
// the host's. A time too long does its sender no good: the margin can be wide.
constexpr double kClockMargin = 2.0;

}  // namespace

bool SlopeWarden::isInChargeOf(unsigned index) const {
  if (index >= players.size()) return false;
  const Player& racer = *players[index];
  return racer.getPlayerType() != PlayerType::Remote || static_cast<const RemotePlayer&>(racer).hasLeftRace();
}

bool SlopeWarden::isResultFinal(unsigned index) const {
  return index < resultOrigins.size() && (resultOrigins[index] == ResultOrigin::owner || isInChargeOf(index));
}

double SlopeWarden::raceSeconds(unsigned index) const {
  return platform::elapsedMs(startClocks[index], platform::clockMs()) / 1000.0;
}

void SlopeWarden::takeOwnTiming(unsigned index, double seconds) {
  if (resultOrigins[index] == ResultOrigin::owner) return;
  results[index] = seconds;
  if (!isInChargeOf(index)) return;
  resultOrigins[index] = ResultOrigin::owner;
  decideDownhillRecord();
}

// The host's timing of a lost client's racer is the time of the machine now
// in charge of it, and the host sends it on as such.
void SlopeWarden::takeCharge(unsigned index) {
  if (results[index] == 0.0 || resultOrigins[index] == ResultOrigin::owner) return;
  resultOrigins[index] = ResultOrigin::owner;
  decideDownhillRecord();
}

// Only the first finish time of a racer counts: the repeats that follow it
// change nothing, and an equal repeat is still passed on like any other.
// After a refusal the host's own timing stands.
bool SlopeWarden::takeFinishTime(const PeerMessage& m, unsigned index) {
  if (!isPlaying() || (flags & flagCountdown)) {
    if (showsPeerLine("refused M outside a race", std::clog))
      std::clog << "refused M for player " << index << ": no race is running\n";
    return false;
  }
  if (resultOrigins[index] != ResultOrigin::open)
    return resultOrigins[index] == ResultOrigin::owner && m.time == results[index];
  if (isNetworkServer()) {
    const double raceClock = raceSeconds(index);
    if (m.time < raceClock - kLinkMargin || m.time > raceClock + kClockMargin) {
      if (showsPeerLine("refused M against the race clock", std::clog))
        std::clog << "refused M for player " << index << ": " << m.time << " s at race clock " << raceClock << " s\n";
      resultOrigins[index] = ResultOrigin::refused;
      return false;
    }
  }
  results[index] = m.time;
  resultOrigins[index] = ResultOrigin::owner;
  decideDownhillRecord();
  return true;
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
