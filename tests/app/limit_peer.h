#pragma once
// A client of the LAN game that speaks the protocol from its tables over a
// socket of its own and says everything at the edges of what the host takes:
// positions on and beyond the box a peer's positions are held in, speeds,
// yaws, boosts and scores past their ranges, directions far from unit
// length, finish times from the smallest double to just under a million
// seconds, new looks every two seconds, and now and then a message under a
// number not its own. Honest in its rates and its answers: a keep-alive
// every three seconds, its looks and version for every number it is given,
// ready again whenever the lobby changes. In each race it either claims
// finish times and then says it is ready, or says it is ready mid-race, as a
// leaver does. Runs on a thread of its own until destroyed.
#include "tests/app/peer_socket.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace apptest {

class LimitPeer {
 public:
  LimitPeer(const std::string& name, uint32_t seed);
  ~LimitPeer();
  LimitPeer(const LimitPeer&) = delete;
  LimitPeer& operator=(const LimitPeer&) = delete;

  // Connects to the host on 127.0.0.1 and starts talking.
  bool connect();
  int32_t number() const { return number_; }
  bool isConnected() const { return isConnected_; }
  // Whether the host closed the connection or sent an error.
  bool wasDropped() const { return wasDropped_; }
  int racesStarted() const { return racesStarted_; }
  long messagesSent() const { return messagesSent_; }

 private:
  void run();

  std::string name_;
  uint32_t seed_;
  PeerSocket socket_;
  std::atomic<bool> isStopping_{false};
  std::atomic<bool> isConnected_{false};
  std::atomic<bool> wasDropped_{false};
  std::atomic<int32_t> number_{-1};
  std::atomic<int> racesStarted_{0};
  std::atomic<long> messagesSent_{0};
  std::thread thread_;
};

}  // namespace apptest
