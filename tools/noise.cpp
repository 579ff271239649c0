/*
 * Hashes lattice corners to repeatable values and blends between them; no state is kept, so equal
 * arguments give equal results.
 */
#include "tools/noise.h"

namespace {

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Uses 24 bits, which a float holds exactly, so both 0 and 1 can occur.
float unit(uint32_t h) { return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF); }

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

float pixelRandom(int x, int y, uint32_t seed) {
  return unit(hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed ^ 0x9E3779B9u));
}

float tiledNoise(int x, int y, int size, int cells, uint32_t seed) {
  const int cellSize = size / cells;
  const int cx = x / cellSize;
  const int cy = y / cellSize;
  const float fx = smooth(static_cast<float>(x % cellSize) / cellSize);
  const float fy = smooth(static_cast<float>(y % cellSize) / cellSize);
  // Wrapping makes opposite edges share corners: with 4 cells, i = 4 reads corner 0 again.
  auto corner = [&](int i, int j) {
    return unit(hash(static_cast<uint32_t>(i % cells), static_cast<uint32_t>(j % cells), seed));
  };
  const float top = corner(cx, cy) + (corner(cx + 1, cy) - corner(cx, cy)) * fx;
  const float bottom = corner(cx, cy + 1) + (corner(cx + 1, cy + 1) - corner(cx, cy + 1)) * fx;
  return top + (bottom - top) * fy;
}

float tiledFractalNoise(int x, int y, int size, int cells, int octaves, uint32_t seed) {
  float sum = 0.0f;
  float weight = 0.5f;
  float total = 0.0f;
  // Stops once cells exceeds size, where tiledNoise would get a cellSize of 0 and divide by it.
  for (int octave = 0; octave < octaves && cells <= size; ++octave, cells *= 2, weight *= 0.5f) {
    sum += weight * tiledNoise(x, y, size, cells, seed + static_cast<uint32_t>(octave));
    total += weight;
  }
  // Dividing by the weights actually used keeps the range at 0..1; two octaves total 0.75.
  return total > 0.0f ? sum / total : 0.0f;
}
