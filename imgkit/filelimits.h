#pragma once
#include <cstdint>

// The most values an image read from a file may hold (64 Mi). Far above any
// texture or volume the system uses, yet a hostile header cannot make the
// readers allocate gigabytes.
constexpr int64_t kMaxFileImageValues = int64_t{1} << 26;
