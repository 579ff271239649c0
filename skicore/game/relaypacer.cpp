/*
 * Paces packets with one slot per sender and paced letter, holding the time that letter last went
 * on and at most one waiting packet. admit and takeDue share the slots and the period test, so a
 * release by either starts the next wait for both.
 */
#include "skicore/game/relaypacer.h"

#include "platform/clock.h"
#include "skicore/game/stateperiods.h"

#include <iterator>
#include <optional>
#include <utility>

namespace {

struct PacedKind {
  char letter;
  float periodSeconds;
};

// A finished machine repeats its time every frame; a new time waits no
// longer than a speed message does. A jump is told as its racer takes off,
// and no racer takes off twice within a speed message's period.
constexpr PacedKind kPaced[] = {
    {'A', kSpeedPeriod},       {'V', kDirectionPeriod}, {'B', kPositionPeriod},
    {'L', kStylePointsPeriod}, {'M', kSpeedPeriod},     {'N', kSpeedPeriod},
};

std::optional<std::size_t> pacedKindOf(char letter) {
  for (std::size_t i = 0; i < std::size(kPaced); ++i)
    if (kPaced[i].letter == letter) return i;
  return std::nullopt;
}

bool isPeriodOver(const std::optional<int32_t>& passedAtMs, std::size_t kind, int32_t now) {
  // Adding 0.5 rounds to the nearest millisecond instead of cutting off: 0.1 s gives 100.
  const int64_t periodMs = static_cast<int64_t>(kPaced[kind].periodSeconds * 1000.0f + 0.5f);
  return !passedAtMs || platform::elapsedMs(*passedAtMs, now) >= periodMs;
}

}  // namespace

std::unique_ptr<Packet> RelayPacer::admit(int32_t sender, std::unique_ptr<Packet> packet) {
  // A negative number turns into a huge unsigned one, so this one test refuses it too.
  if (static_cast<uint32_t>(sender) >= senders_.size()) return nullptr;
  const std::optional<std::size_t> kind = pacedKindOf(packet->getProtId());
  if (!kind) return packet;
  Kind& slot = senders_[static_cast<std::size_t>(sender)][*kind];
  const int32_t now = platform::clockMs();
  if (isPeriodOver(slot.passedAtMs, *kind, now)) {
    slot.passedAtMs = now;
    // An older packet still held must go, or takeDue would send it after this newer one.
    slot.waiting.reset();
    return packet;
  }
  slot.waiting = std::move(packet);
  return nullptr;
}

std::vector<RelayPacer::Relay> RelayPacer::takeDue() {
  static_assert(std::size(kPaced) == kPacedKinds);
  const int32_t now = platform::clockMs();
  std::vector<Relay> due;
  for (std::size_t s = 0; s < senders_.size(); ++s) {
    for (std::size_t k = 0; k < kPacedKinds; ++k) {
      Kind& slot = senders_[s][k];
      if (!slot.waiting || !isPeriodOver(slot.passedAtMs, k, now)) continue;
      slot.passedAtMs = now;
      // The move leaves waiting null, so the slot is not due again until admit refills it.
      due.push_back(Relay{static_cast<int32_t>(s), std::move(slot.waiting)});
    }
  }
  return due;
}

// Clearing the times too lets the next packet of each kind pass at once.
void RelayPacer::forget(int32_t sender) {
  if (static_cast<uint32_t>(sender) < senders_.size()) senders_[static_cast<std::size_t>(sender)] = SenderKinds{};
}

void RelayPacer::forgetAll() {
  for (SenderKinds& kinds : senders_) kinds = SenderKinds{};
}
