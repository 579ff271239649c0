// The picture of the credits board: the front of the board in the left half,
// its back in the right half. Row 0 is the board's upper edge.
#include "tools/gametextures.h"

#include "math/angles.h"
#include "tools/noise.h"
#include "tools/pixelfont.h"

#include <cmath>

namespace {

constexpr int kSide = kCreditsHeight;

void paintSky(Canvas& face, Rgb top, Rgb bottom, int horizon) {
  for (int y = 0; y < face.height(); ++y) {
    face.fillRect(0, y, face.width(), 1, mix(top, bottom, static_cast<float>(y) / horizon));
  }
}

// A steep pyramid peak: sunlit to the left of its ridge, in shade to the
// right, snow near the top and in streaks down the faces.
void paintPeak(Canvas& face, int peakX, int peakY, int baseY) {
  const Rgb sunlit = {150, 140, 128};
  const Rgb shaded = {82, 78, 84};
  const Rgb snow = {245, 248, 255};
  for (int y = peakY; y < baseY; ++y) {
    const float depth = static_cast<float>(y - peakY) / (baseY - peakY);
    const int left = peakX - static_cast<int>(depth * 62.0f);
    const int right = peakX + static_cast<int>(depth * 48.0f + std::pow(depth, 3.0f) * 20.0f);
    const int ridge = peakX - static_cast<int>(depth * 12.0f);
    for (int x = left; x <= right; ++x) {
      Rgb colour = x < ridge ? sunlit : shaded;
      colour = shade(colour, 0.85f + 0.3f * tiledFractalNoise(x & 127, y & 127, 128, 8, 2, 41));
      const bool isSnowCap = depth < 0.18f;
      const bool isStreak = tiledNoise(x & 127, (y * 4) & 127, 128, 16, 42) > 0.72f - 0.5f * depth;
      if (isSnowCap || isStreak) colour = x < ridge ? snow : mix(snow, shaded, 0.35f);
      face.set(x, y, colour);
    }
  }
}

Canvas paintFront() {
  Canvas face(kSide, kSide);
  paintSky(face, {28, 64, 150}, {160, 200, 240}, 96);
  paintPeak(face, 72, 16, 100);
  face.fillRect(0, 100, kSide, kSide - 100, {232, 240, 252});
  for (int x = 0; x < kSide; ++x) face.set(x, 100, {200, 214, 236});
  const std::string title = "SNOWVALE";
  drawText(face, (kSide - textWidth(title, 2)) / 2, 107, title, 2, {20, 44, 110});
  return face;
}

// A six-armed snowflake with two pairs of side branches on every arm.
void paintSnowflake(Canvas& face, float cx, float cy, float radius, Rgb colour) {
  for (int arm = 0; arm < 6; ++arm) {
    const float angle = arm * kPi / 3.0f;
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    face.drawLine(cx, cy, cx + dx * radius, cy + dy * radius, 3.0f, colour);
    for (float along : {0.45f, 0.72f}) {
      const float bx = cx + dx * radius * along;
      const float by = cy + dy * radius * along;
      const float branch = radius * (1.0f - along) * 0.7f;
      for (float side : {-1.0f, 1.0f}) {
        const float ba = angle + side * kPi / 4.0f;
        face.drawLine(bx, by, bx + std::cos(ba) * branch, by + std::sin(ba) * branch, 2.0f, colour);
      }
    }
  }
}

Canvas paintBack() {
  Canvas face(kSide, kSide);
  paintSky(face, {8, 16, 52}, {34, 58, 120}, kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (pixelRandom(x, y, 51) > 0.988f) face.set(x, y, {230, 236, 255});
    }
  }
  paintSnowflake(face, kSide / 2.0f, 54.0f, 38.0f, {235, 244, 255});
  const std::string year = "2005";
  drawText(face, (kSide - textWidth(year, 2)) / 2, 104, year, 2, {235, 244, 255});
  return face;
}

}  // namespace

Canvas paintCredits() {
  Canvas picture(kCreditsWidth, kCreditsHeight);
  picture.paste(paintFront(), 0, 0);
  picture.paste(paintBack(), kSide, 0);
  return picture;
}
