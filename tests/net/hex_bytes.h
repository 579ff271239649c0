#pragma once
// Messages written by hand as hex digits, spaces ignored: "41 03000000".
#include "net/packet.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace nettest {

inline MessageBlock fromHex(const std::string& text) {
  MessageBlock bytes;
  std::string digits;
  for (char c : text)
    if (c != ' ') digits += c;
  if (digits.size() % 2 != 0) throw std::invalid_argument("odd number of hex digits");
  for (std::size_t i = 0; i < digits.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  return bytes;
}

}  // namespace nettest
