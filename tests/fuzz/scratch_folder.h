#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

// A path in the process's own temporary folder, made on first use and
// removed when the process ends normally. Targets that drive file readers
// write their inputs there.
std::string scratchFile(const std::string& name);

// Writes size bytes of data to path, replacing what was there.
void writeBytes(const std::string& path, const uint8_t* data, std::size_t size);

}  // namespace fuzzsupport
