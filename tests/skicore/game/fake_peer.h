#pragma once
// The other end of a game's connection on loopback: a client joining a real
// host, or a server stand-in that a real client joins. It reads and writes
// the protocol's bytes by the protocol's length table alone (wire_messages.h),
// never through the classes under test.
#include "platform/sockets.h"
#include "tests/support/loopback.h"
#include "tests/skicore/game/wire_messages.h"

#include <functional>
#include <optional>
#include <string>

namespace skicoretest {

class FakePeer {
 public:
  using Pump = std::function<void()>;

  FakePeer() = default;
  explicit FakePeer(platform::Socket socket) : socket_(std::move(socket)) {}

  bool isConnected() const { return socket_.isOpen(); }
  bool send(const wiretest::Bytes& bytes) { return testsupport::sendAll(socket_, bytes); }

  // The next whole message, pumping the game between reads; none when the
  // game sent none within maxPumps or closed the connection first.
  std::optional<wiretest::Bytes> next(const Pump& pump, int maxPumps) {
    for (int i = 0; i <= maxPumps; ++i) {
      readWhatArrived();
      if (std::optional<wiretest::Bytes> message = takeMessage()) return message;
      if (isEnded_) return std::nullopt;
      pump();
    }
    return std::nullopt;
  }

  // The next message of this letter; the ones before it are kept in skipped.
  std::optional<wiretest::Bytes> expect(char letter, const Pump& pump, int maxPumps) {
    for (int i = 0; i < maxPumps; ++i) {
      std::optional<wiretest::Bytes> message = next(pump, maxPumps - i);
      if (!message || message->at(0) == static_cast<uint8_t>(letter)) return message;
      skipped += static_cast<char>(message->at(0));
    }
    return std::nullopt;
  }

  // The letters of every message that comes until the game has sent nothing
  // for quietPumps pumps.
  std::string lettersUntilQuiet(const Pump& pump, int quietPumps) {
    std::string letters;
    while (std::optional<wiretest::Bytes> message = next(pump, quietPumps))
      letters += static_cast<char>(message->at(0));
    return letters;
  }

  // The game closed its end, after everything it sent.
  bool hasEnded(const Pump& pump, int maxPumps) {
    for (int i = 0; i <= maxPumps && !isEnded_; ++i) {
      readWhatArrived();
      if (!isEnded_) pump();
    }
    return isEnded_;
  }

  std::string skipped;

 private:
  void readWhatArrived() {
    if (!socket_.isOpen() || isEnded_) return;
    testsupport::waitFor(socket_, true, false, 1);
    uint8_t buffer[4096];
    for (;;) {
      const platform::Transfer t = platform::receiveSome(socket_, buffer, sizeof buffer);
      if (t.status == platform::TransferStatus::done && t.bytes > 0) {
        incoming_.insert(incoming_.end(), buffer, buffer + t.bytes);
        continue;
      }
      if (t.status != platform::TransferStatus::wouldBlock) isEnded_ = true;
      return;
    }
  }

  std::optional<wiretest::Bytes> takeMessage() {
    while (!incoming_.empty() && wiretest::messageLength(incoming_[0]) == 0) incoming_.erase(incoming_.begin());
    if (incoming_.empty()) return std::nullopt;
    const std::size_t size = wiretest::messageLength(incoming_[0]) + 1;
    if (incoming_.size() < size) return std::nullopt;
    wiretest::Bytes message(incoming_.begin(), incoming_.begin() + static_cast<std::ptrdiff_t>(size));
    incoming_.erase(incoming_.begin(), incoming_.begin() + static_cast<std::ptrdiff_t>(size));
    return message;
  }

  platform::Socket socket_;
  wiretest::Bytes incoming_;
  bool isEnded_ = false;
};

}  // namespace skicoretest
