#pragma once
// A client of the LAN game that speaks the protocol from its tables over a
// socket of its own and, in a downhill race, is done with it as fast as the
// host believes: silent through the countdown, it reports its racer straight
// down from the start to below the finish at honest rates, claims its time
// once the game's floor and its race clock allow, and then repeats that time
// as a finished machine does every frame, here a thousand frames a second.
// A flooding one also sends a burst of speed messages every 20 ms in the
// first half minute of the race. Honest in the lobby: a keep-alive every
// three seconds, its looks and version for every number it is given, ready
// whenever the lobby changes. Runs on a thread of its own until destroyed.
#include "tests/app/peer_socket.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace apptest {

class FinishedPeer {
 public:
  FinishedPeer(const std::string& name, bool isFlooding);
  ~FinishedPeer();
  FinishedPeer(const FinishedPeer&) = delete;
  FinishedPeer& operator=(const FinishedPeer&) = delete;

  // Connects to the host on 127.0.0.1 and starts talking.
  bool connect();
  int32_t number() const { return number_; }
  // Whether the host closed the connection or sent an error.
  bool wasDropped() const { return wasDropped_; }
  bool hasClaimedTime() const { return hasClaimedTime_; }
  long speedsSent() const { return speedsSent_; }
  long timesSent() const { return timesSent_; }

 private:
  void run();

  std::string name_;
  bool isFlooding_;
  PeerSocket socket_;
  std::atomic<bool> isStopping_{false};
  std::atomic<bool> wasDropped_{false};
  std::atomic<bool> hasClaimedTime_{false};
  std::atomic<int32_t> number_{-1};
  std::atomic<long> speedsSent_{0};
  std::atomic<long> timesSent_{0};
  std::thread thread_;
};

}  // namespace apptest
