#pragma once
#include <cstdint>
#include <optional>

// Where one racer's finish stands on this machine. The machine in charge of
// the racer times it and tells the others: its time is final, and this
// machine's own timing of another machine's racer only shows until it comes.
// On the host a client's time waits, claimed, until the positions that client
// reported show its racer at the finish, and is judged against them; the
// positions may show it there first, sighted. A client that goes back to its
// lobby during the race has left it, and the host times its racer.
class RacerFinish {
 public:
  enum class State : uint8_t { open, claimed, sighted, leftRace, final, refused };

  // A time its machine claimed before its positions reached the finish.
  struct Claim {
    double seconds = 0.0;
    int32_t claimedAtMs = 0;  // platform clock
  };

  State state() const;

  // A new run: nothing claimed or sighted; a racer that left stays out
  // until the race ends.
  void startRun();
  // The race is over: open again, and every racer in the next one.
  void endRace() { *this = RacerFinish(); }
  // Only the first claim waits; a later one changes nothing.
  void claim(double seconds, int32_t atMs);
  void dropClaim() { waiting.reset(); }
  // Only the first sighting counts.
  void sight(int32_t atMs);
  void leaveRace() { hasLeft = true; }
  // The time of the machine in charge of the racer; it never changes.
  void makeFinal() { verdict = Verdict::final; }
  // Below the floor, or a claim this machine could not vouch for: its own
  // timing stands.
  void refuse() { verdict = Verdict::refused; }

  // Final or refused: judged for good.
  bool isJudged() const { return verdict != Verdict::open; }
  const std::optional<Claim>& waitingClaim() const { return waiting; }
  // When the position that showed the racer at the finish arrived (platform clock).
  const std::optional<int32_t>& sightedAtMs() const { return sighted; }
  bool hasLeftRace() const { return hasLeft; }

 private:
  enum class Verdict : uint8_t { open, final, refused };

  Verdict verdict = Verdict::open;
  std::optional<Claim> waiting;
  std::optional<int32_t> sighted;
  bool hasLeft = false;
};
