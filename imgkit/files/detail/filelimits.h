#pragma once
#include <cstdint>

// The most values a BMP picture read from a file may hold (64 Mi). Far above
// any texture, yet a hostile header cannot make the reader allocate gigabytes.
constexpr int64_t kMaxFileImageValues = int64_t{1} << 26;

// The most bytes of values a MetaImage header may ask for (16 GiB): volumes
// are large, and what the machine cannot hold fails at the allocation.
constexpr int64_t kMaxFileImageBytes = int64_t{1} << 34;
