#include "imgkit/image/alignedalloc.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

void* alignedAlloc(int64_t size, int alignment) {
  const bool isPowerOfTwo = alignment > 0 && (alignment & (alignment - 1)) == 0;
  if (size < 0 || !isPowerOfTwo) return nullptr;
  // aligned_alloc wants a size that is a whole number of alignments, and a
  // zero size may give null, which would read as exhausted memory.
  if (size > INT64_MAX - alignment) return nullptr;
  const int64_t blocks = (size + alignment - 1) / alignment;
  const int64_t bytes = (blocks > 0 ? blocks : 1) * alignment;
  return std::aligned_alloc(static_cast<std::size_t>(alignment), static_cast<std::size_t>(bytes));
}

void alignedFree(void* block) { std::free(block); }

void* alignedAllocZeroed(int64_t size, int alignment) {
  // malloc's own alignment covers the library's 16 bytes, and calloc skips
  // the zeroing of fresh pages.
  const bool isPowerOfTwo = alignment > 0 && (alignment & (alignment - 1)) == 0;
  if (size >= 0 && isPowerOfTwo && alignment <= static_cast<int>(alignof(std::max_align_t))) {
    return std::calloc(static_cast<std::size_t>(size > 0 ? size : 1), 1);
  }
  void* block = alignedAlloc(size, alignment);
  if (block) std::memset(block, 0, static_cast<std::size_t>(size));
  return block;
}
