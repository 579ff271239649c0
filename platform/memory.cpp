/*
 * Wraps the C library's zeroed allocation and reads memory figures from the heap and the kernel.
 */
#include "platform/memory.h"

#include <malloc.h>
#include <sys/resource.h>

#include <cstdlib>

namespace platform {

// calloc may return null for zero bytes, which would look like exhausted memory.
void* zeroAlloc(std::size_t bytes) { return std::calloc(1, bytes == 0 ? 1 : bytes); }

void zeroFree(void* block) { std::free(block); }

std::size_t allocatedBytes() {
  struct mallinfo2 info = mallinfo2();
  // uordblks leaves out blocks that malloc mapped singly; hblkhd adds them.
  return info.uordblks + info.hblkhd;
}

std::size_t peakResidentBytes() {
  struct rusage usage = {};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<std::size_t>(usage.ru_maxrss) * 1024;  // Linux counts in KiB
}

}  // namespace platform
