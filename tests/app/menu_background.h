#pragma once
#include <cstdint>
#include <cstdlib>
#include <vector>

// What the menu shows over an 800 x 600 window while the menu tree is still
// empty: the sky of the daytime above, the mountain below it, turning.
namespace menubackground {

enum class Sky { day, night };

// The clear colours (0.9, 0.9, 0.9) and (0.05, 0, 0.2) in 8 bits, whichever
// way the driver rounds.
inline bool isSky(const uint8_t* p, Sky sky) {
  const int day[3] = {230, 230, 230};
  const int night[3] = {13, 0, 51};
  const int* expected = sky == Sky::day ? day : night;
  for (int i = 0; i < 3; ++i)
    if (std::abs(p[i] - expected[i]) > 1) return false;
  return true;
}

struct PixelCounts {
  int skyInTopBand = 0;  // the sky lies above the summit, which stands in the upper third
  int topBand = 0;
  int notSkyBelow = 0;   // the mountain, in the lower half
  int below = 0;
};

constexpr int kTopBandRows = 30;

// rgb: row 0 at the top, three bytes a pixel.
inline PixelCounts countPixels(const std::vector<uint8_t>& rgb, int width, int height, Sky sky) {
  PixelCounts counts;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      if (y < kTopBandRows) {
        ++counts.topBand;
        if (isSky(p, sky)) ++counts.skyInTopBand;
      } else if (y >= height / 2) {
        ++counts.below;
        if (!isSky(p, sky)) ++counts.notSkyBelow;
      }
    }
  }
  return counts;
}

// The sky fills the top band, and the mountain at least a quarter of the lower
// half at any angle.
inline bool showsMountainUnderSky(const PixelCounts& counts) {
  return counts.skyInTopBand == counts.topBand && counts.notSkyBelow * 4 > counts.below;
}

}  // namespace menubackground
