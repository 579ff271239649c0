#include "platform/memory.h"

#include <gtest/gtest.h>

namespace {

TEST(Memory, ZeroAllocReturnsClearedBlock) {
  auto* block = static_cast<unsigned char*>(platform::zeroAlloc(4096));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(block[i], 0);
  platform::zeroFree(block);
}

}  // namespace
