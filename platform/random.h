#pragma once
#include <cstdint>

// The game's one random generator. Bots, obstacles and the network obstacle
// sync depend on this exact sequence on every machine, so it is a fixed linear
// congruential generator and never the C library's rand().
namespace platform {

constexpr int kRandMax = 32767;

void srand(uint32_t seed);

// state = state * 214013 + 2531011 (mod 2^32); yields (state >> 16) & 0x7FFF.
int rand();

}  // namespace platform
