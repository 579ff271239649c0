/*
 * Lists a directory and classifies each entry by trying its full path, so an entry can be both a
 * directory and a link.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>

namespace platform {
namespace {

// Opening it is the test, so an unreadable directory counts as none.
bool opensAsDirectory(const std::string& path) {
  DIR* directory = opendir(path.c_str());
  if (!directory) return false;
  closedir(directory);
  return true;
}

// lstat examines the link itself where stat would follow it; if it fails, the entry counts as no
// link.
bool isSymbolicLink(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

bool readDirectory(const std::string& path, std::vector<DirectoryEntry>& entries) {
  entries.clear();
  DIR* directory = opendir(path.c_str());
  if (!directory) return false;
  // Adds a slash only where one is missing, so "/" stays "/" and "maps" becomes "maps/".
  const std::string prefix = !path.empty() && path.back() == '/' ? path : path + "/";
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    entries.push_back({name, opensAsDirectory(prefix + name), isSymbolicLink(prefix + name)});
  }
  closedir(directory);
  return true;
}

}  // namespace platform
