#pragma once

// The largest power of two an int holds; nextPowerOfTwo refuses anything
// above it.
constexpr int kLargestPowerOfTwo = 1 << 30;

// The smallest power of two not below n: 0 gives 0, 1 gives 1, 5 gives 8,
// 12 gives 16. -1 for a negative n and for n above 2^30, whose power of two
// no int can hold; callers refuse the operation then.
int nextPowerOfTwo(int n);
