#pragma once
#include "math/color.h"
#include "net/packet.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// F, a player's looks:
//   5    the name, 30 bytes: its characters, then one zero byte unless the
//        name fills all 30; the rest zeros. A longer name is cut to 30.
//   35   the figure type, int32: 1 Carver, 0 Boarder
//   39   six colours of three f32 each, in the order hair, skin, jacket,
//        gloves, trousers, shoes
class PlayerInfoPacket : public Packet {
 public:
  static constexpr char kLetter = 'F';
  static constexpr std::size_t kNameBytes = 30;
  // The name, the figure type and six colours.
  static constexpr std::size_t kBodyBytes = kNameBytes + 4 + 6 * 12;

  PlayerInfoPacket() : Packet(kLetter) {}
  void set(int32_t playerNum, const std::string& name, int32_t avatarType, Color hair, Color skin, Color jacket,
           Color gloves, Color trousers, Color shoes);

  // As it arrived: at most 30 bytes, none of them zero, any other byte value.
  const std::string& getName() const { return name_; }
  int32_t getAvatarType() const { return avatarType_; }
  Color getHairColor() const { return colors_[kHair]; }
  Color getSkinColor() const { return colors_[kSkin]; }
  Color getJacketColor() const { return colors_[kJacket]; }
  Color getGlovesColor() const { return colors_[kGloves]; }
  Color getTrousersColor() const { return colors_[kTrousers]; }
  Color getShoesColor() const { return colors_[kShoes]; }

 private:
  enum ColorSlot { kHair, kSkin, kJacket, kGloves, kTrousers, kShoes, kColorCount };

  void pack() override;
  void unpack() override;

  std::string name_;
  int32_t avatarType_ = 0;
  std::array<Color, kColorCount> colors_ = {Color(0.0f, 0.0f, 0.0f), Color(0.0f, 0.0f, 0.0f),
                                            Color(0.0f, 0.0f, 0.0f), Color(0.0f, 0.0f, 0.0f),
                                            Color(0.0f, 0.0f, 0.0f), Color(0.0f, 0.0f, 0.0f)};
};
