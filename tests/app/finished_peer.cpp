#include "tests/app/finished_peer.h"

#include "math/vector3.h"
#include "skicore/racers/racerlimits.h"
#include "skicore/world/courseway.h"
#include "skicore/world/heighttable.h"
#include "skicore/game/racerules.h"
#include "tests/skicore/game/wire_messages.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace apptest {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration;
using std::chrono::milliseconds;
using wiretest::Bytes;

constexpr int32_t kProtocolVersion = 4;
constexpr milliseconds kKeepAlivePeriod{2900};
constexpr double kCountdownSeconds = 5.0;
// The racer goes straight down at less than the host's reach of 2 top speeds
// a second, one position each 0.2 s as an honest machine sends them.
constexpr milliseconds kPositionPeriod{200};
constexpr float kDropPerPosition = 15.0f;
constexpr float kBelowFinish = kFinishDepth - 10.0f;
// The flood: a burst of speed messages every 20 ms, from 3 s on the race
// clock for 30 s.
constexpr milliseconds kBurstPeriod{20};
constexpr int kSpeedsPerBurst = 128;
constexpr double kFloodFrom = 3.0;
constexpr double kFloodUntil = 33.0;
// A finished machine's frames: a repeat of its time each millisecond, at
// most this many made up at once after a slow turn of the loop.
constexpr milliseconds kRepeatPeriod{1};
constexpr int kMostRepeatsAtOnce = 20;

// The game's floor, which no downhill run beats: the shortest way down the
// mountain to the finish, all of it at top speed.
double floorSeconds() {
  static const double seconds = shortestWayDown(heightTable, kFinishDepth) / kTopSpeed;
  return seconds;
}

Vector3 positionIn(const Bytes& message) {
  return Vector3(wiretest::floatAt(message, 5), wiretest::floatAt(message, 9), wiretest::floatAt(message, 13));
}

struct Race {
  bool isRunning = false;
  Clock::time_point heardAt;
  // Where another racer stood at the start: the start circle is a few metres
  // across, well within the host's first reach.
  std::optional<Vector3> position;
  Clock::time_point nextPosition;
  Clock::time_point nextBurst;
  std::optional<double> claim;
  Clock::time_point nextRepeat;

  double clock(Clock::time_point now) const {
    return duration<double>(now - heardAt).count() - kCountdownSeconds;
  }
};

}  // namespace

FinishedPeer::FinishedPeer(const std::string& name, bool isFlooding) : name_(name), isFlooding_(isFlooding) {}

FinishedPeer::~FinishedPeer() {
  isStopping_ = true;
  if (thread_.joinable()) thread_.join();
}

bool FinishedPeer::connect() {
  if (!socket_.connect()) return false;
  thread_ = std::thread([this] { run(); });
  return true;
}

void FinishedPeer::run() {
  Bytes received;
  Bytes pending;
  Race race;
  long turn = 0;
  auto lastKeepAlive = Clock::now();
  auto queue = [&](const Bytes& message) { pending.insert(pending.end(), message.begin(), message.end()); };
  auto own = [&] { return number_.load(); };
  auto sayReady = [&] { queue(wiretest::ready(own(), true)); };

  auto handle = [&](const Bytes& message) {
    switch (message[0]) {
      case 'G': {
        number_ = wiretest::headerOf(message);
        std::string name = name_;
        name.resize(30, '\0');
        queue(wiretest::playerInfo(own(), name, 1, wiretest::kSomeColors));
        queue(wiretest::version(own(), kProtocolVersion));
        break;
      }
      case 'I':
      case 'J':
      case 'K':
      case 'O':
      case 'U':
        if (own() >= 0 && !race.isRunning) sayReady();
        break;
      case 'B':
        if (race.isRunning && !race.position && wiretest::headerOf(message) != own()) race.position = positionIn(message);
        break;
      case 'D':
        race = Race{true, Clock::now(), std::nullopt, Clock::now(), Clock::now(), std::nullopt, Clock::now()};
        break;
      case 'T':
        race.isRunning = false;
        sayReady();
        break;
      case 'Q':
        wasDropped_ = true;
        break;
      default:
        break;
    }
  };

  while (!isStopping_ && !wasDropped_) {
    if (!socket_.receive(received, static_cast<int>(kRepeatPeriod.count()))) wasDropped_ = true;
    wiretest::takeWholeMessages(received, handle);

    const auto now = Clock::now();
    if (own() >= 0 && now - lastKeepAlive >= kKeepAlivePeriod) {
      lastKeepAlive = now;
      queue(wiretest::keepAlive(own()));
    }
    const double raceClock = race.clock(now);
    if (race.isRunning && race.position && raceClock > 0.0 && race.position->y > kBelowFinish &&
        now >= race.nextPosition) {
      race.nextPosition = now + kPositionPeriod;
      race.position->y = std::max(race.position->y - kDropPerPosition, kBelowFinish);
      queue(wiretest::position(own(), *race.position));
      if (race.position->y == kBelowFinish) race.claim = std::max(floorSeconds() + 1.0, raceClock + 0.5);
    }
    if (race.isRunning && isFlooding_ && raceClock >= kFloodFrom && raceClock < kFloodUntil && now >= race.nextBurst) {
      race.nextBurst = now + kBurstPeriod;
      for (int i = 0; i < kSpeedsPerBurst; ++i) queue(wiretest::speed(own(), 20.0f, static_cast<float>(++turn % 360)));
      speedsSent_ += kSpeedsPerBurst;
    }
    if (race.isRunning && race.claim && raceClock >= *race.claim) {
      if (!hasClaimedTime_) race.nextRepeat = now;
      hasClaimedTime_ = true;
      for (int i = 0; i < kMostRepeatsAtOnce && now >= race.nextRepeat; ++i) {
        race.nextRepeat += kRepeatPeriod;
        queue(wiretest::finishTime(own(), *race.claim));
        ++timesSent_;
      }
      if (now >= race.nextRepeat) race.nextRepeat = now;
    }

    if (!socket_.send(pending)) wasDropped_ = true;
  }
}

}  // namespace apptest
