#pragma once
// Raw peers on loopback that come and go against a host: a flood of connects,
// each dropped a frame later, and a churn of connections that each send the
// host every kind of message it refuses from a client, then close. Stepped
// once a frame, before the host's; nothing here waits.
#include "platform/sockets.h"
#include "tests/skicore/game/wire_messages.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace skicoretest {

class ChurningPeers {
 public:
  virtual ~ChurningPeers() = default;
  virtual void step() = 0;
};

// The kernel queues each connect for the host to accept, until its backlog
// is full; those begun a frame ago are dropped as the next ones begin.
class ConnectFlood : public ChurningPeers {
 public:
  ConnectFlood(uint16_t port, int connectsPerFrame) : port_(port), connectsPerFrame_(connectsPerFrame) {}

  void step() override {
    waiting_.clear();
    for (int i = 0; i < connectsPerFrame_; ++i) {
      platform::Socket socket;
      int error = 0;
      platform::beginConnect("127.0.0.1", port_, socket, error);
      waiting_.push_back(std::move(socket));
    }
  }

 private:
  uint16_t port_;
  int connectsPerFrame_;
  std::vector<platform::Socket> waiting_;
};

// What a host refuses from the client it numbered own, each message for a
// console line of its own kind: every letter under a number past the host's
// list, each letter only the host sends, and the client's own state with a
// field no racer has. The race starts and returns to the lobby come last,
// since each ends what the host takes from the connection in its frame.
inline std::vector<wiretest::Bytes> messagesTheHostRefuses(int32_t own) {
  using namespace wiretest;
  constexpr int32_t kPastTheList = 100;
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const auto pastTheList = [](char letter) {
    return Writer(letter, kPastTheList).zeros(messageLength(static_cast<uint8_t>(letter)) - 4).done();
  };
  std::vector<Bytes> messages;
  for (char letter : std::string("ABCEFGIJKLMNOPQRSUV")) messages.push_back(pastTheList(letter));
  for (const Bytes& hostOnly : {collision(0, 1, 1), playerNum(0), addPlayers(1), removePlayers(1), gameType(16),
                                timeOfDay(2048), error(3), notReady()})
    messages.push_back(hostOnly);
  for (const Bytes& outOfRange : {speed(own, kNaN, 0.0f), position(own, Vector3(kNaN, 0.0f, 0.0f)),
                                  looksWithColor(own, 2, Color(kNaN, 0.0f, 0.0f)), finishTime(own, -3.0),
                                  jump(own, kNaN), directions(own, Vector3(), Vector3(1.0f, 0.0f, 0.0f))})
    messages.push_back(outOfRange);
  for (const Bytes& changesScene : {pastTheList('D'), pastTheList('T'), raceStart(7, 0.5f), backToLobby()})
    messages.push_back(changesScene);
  return messages;
}

// New connections at an even rate, `connections` of them in `frames` frames.
// Each reads the number the host gives it, sends messagesTheHostRefuses at
// once and closes a few frames later, when the host has taken them all; one
// turned away or never numbered gives up.
class BadMessageChurn : public ChurningPeers {
 public:
  BadMessageChurn(uint16_t port, int connections, int frames)
      : port_(port), connections_(connections), frames_(frames) {}

  void step() override {
    for (due_ += connections_; due_ >= frames_; due_ -= frames_) begin();
    for (Peer& peer : peers_) serve(peer);
    peers_.erase(std::remove_if(peers_.begin(), peers_.end(), [](const Peer& peer) { return isDone(peer); }),
                 peers_.end());
  }

  // The connections that have sent their messages so far.
  int sentCount() const { return sentCount_; }

 private:
  // Past the four frames that the host takes for the four scene changes.
  static constexpr int kLingerFrames = 8;
  static constexpr int kGiveUpFrames = 50;

  struct Peer {
    platform::Socket socket;
    bool isConnected = false;
    bool isEnded = false;
    wiretest::Bytes received;
    int32_t own = 0;
    int age = 0;
    int sentAtAge = -1;
  };

  static bool isDone(const Peer& peer) {
    return peer.isEnded || peer.age >= kGiveUpFrames ||
           (peer.sentAtAge >= 0 && peer.age - peer.sentAtAge >= kLingerFrames);
  }

  void begin() {
    Peer peer;
    int error = 0;
    peer.isEnded = platform::beginConnect("127.0.0.1", port_, peer.socket, error) == platform::ConnectState::failed;
    peers_.push_back(std::move(peer));
  }

  void serve(Peer& peer) {
    ++peer.age;
    if (!peer.isConnected) {
      int error = 0;
      const platform::ConnectState state = platform::checkConnect(peer.socket, error);
      peer.isEnded = state == platform::ConnectState::failed;
      peer.isConnected = state == platform::ConnectState::connected;
      if (!peer.isConnected) return;
    }
    readWhatArrived(peer);
    if (peer.own == 0 || peer.sentAtAge >= 0 || peer.isEnded) return;
    wiretest::Bytes all;
    for (const wiretest::Bytes& message : messagesTheHostRefuses(peer.own))
      all.insert(all.end(), message.begin(), message.end());
    // A little over a kilobyte: it fits the socket's buffer whole.
    platform::sendSome(peer.socket, all.data(), all.size());
    peer.sentAtAge = peer.age;
    ++sentCount_;
  }

  // The latest number the host gave, as it renumbers when others leave.
  static void readWhatArrived(Peer& peer) {
    uint8_t buffer[4096];
    for (;;) {
      const platform::Transfer t = platform::receiveSome(peer.socket, buffer, sizeof buffer);
      if (t.status != platform::TransferStatus::done) {
        peer.isEnded = t.status != platform::TransferStatus::wouldBlock;
        break;
      }
      peer.received.insert(peer.received.end(), buffer, buffer + t.bytes);
    }
    std::size_t at = 0;
    while (at < peer.received.size()) {
      const std::size_t length = wiretest::messageLength(peer.received[at]);
      if (length == 0) {
        ++at;
        continue;
      }
      if (at + 1 + length > peer.received.size()) break;
      if (peer.received[at] == 'G') peer.own = wiretest::int32At(peer.received, at + 1);
      at += 1 + length;
    }
    peer.received.erase(peer.received.begin(), peer.received.begin() + static_cast<std::ptrdiff_t>(at));
  }

  uint16_t port_;
  int connections_;
  int frames_;
  int due_ = 0;
  int sentCount_ = 0;
  std::vector<Peer> peers_;
};

}  // namespace skicoretest
