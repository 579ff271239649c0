/*
 * Writes a player's name, figure type and six colours at fixed offsets of the message and reads
 * them back. Both directions use the same offset constants and walk the colours by slot number, so
 * a layout change there reaches both.
 */
#include "net/playerinfopacket.h"

#include "net/wirebytes.h"

namespace {

constexpr std::size_t kNameOffset = Packet::headerSize();
constexpr std::size_t kTypeOffset = kNameOffset + PlayerInfoPacket::kNameBytes;
// With the 5-byte header the type lands at 35 and the colours at 39; gloves, slot 3, start at 39 +
// 3 * 12 = 75.
constexpr std::size_t kFirstColorOffset = kTypeOffset + 4;
constexpr std::size_t kColorBytes = 12;

}  // namespace

void PlayerInfoPacket::set(int32_t playerNum, const std::string& name, int32_t avatarType, Color hair, Color skin,
                           Color jacket, Color gloves, Color trousers, Color shoes) {
  playerNum_ = playerNum;
  name_ = name;
  avatarType_ = avatarType;
  // The order must match ColorSlot, because the getters and the wire layout both go by slot
  // number.
  colors_ = {hair, skin, jacket, gloves, trousers, shoes};
  serialize();
}

// The name stops after its first zero byte, or after 30 bytes: a name of 30
// characters or more travels without a terminator.
void PlayerInfoPacket::pack() {
  uint8_t* name = field(kNameOffset, kNameBytes);
  for (std::size_t i = 0; i < kNameBytes && i < name_.size(); ++i) {
    name[i] = static_cast<uint8_t>(name_[i]);
    if (name[i] == 0) break;
  }
  wire::putInt32(field(kTypeOffset, 4), avatarType_);
  for (std::size_t slot = 0; slot < kColorCount; ++slot) putColor(kFirstColorOffset + slot * kColorBytes, colors_[slot]);
}

void PlayerInfoPacket::unpack() {
  const uint8_t* name = field(kNameOffset, kNameBytes);
  // The limit is tested before the byte is read, so a name filling all 30 bytes never reads on
  // into the type.
  std::size_t length = 0;
  while (length < kNameBytes && name[length] != 0) ++length;
  name_.assign(reinterpret_cast<const char*>(name), length);
  avatarType_ = wire::getInt32(field(kTypeOffset, 4));
  for (std::size_t slot = 0; slot < kColorCount; ++slot) colors_[slot] = getColor(kFirstColorOffset + slot * kColorBytes);
}
