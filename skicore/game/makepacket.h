#pragma once
#include "net/packet.h"

#include <cstdint>
#include <memory>
#include <utility>

// A packet of class P filled in by its setter, ready to queue.
template <typename P, typename... Fields>
std::unique_ptr<Packet> makePacket(int32_t playerNum, Fields&&... fields) {
  auto packet = std::make_unique<P>();
  packet->set(playerNum, std::forward<Fields>(fields)...);
  return packet;
}
