// The repeating textures of the mountain: snow, rock and the fir trees.
#include "tools/gametextures.h"
#include "tools/noise.h"

#include <cmath>

namespace {

constexpr int kSize = kTileTextureSize;

}  // namespace

Canvas paintSnow() {
  const Rgb shadow = {205, 218, 238};
  const Rgb light = {248, 251, 255};
  Canvas canvas(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float drift = tiledFractalNoise(x, y, kSize, 4, 3, 11);
      Rgb colour = mix(shadow, light, 0.25f + 0.75f * drift);
      // A few crystals catch the light.
      if (pixelRandom(x, y, 12) > 0.975f) colour = {255, 255, 255};
      canvas.set(x, y, colour);
    }
  }
  return canvas;
}

Canvas paintRock() {
  const Rgb dark = {72, 68, 66};
  const Rgb light = {168, 160, 150};
  Canvas canvas(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float grain = tiledFractalNoise(x, y, kSize, 4, 3, 21);
      Rgb colour = mix(dark, light, grain);
      // Cracks follow where a coarse noise crosses its middle.
      if (std::fabs(tiledFractalNoise(x, y, kSize, 4, 2, 22) - 0.5f) < 0.03f) colour = shade(colour, 0.55f);
      colour = shade(colour, 0.9f + 0.2f * pixelRandom(x, y, 23));
      canvas.set(x, y, colour);
    }
  }
  return canvas;
}

Canvas paintTree() {
  const Rgb deep = {18, 58, 30};
  const Rgb fresh = {58, 118, 52};
  Canvas canvas(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float shadowing = tiledFractalNoise(x, y, kSize, 4, 2, 31);
      Rgb colour = mix(deep, fresh, shadowing);
      // Needles: short slanted strokes, in a period that divides the side.
      const bool isNeedle = (x + 2 * y) % 8 < 2 && (y / 4 + x / 8) % 2 == 0;
      if (isNeedle) colour = shade(colour, 1.35f);
      if (pixelRandom(x, y, 32) > 0.96f) colour = {225, 235, 240};  // snow caught in the branches
      canvas.set(x, y, colour);
    }
  }
  return canvas;
}

const GameTexture kGameTextures[] = {
    {"snow.bmp", paintSnow},
    {"rock.bmp", paintRock},
    {"tree.bmp", paintTree},
    {"credits.bmp", paintCredits},
};
const int kGameTextureCount = sizeof kGameTextures / sizeof kGameTextures[0];
