#pragma once
// Messages of the LAN protocol written byte by byte from its tables, not with
// the packet classes: what an honest or a hostile peer puts on the wire.
#include "math/color.h"
#include "math/vector3.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace wiretest {

using Bytes = std::vector<uint8_t>;

// N, the bytes after the letter, per the protocol's length table; 0 for a
// byte that starts no message.
inline unsigned messageLength(uint8_t letter) {
  static const struct {
    const char* letters;
    unsigned length;
  } kTable[] = {{"A", 12},  {"B", 16},   {"C", 9},         {"D", 12}, {"E", 8},
                {"F", 110}, {"GSTU", 4}, {"IJKLNOPQR", 8}, {"M", 12}, {"V", 28}};
  for (const auto& row : kTable)
    for (const char* l = row.letters; *l; ++l)
      if (static_cast<uint8_t>(*l) == letter) return row.length;
  return 0;
}

class Writer {
 public:
  Writer(char letter, int32_t header) {
    bytes_.push_back(static_cast<uint8_t>(letter));
    i32(header);
  }
  Writer& u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  Writer& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
  Writer& f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
  }
  Writer& f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    return *this;
  }
  Writer& byte(uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  Writer& vec(Vector3 v) { return f32(v.x).f32(v.y).f32(v.z); }
  Writer& color(Color c) { return f32(c.r).f32(c.g).f32(c.b); }
  // Exactly width bytes: the text's, then zeros.
  Writer& text(const std::string& s, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) bytes_.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
    return *this;
  }
  Writer& zeros(std::size_t count) { return text("", count); }
  Bytes done() const { return bytes_; }

 private:
  Bytes bytes_;
};

// Six distinct colours for a looks message, in the wire's order.
inline const Color kSomeColors[6] = {{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, {0.7f, 0.8f, 0.9f},
                                     {1.0f, 0.0f, 0.5f}, {0.5f, 0.5f, 0.0f}, {0.0f, 0.25f, 0.75f}};

inline Bytes speed(int32_t n, float v, float yaw) { return Writer('A', n).f32(v).f32(yaw).done(); }
inline Bytes position(int32_t n, Vector3 p) { return Writer('B', n).vec(p).done(); }
inline Bytes collision(int32_t n, int32_t other, uint8_t kind) { return Writer('C', n).i32(other).byte(kind).done(); }
inline Bytes raceStart(int32_t seed, float angle) { return Writer('D', 0).i32(seed).f32(angle).done(); }
// The six colours in the wire's order: hair, skin, jacket, gloves, trousers, shoes.
inline Bytes playerInfo(int32_t n, const std::string& name30, int32_t figureType, const Color (&colors)[6]) {
  Writer w('F', n);
  w.text(name30, 30).i32(figureType);
  for (const Color& c : colors) w.color(c);
  return w.done();
}
// Looks of the colours above with one of them changed.
inline Bytes looksWithColor(int32_t n, int slot, Color c) {
  Color colors[6];
  for (int i = 0; i < 6; ++i) colors[i] = i == slot ? c : kSomeColors[i];
  return playerInfo(n, "Ida", 1, colors);
}
inline Bytes playerNum(int32_t n) { return Writer('G', n).done(); }
inline Bytes addPlayers(int32_t count) { return Writer('I', 0).i32(count).done(); }
inline Bytes removePlayers(int32_t count) { return Writer('J', 0).i32(count).done(); }
inline Bytes gameType(int32_t type) { return Writer('K', 0).i32(type).done(); }
inline Bytes stylePoints(int32_t n, int32_t score) { return Writer('L', n).i32(score).done(); }
inline Bytes finishTime(int32_t n, double t) { return Writer('M', n).f64(t).done(); }
inline Bytes jump(int32_t n, float boost) { return Writer('N', n).f32(boost).done(); }
inline Bytes timeOfDay(int32_t value) { return Writer('O', 0).i32(value).done(); }
inline Bytes ready(int32_t n, bool isReady) { return Writer('P', n).byte(isReady ? 1 : 0).zeros(3).done(); }
inline Bytes error(int32_t code) { return Writer('Q', 0).i32(code).done(); }
inline Bytes version(int32_t n, int32_t v) { return Writer('R', n).i32(v).done(); }
inline Bytes keepAlive(int32_t n) { return Writer('S', n).done(); }
inline Bytes backToLobby() { return Writer('T', 0).done(); }
inline Bytes notReady() { return Writer('U', 0).done(); }
inline Bytes directions(int32_t n, Vector3 heading, Vector3 airHeading) {
  return Writer('V', n).vec(heading).vec(airHeading).done();
}

inline int32_t int32At(const Bytes& b, std::size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b.at(at + i)) << (8 * i);
  return static_cast<int32_t>(v);
}
inline float floatAt(const Bytes& b, std::size_t at) {
  const uint32_t bits = static_cast<uint32_t>(int32At(b, at));
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}
inline double doubleAt(const Bytes& b, std::size_t at) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(b.at(at + i)) << (8 * i);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}
inline int32_t headerOf(const Bytes& b) { return int32At(b, 1); }

// Hands every whole message at the front of received to handle, oldest
// first, and keeps the start of an unfinished one; a byte that starts no
// message is skipped, as a game skips it.
template <typename Handle>
void takeWholeMessages(Bytes& received, Handle&& handle) {
  std::size_t at = 0;
  while (at < received.size()) {
    const unsigned length = messageLength(received[at]);
    if (length == 0) {
      ++at;
      continue;
    }
    if (received.size() - at < length + 1) break;
    handle(Bytes(received.begin() + static_cast<long>(at), received.begin() + static_cast<long>(at + length + 1)));
    at += length + 1;
  }
  received.erase(received.begin(), received.begin() + static_cast<long>(at));
}

}  // namespace wiretest
