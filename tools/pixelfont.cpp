/*
 * Looks up a bitmap for each letter and fills one square per '#'. Drawing and measuring share the
 * same step of glyph width plus one, so they must change together.
 */
#include "tools/pixelfont.h"

namespace {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

struct Glyph {
  char letter;
  const char* rows[kGlyphHeight];
};

// Rows run from top to bottom, and each needs kGlyphWidth characters because drawText indexes them
// without a length check.
const Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
};

// Matches exactly, so 'a' does not find 'A' and gives null.
const Glyph* glyphFor(char letter) {
  for (const Glyph& glyph : kGlyphs) {
    if (glyph.letter == letter) return &glyph;
  }
  return nullptr;
}

}  // namespace

int textWidth(const std::string& text, int scale) {
  // The last letter has no gap after it: two letters at scale 3 take 2 * 6 * 3 - 3 = 33. Empty
  // text would otherwise give -scale.
  return text.empty() ? 0 : static_cast<int>(text.size()) * (kGlyphWidth + 1) * scale - scale;
}

void drawText(Canvas& canvas, int x, int y, const std::string& text, int scale, Rgb colour) {
  for (char letter : text) {
    if (const Glyph* glyph = glyphFor(letter)) {
      for (int row = 0; row < kGlyphHeight; ++row) {
        for (int column = 0; column < kGlyphWidth; ++column) {
          if (glyph->rows[row][column] == '#') {
            canvas.fillRect(x + column * scale, y + row * scale, scale, scale, colour);
          }
        }
      }
    }
    // Advances even without a glyph, as textWidth counts every character.
    x += (kGlyphWidth + 1) * scale;
  }
}
