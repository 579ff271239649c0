#pragma once
#include <cstdint>
#include <cstdlib>
#include <vector>

// What the shell's own drawing leaves in an 800 x 600 window over an empty
// day scene with the free camera at rest: the day sky everywhere, the black
// FPS text at the raster position (1, 1, -3), and the z axis seen end-on at
// the centre (the x and y axes lie in the eye plane, in front of the near plane).
namespace daysky {

struct Area {
  int left, top, right, bottom;  // right and bottom exclusive; row 0 at the top
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// (1, 1, -3) projects to about (641, 59) from the top left; 8 x 13 glyphs.
constexpr Area kFpsTextArea{636, 42, 740, 66};
constexpr Area kCentre{396, 296, 404, 304};

struct PixelCounts {
  int offSkyOutside = 0;  // pixels outside the two areas that are not sky
  int darkInText = 0;     // text pixels in the FPS text area
};

// The day sky (0.9, 0.9, 0.9) in 8 bits, whichever way the driver rounds.
inline bool isSky(const uint8_t* p) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(p[i] - 230) > 1) return false;
  return true;
}

inline bool isDark(const uint8_t* p) { return p[0] < 64 && p[1] < 64 && p[2] < 64; }

// rgb: row 0 at the top, three bytes a pixel.
inline PixelCounts countPixels(const std::vector<uint8_t>& rgb, int width, int height) {
  PixelCounts counts;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      if (kFpsTextArea.contains(x, y)) {
        if (isDark(p)) ++counts.darkInText;
      } else if (!kCentre.contains(x, y) && !isSky(p)) {
        ++counts.offSkyOutside;
      }
    }
  }
  return counts;
}

}  // namespace daysky
