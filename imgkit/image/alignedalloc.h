#pragma once
#include <cstdint>

// Image buffers: a block of size bytes whose address is a multiple of
// alignment (a power of two), or null when memory is exhausted or the
// arguments make no sense. The library always passes 16. The size is 64-bit:
// a volume of shorts or floats may exceed 2 GiB.
void* alignedAlloc(int64_t size, int alignment);

// The same with every byte 0. Large blocks come from the system's zero pages,
// so a big volume costs memory only where values are written.
void* alignedAllocZeroed(int64_t size, int alignment);

// Releases a block of alignedAlloc; null is ignored.
void alignedFree(void* block);
