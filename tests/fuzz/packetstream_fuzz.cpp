// A received byte stream cut into whole messages. The input chooses its own
// cuts: byte 0 holds how many pieces (up to 15) come before the rest, each of
// the next bytes one piece's length; what remains is the stream. Appended in
// those pieces, with the messages taken after every append, the stream must
// give the same messages as one whole append, and both the messages that the
// length table alone makes of it, each one whole message of a known letter.
#include "net/packetbuffer.h"
#include "net/packetsizes.h"
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t kMaxPieces = 15;

std::vector<MessageBlock> takeAll(PacketBuffer& buffer) {
  std::vector<MessageBlock> messages;
  while (buffer.hasPacket()) messages.push_back(buffer.pop());
  FUZZ_CHECK(buffer.pop().empty());
  return messages;
}

// Walks the stream as the protocol describes it: a byte that starts no
// message is skipped, an unfinished message at the end waits.
std::vector<MessageBlock> messagesByTable(const uint8_t* stream, std::size_t size) {
  const PacketSizes sizes;
  std::vector<MessageBlock> messages;
  std::size_t at = 0;
  while (at < size) {
    const std::size_t length = sizes.messageLength(static_cast<char>(stream[at]));
    if (length == 0) {
      ++at;
      continue;
    }
    if (size - at < length + 1) break;
    messages.emplace_back(stream + at, stream + at + length + 1);
    at += length + 1;
  }
  return messages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t pieceCount = std::min<std::size_t>(data[0] % (kMaxPieces + 1), size - 1);
  const uint8_t* pieceLengths = data + 1;
  const uint8_t* stream = pieceLengths + pieceCount;
  const std::size_t streamSize = size - 1 - pieceCount;

  PacketBuffer whole;
  whole.append(stream, streamSize);
  const std::vector<MessageBlock> expected = takeAll(whole);

  PacketBuffer cut;
  std::vector<MessageBlock> received;
  std::size_t at = 0;
  for (std::size_t i = 0; i < pieceCount; ++i) {
    const std::size_t length = std::min<std::size_t>(pieceLengths[i], streamSize - at);
    cut.append(stream + at, length);
    at += length;
    for (MessageBlock& message : takeAll(cut)) received.push_back(std::move(message));
  }
  cut.append(stream + at, streamSize - at);
  for (MessageBlock& message : takeAll(cut)) received.push_back(std::move(message));

  FUZZ_CHECK(received == expected);
  FUZZ_CHECK(expected == messagesByTable(stream, streamSize));
  const PacketSizes sizes;
  for (const MessageBlock& message : expected) {
    const unsigned length = sizes.messageLength(static_cast<char>(message[0]));
    FUZZ_CHECK(length != 0 && message.size() == length + 1);
  }
  return 0;
}
