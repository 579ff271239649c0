#include "imgkit/alignedalloc.h"

#include <cstdint>
#include <cstdlib>

void* alignedAlloc(int size, int alignment) {
  const bool isPowerOfTwo = alignment > 0 && (alignment & (alignment - 1)) == 0;
  if (size < 0 || !isPowerOfTwo) return nullptr;
  // aligned_alloc wants a size that is a whole number of alignments, and a
  // zero size may give null, which would read as exhausted memory.
  const int64_t blocks = (static_cast<int64_t>(size) + alignment - 1) / alignment;
  const int64_t bytes = (blocks > 0 ? blocks : 1) * alignment;
  return std::aligned_alloc(static_cast<std::size_t>(alignment), static_cast<std::size_t>(bytes));
}

void alignedFree(void* block) { std::free(block); }
