#include "platform/memory.h"

#include <malloc.h>

#include <cstdlib>

namespace platform {

void* zeroAlloc(std::size_t bytes) { return std::calloc(1, bytes == 0 ? 1 : bytes); }

void zeroFree(void* block) { std::free(block); }

std::size_t allocatedBytes() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace platform
