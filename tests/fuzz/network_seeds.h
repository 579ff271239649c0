#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fuzzsupport {

using NamedBytes = std::pair<std::string, std::vector<uint8_t>>;

// One message of every letter as our packet classes write it, messages a
// checked reader refuses, and streams of several messages with stray bytes
// and an unfinished message at the end.
std::vector<NamedBytes> peerMessageSeeds();
// The streams above, each also cut into pieces in the packet-stream
// target's layout.
std::vector<NamedBytes> packetStreamSeeds();
// Streams for the game object, in each of its situations (byte 0), with
// bytes that start no message choosing the connection.
std::vector<NamedBytes> gameSeeds();

}  // namespace fuzzsupport
