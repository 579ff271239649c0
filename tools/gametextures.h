#pragma once
#include "tools/canvas.h"

// The textures the game reads from its textures folder. OpenGL 1.1 wants
// power-of-two sides, and the terrain keeps a copy of its three tile textures
// in each of its 6400 cell lists, so those stay small.
constexpr int kTileTextureSize = 32;
// The credits board shows its front from the left half and its back from the
// right half: two squares side by side.
constexpr int kCreditsHeight = 128;
constexpr int kCreditsWidth = 2 * kCreditsHeight;

Canvas paintSnow();
Canvas paintRock();
Canvas paintTree();
Canvas paintCredits();

struct GameTexture {
  const char* fileName;
  Canvas (*paint)();
};

// Every texture file the game loads, with the painter that draws it.
extern const GameTexture kGameTextures[];
extern const int kGameTextureCount;
