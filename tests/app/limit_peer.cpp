/*
 * Drives one scripted client on a thread of its own. Each pass of the loop in run() waits briefly
 * for bytes, answers the whole messages among them, appends whatever is due to one pending buffer
 * and sends as much of it as the socket takes. What is said comes from the tables below, stepped
 * through by a tick count, while the seed decides only how each race is played. The owner's thread
 * follows the peer through the atomic members alone.
 */
#include "tests/app/limit_peer.h"

#include "skicore/racers/player.h"
#include "skicore/racers/racerlimits.h"
#include "skicore/world/courseway.h"
#include "skicore/world/heighttable.h"
#include "skicore/game/racerules.h"
#include "tests/skicore/game/wire_messages.h"

#include <chrono>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace apptest {

namespace {

using Clock = std::chrono::steady_clock;
using wiretest::Bytes;

constexpr int kTickMs = 50;
constexpr int32_t kProtocolVersion = 4;
// The box the host holds a peer's positions in, half its side.
constexpr float kBox = 5000.0f;
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr float kFloatTiny = std::numeric_limits<float>::denorm_min();
constexpr double kDoubleTiny = std::numeric_limits<double>::denorm_min();

// Six speeds against seven yaws, both picked by the same tick, give all 42 pairs before one
// repeats.
const float kSpeeds[] = {kTopSpeed, 0.0f, kTopSpeed * 4.0f, -kFloatTiny, kFloatMax, -kTopSpeed};
const float kYaws[] = {0.0f, 359.9999f, -0.0001f, 360.0f, 1.0e30f, -kFloatMax, 720.5f};
const Vector3 kPositions[] = {{kBox, kBox, kBox},     {-kBox, -kBox, -kBox}, {kBox, -850.0f, -kBox},
                              {0.0f, 0.0f, 0.0f},     {kFloatMax, 0.0f, 0.0f}, {-kBox, kBox, 4999.999f},
                              {0.0f, -kFloatMax, 0.0f}, {kFloatTiny, -850.001f, kFloatTiny}};
const Vector3 kHeadings[] = {{1.0e20f, 0.0f, 0.0f}, {kFloatTiny, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f},
                             {0.0f, -1.0f, 0.0f},   {-kFloatMax, kFloatMax, kFloatMax}, {0.0f, 0.0f, 1.0005f}};
const int32_t kScores[] = {0, std::numeric_limits<int32_t>::max(), -1, 100, std::numeric_limits<int32_t>::min()};
const float kBoosts[] = {Player::kFullCharge, 0.0f, -kFloatMax, kFloatMax, Player::kFullCharge * 2.0f};
const Color kLooks[][6] = {
    {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}},
    {{2, -1, 0.5f}, {kFloatMax, 0, 0}, {1, 0, 1}, {0, 1, 0}, {-kFloatMax, 1, 1}, {0.5f, 0.5f, 0.5f}}};

// Wraps turn round the table, so that 8 in a table of six gives entry 2; turn must not be
// negative, as the cast would make it huge.
template <typename T, std::size_t N>
const T& pick(const T (&values)[N], long turn) {
  return values[static_cast<std::size_t>(turn) % N];
}

// The game's floor, which no downhill run beats: the shortest way down the
// mountain to the finish, all of it at top speed.
double floorSeconds() {
  static const double seconds = shortestWayDown(heightTable, kFinishDepth) / kTopSpeed;
  return seconds;
}

// Returns by value because the table dies with the call. 1.0e6 - 1.0e-10 rounds to the largest
// double below a million, as doubles there lie about 1.16e-10 apart.
double finishTimeAt(long turn) {
  const double times[] = {kDoubleTiny, floorSeconds(), floorSeconds() - 1.0e-9, 999999.999, 1.0e6 - 1.0e-10,
                          60.0, std::numeric_limits<double>::min()};
  return pick(times, turn);
}

// What the peer does in one race: when it claims its finish, and when it
// says it is ready; a leaver says so before any claim.
struct RacePlan {
  bool isRacing = false;
  Clock::time_point start;
  int claimAfterMs = 0;
  int readyAfterMs = 0;
  bool hasSaidReady = false;
};

}  // namespace

LimitPeer::LimitPeer(const std::string& name, uint32_t seed) : name_(name), seed_(seed) {}

// The flag ends the loop at its next check, and the join keeps socket_ and the atomics alive until
// the thread is done with them.
LimitPeer::~LimitPeer() {
  isStopping_ = true;
  if (thread_.joinable()) thread_.join();
}

bool LimitPeer::connect() {
  if (!socket_.connect()) return false;
  // Set before the thread starts, or it could overwrite the false that run() leaves at its end.
  isConnected_ = true;
  thread_ = std::thread([this] { run(); });
  return true;
}

void LimitPeer::run() {
  std::mt19937 random(seed_);
  Bytes received;
  Bytes pending;
  RacePlan race;
  long tick = 0;
  auto lastKeepAlive = Clock::now();
  // Only appends: nothing leaves before the send at the end of the pass, and messagesSent_ counts
  // what was queued.
  auto queue = [&](const Bytes& message) {
    pending.insert(pending.end(), message.begin(), message.end());
    ++messagesSent_;
  };
  auto own = [&] { return number_.load(); };
  auto sayLooks = [&](long turn) {
    std::string name = name_;
    name.resize(30, 'x');  // all 30 bytes, no terminator
    queue(wiretest::playerInfo(own(), name, static_cast<int32_t>(turn % 2), pick(kLooks, turn)));
  };
  auto sayReady = [&] { queue(wiretest::ready(own(), true)); };

  auto handle = [&](const Bytes& message) {
    const int32_t header = wiretest::headerOf(message);
    switch (message[0]) {
      case 'G':
        // Stored first, since the looks and the version below carry the number that own() reads
        // back.
        number_ = header;
        sayLooks(0);
        queue(wiretest::version(own(), kProtocolVersion));
        break;
      case 'T':
        race.isRacing = false;
        sayReady();
        break;
      case 'I':
      case 'J':
      case 'K':
      case 'O':
      case 'U':
        if (own() >= 0 && !race.isRacing) sayReady();
        break;
      case 'D':
        ++racesStarted_;
        race = RacePlan{true, Clock::now(), 0, 0, false};
        // An even draw claims: a remainder of 10000 gives claims from 30 s on and ready at 33 s.
        // An odd draw says ready after 5 to 35 s, its claim put off by more than 24 days.
        if (random() % 2 == 0) {
          race.claimAfterMs = 20000 + static_cast<int>(random() % 40000);
          race.readyAfterMs = race.claimAfterMs + 3000;
        } else {
          race.claimAfterMs = std::numeric_limits<int>::max();
          race.readyAfterMs = 5000 + static_cast<int>(random() % 30000);
        }
        break;
      case 'Q':
        wasDropped_ = true;
        break;
      default:
        break;
    }
  };

  while (!isStopping_ && !wasDropped_) {
    if (!socket_.receive(received, kTickMs)) {
      wasDropped_ = true;
      break;
    }
    wiretest::takeWholeMessages(received, handle);

    const auto now = Clock::now();
    if (own() >= 0) {
      // Checked once a pass, so 2900 leaves room for a wait of 50 ms to end before three seconds
      // are up.
      if (now - lastKeepAlive >= std::chrono::milliseconds(2900)) {
        lastKeepAlive = now;
        // Any number will do for a keep-alive; now and then the largest.
        queue(wiretest::keepAlive(tick % 7 == 0 ? std::numeric_limits<int32_t>::max() : own()));
      }
      ++tick;
      if (tick % 40 == 0) sayLooks(tick / 40);
      if (race.isRacing) {
        const long sinceStart =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - race.start).count();
        queue(wiretest::speed(own(), pick(kSpeeds, tick), pick(kYaws, tick)));
        if (tick % 4 == 0) {
          queue(wiretest::position(own(), pick(kPositions, tick / 4)));
          queue(wiretest::directions(own(), pick(kHeadings, tick / 4), pick(kHeadings, tick / 4 + 1)));
        }
        if (tick % 10 == 0) {
          queue(wiretest::stylePoints(own(), pick(kScores, tick / 10)));
          queue(wiretest::jump(own(), pick(kBoosts, tick / 10)));
          // Another racer's position, which no client may give.
          queue(wiretest::position(own() == 0 ? 1 : 0, pick(kPositions, tick / 10)));
        }
        // Unlike ready, the claim has no latch: it is repeated each pass while the race lasts,
        // every third tick with the time really elapsed, such as 31.5 for 31500 ms.
        if (sinceStart >= race.claimAfterMs) {
          queue(wiretest::finishTime(own(), tick % 3 == 0 ? sinceStart / 1000.0 : finishTimeAt(tick)));
        }
        if (!race.hasSaidReady && sinceStart >= race.readyAfterMs) {
          race.hasSaidReady = true;
          sayReady();
        }
      }
    }
    // What the socket did not take stays at the front of pending, so a message cut in two goes on
    // where it stopped.
    if (!socket_.send(pending)) wasDropped_ = true;
  }
  isConnected_ = false;
}

}  // namespace apptest
