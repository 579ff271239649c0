#pragma once
#include "math/vector3.h"
#include "skicore/racers/racerlimits.h"

#include <cstdint>
#include <optional>

// How far the positions a racer's machine reports may move it here. The
// budget grows at the reach per second of this machine's clock and saves at
// most one second's reach, or the reach of the time since a position last
// came, up to a link's longest stall: a machine that hung, or a link that
// held its positions up, moved its racer on meanwhile. The reach beyond a
// second that a position leaves unspent, the next one may still use: a
// machine stopped between its step and its send sends the position from
// before it hung first, and the long step a frame later. Every position
// reported spends its distance from the one reported before. A position is
// taken while the budget covers what was spent; when a bunch overdraws it,
// the newest position waits until the budget has grown back, and is taken
// then. So no chain of positions moves a racer faster than the reach allows,
// and an honest racer's positions all pass, late at worst.
class TravelBudget {
 public:
  // Generous: within a frame a racer moves at most kTopSpeed along
  // its heading and falls at most as fast besides.
  static constexpr double kReachPerSecond = 2.0 * kTopSpeed;
  // Positions come 0.2 s apart but may be held up on the link and arrive
  // together, and a crash throws a racer up to its speed in metres at once.
  // No racer moves further between two of its positions that come at most
  // a second apart.
  static constexpr double kMostSaved = kReachPerSecond * 1.0;
  // Seconds: the silence before a position that still counts for its reach,
  // as long as a link may hold messages up (kLinkMargin of the game).
  static constexpr double kLongestSilence = 10.0;

  struct Report {
    Vector3 position;
    int32_t arrivedAtMs = 0;  // platform clock
  };
  enum class Verdict { taken, waits, outOfReach };

  // A fresh start at p with the budget full.
  void reset(Vector3 p, int32_t nowMs);
  // outOfReach: further from the position reported before than any racer
  // moves between two; it is not counted, and the racer stays.
  Verdict report(Vector3 p, int32_t nowMs);
  // Metres a position reported now may lie from the one reported before: the
  // reach of the silence before it and what the one before left unspent.
  double reachAt(int32_t nowMs) const;
  // The newest position that waited, once the budget covers it again.
  std::optional<Report> takeWaiting(int32_t nowMs);

  Vector3 lastTaken() const { return taken; }
  // Metres; below 0 while a waiting position has overdrawn it.
  double left() const { return budget; }

 private:
  double silenceReach(int32_t nowMs) const;
  void grow(int32_t nowMs);

  Vector3 taken;
  Vector3 reported;
  int32_t reportedAtMs = 0;
  double carried = 0.0;  // metres the position reported last left of its silence's reach
  std::optional<Report> waiting;
  double budget = kMostSaved;
  int32_t grownAtMs = 0;
};
