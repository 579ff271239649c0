#pragma once
#include <cstdint>

// Smooth value noise in 0..1 over a size x size picture that repeats
// seamlessly: the game repeats its textures across every surface. cells is
// the number of lattice cells along each side; size must be a multiple of it.
float tiledNoise(int x, int y, int size, int cells, uint32_t seed);

// Octaves of tiledNoise, from cells on, each twice as fine and half as strong.
float tiledFractalNoise(int x, int y, int size, int cells, int octaves, uint32_t seed);

// A pseudo-random value in 0..1 for one pixel, for sparkles and speckles.
float pixelRandom(int x, int y, uint32_t seed);
