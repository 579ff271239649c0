#pragma once
// What a player of a LAN game reads off an 800 x 600 window, from its pixels:
// the prompt under a network race's result list, whether the lobby shows its
// status line, and the text of the result list itself.
//
// The head-up display draws its texts unlit in flat colours, the label colour
// and the record colour, by day and by night; the scene behind them is shaded
// and fogged, so those exact colours mark the texts. The menus light theirs,
// but every menu colour of a text below the entries has no red, unlike the
// sky and the mountain behind it.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace lanscreens {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct Area {
  int left, top, right, bottom;  // right and bottom exclusive; row 0 at the top
};

using Rgb = std::array<int, 3>;

// The label colours (0, 0, 0.4) and (0, 0.5, 1) and the record colour
// (0, 0.4, 0), in 8 bits.
constexpr Rgb kDayLabel{0, 0, 102};
constexpr Rgb kNightLabel{0, 128, 255};
constexpr Rgb kRecord{0, 102, 0};

// Whichever way the driver rounds.
inline bool isColour(const uint8_t* p, const Rgb& colour) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(p[i] - colour[i]) > 1) return false;
  return true;
}

inline bool isAnyOf(const uint8_t* p, std::initializer_list<Rgb> colours) {
  for (const Rgb& colour : colours)
    if (isColour(p, colour)) return true;
  return false;
}

inline int pixelsIn(const std::vector<uint8_t>& rgb, Area area, std::initializer_list<Rgb> colours) {
  if (rgb.size() != static_cast<size_t>(kWidth) * kHeight * 3) return 0;
  int count = 0;
  for (int row = area.top; row < area.bottom; ++row)
    for (int column = area.left; column < area.right; ++column)
      if (isAnyOf(&rgb[(static_cast<size_t>(row) * kWidth + column) * 3], colours)) ++count;
  return count;
}

// The prompt starts at about (183, 541), scale 0.0008: "...bitte Enter
// druecken..." ends near column 463, "...bitte auf andere Spieler warten..."
// near column 599.
constexpr Area kPromptStart{185, 515, 455, 552};
constexpr Area kLongPromptEnd{490, 515, 590, 552};
// A text of a few letters lights far more than this, a stray pixel of the
// scene far fewer.
constexpr int kTextPixels = 40;

enum class Prompt { none, pressEnter, waitForOthers };

inline Prompt resultPrompt(const std::vector<uint8_t>& rgb) {
  if (pixelsIn(rgb, kPromptStart, {kDayLabel, kNightLabel}) < kTextPixels) return Prompt::none;
  return pixelsIn(rgb, kLongPromptEnd, {kDayLabel, kNightLabel}) < kTextPixels ? Prompt::pressEnter
                                                                                : Prompt::waitForOthers;
}

// The lobby's status line at (-1.4, -1.191, -3), scale 0.0005: below both rows
// of entries, from column 62, in the title colour (0, 0, 1) or (0, 1, 0.8).
constexpr Area kLobbyStatusLine{55, 570, 400, 600};

inline bool showsLobbyStatusLine(const std::vector<uint8_t>& rgb) {
  if (rgb.size() != static_cast<size_t>(kWidth) * kHeight * 3) return false;
  int count = 0;
  for (int row = kLobbyStatusLine.top; row < kLobbyStatusLine.bottom; ++row) {
    for (int column = kLobbyStatusLine.left; column < kLobbyStatusLine.right; ++column) {
      const uint8_t* p = &rgb[(static_cast<size_t>(row) * kWidth + column) * 3];
      if (p[0] == 0 && p[1] + p[2] >= 40) ++count;
    }
  }
  return count >= kTextPixels;
}

// The result list, its heading and the record line beside it; the ready
// spheres, lit, stand left of it.
constexpr Area kResultList{95, 180, 795, 365};

// The list's text pixels, one flag per pixel of the area.
inline std::vector<bool> resultListText(const std::vector<uint8_t>& rgb) {
  std::vector<bool> text;
  if (rgb.size() != static_cast<size_t>(kWidth) * kHeight * 3) return text;
  for (int row = kResultList.top; row < kResultList.bottom; ++row)
    for (int column = kResultList.left; column < kResultList.right; ++column)
      text.push_back(isAnyOf(&rgb[(static_cast<size_t>(row) * kWidth + column) * 3], {kDayLabel, kNightLabel, kRecord}));
  return text;
}

// Pixels lit in one list and not in the other: a single character apart
// makes some tens.
inline int differingPixels(const std::vector<bool>& a, const std::vector<bool>& b) {
  if (a.size() != b.size() || a.empty()) return kWidth * kHeight;
  int count = 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) ++count;
  return count;
}

inline int textPixels(const std::vector<bool>& text) {
  int count = 0;
  for (bool isText : text)
    if (isText) ++count;
  return count;
}

}  // namespace lanscreens
