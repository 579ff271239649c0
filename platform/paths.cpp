#include "platform/paths.h"

#include <libgen.h>

#include <vector>

namespace platform {

std::string directoryName(const std::string& path) {
  // dirname may write into its argument, so it gets a copy.
  std::vector<char> copy(path.begin(), path.end());
  copy.push_back('\0');
  return dirname(copy.data());
}

}  // namespace platform
