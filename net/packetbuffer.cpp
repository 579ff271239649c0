#include "net/packetbuffer.h"

#include <algorithm>

namespace {

// Taken messages are cut off the front only once they are many and at least
// half of the array, so that taking one costs no move of all the others.
constexpr std::size_t kCompactionBytes = 4096;

}  // namespace

void PacketBuffer::append(const uint8_t* bytes, std::size_t count) {
  std::size_t at = 0;
  while (at < count) {
    if (current_.empty() && wholeLength(bytes[at]) == 1) {
      ++at;  // a letter of length 0 starts no message
      continue;
    }
    const std::size_t whole = wholeLength(current_.empty() ? bytes[at] : current_[0]);
    const std::size_t taken = std::min(whole - current_.size(), count - at);
    current_.insert(current_.end(), bytes + at, bytes + at + taken);
    at += taken;
    if (current_.size() < whole) return;
    complete_.insert(complete_.end(), current_.begin(), current_.end());
    current_.clear();
  }
}

MessageBlock PacketBuffer::pop() {
  if (!hasPacket()) return {};
  const auto first = complete_.begin() + static_cast<std::ptrdiff_t>(front_);
  MessageBlock oldest(first, first + wholeLength(complete_[front_]));
  front_ += oldest.size();
  if (front_ == complete_.size() || (front_ >= kCompactionBytes && 2 * front_ >= complete_.size())) {
    complete_.erase(complete_.begin(), complete_.begin() + static_cast<std::ptrdiff_t>(front_));
    front_ = 0;
  }
  return oldest;
}
