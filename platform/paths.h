#pragma once
#include <string>

namespace platform {

// The directory part of a path as POSIX dirname gives it: "." for a path
// without one, "/" for the root.
std::string directoryName(const std::string& path);

}  // namespace platform
