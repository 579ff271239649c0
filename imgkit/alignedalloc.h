#pragma once

// Image buffers: a block of size bytes whose address is a multiple of
// alignment (a power of two), or null when memory is exhausted or the
// arguments make no sense. The library always passes 16.
void* alignedAlloc(int size, int alignment);

// Releases a block of alignedAlloc; null is ignored.
void alignedFree(void* block);
