#pragma once
#include <string>
#include <vector>

namespace platform {

// One entry of a directory, "." and ".." included.
struct DirectoryEntry {
  std::string name;
  bool isDirectory;      // opens as a directory (through a link too)
  bool isSymbolicLink;   // the entry itself is a link
};

// The entries of the directory at path, in the order the system lists them.
// False when path cannot be opened as a directory; entries is then empty.
bool readDirectory(const std::string& path, std::vector<DirectoryEntry>& entries);

}  // namespace platform
