/*
 * Checks that a fresh block holds only zero bytes and that the peak resident size still counts
 * memory already given back.
 */
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Memory, ZeroAllocReturnsClearedBlock) {
  auto* block = static_cast<unsigned char*>(platform::zeroAlloc(4096));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(block[i], 0);
  platform::zeroFree(block);
}

TEST(Memory, PeakResidentSizeCountsMemoryTouchedEarlier) {
  const std::size_t before = platform::peakResidentBytes();
  EXPECT_GT(before, 0u);
  constexpr std::size_t kTouched = 64u << 20;
  {
    // Filling the block with ones writes to every page, so all 64 MiB become resident.
    std::vector<unsigned char> block(kTouched, 1);
    EXPECT_EQ(block[kTouched / 2], 1);
  }
  // The peak stays after the memory is given back.
  EXPECT_GE(platform::peakResidentBytes(), kTouched);
}

}  // namespace
