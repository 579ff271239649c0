/*
 * Tries candidate folders in order and takes the first that exists as a directory, so a stale
 * setting falls through to the next. The environment's XDG_DOCUMENTS_DIR outranks the file, which
 * is read only when that variable is empty and HOME is known. Nothing is cached: each call looks
 * again.
 */
#include "platform/folders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace platform {
namespace {

bool isDirectory(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Unset and empty variables look the same to the callers.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Reads XDG_DOCUMENTS_DIR from user-dirs.dirs: a quoted path, absolute or
// starting with $HOME.
std::string xdgDocumentsFromFile(const std::string& home) {
  std::string configHome = environment("XDG_CONFIG_HOME");
  if (configHome.empty()) configHome = home + "/.config";
  std::ifstream file(configHome + "/user-dirs.dirs");
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  std::string line;
  while (std::getline(file, line)) {
    // The key must start the line, so commented or indented assignments are passed over.
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string::size_type end = line.find('"', key.size());
    if (end == std::string::npos) return {};
    std::string value = line.substr(key.size(), end - key.size());
    // The rest keeps its slash: "$HOME/Docs" with home "/home/a" gives "/home/a/Docs".
    if (value.compare(0, 5, "$HOME") == 0) return home + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
    return {};
  }
  return {};
}

// The size test keeps the root "/" from becoming empty.
std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string documentsFolder() {
  std::string home = environment("HOME");
  std::string xdg = environment("XDG_DOCUMENTS_DIR");
  if (xdg.empty() && !home.empty()) xdg = xdgDocumentsFromFile(home);
  if (isDirectory(xdg)) return withoutTrailingSlash(xdg);
  if (!home.empty()) {
    if (isDirectory(home + "/Documents")) return withoutTrailingSlash(home + "/Documents");
    if (isDirectory(home)) return withoutTrailingSlash(home);
  }
  return ".";
}

}  // namespace platform
