#pragma once
#include <cstddef>
#include <string>

namespace platform {

// Zero-filled allocation for records that must start cleared; released with
// zeroFree. Returns null when no memory is left.
void* zeroAlloc(std::size_t bytes);
void zeroFree(void* block);

// Bytes the heap currently has handed out, for the leak report.
std::size_t allocatedBytes();

// The most physical memory the process has held at once, driver included.
std::size_t peakResidentBytes();

}  // namespace platform
