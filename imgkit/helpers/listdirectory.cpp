/*
 * Lists files by reading one directory at a time and, when recursive, calling itself for the
 * entries.
 */
#include "imgkit/helpers/listdirectory.h"

#include "platform/directory.h"

namespace imgkit {

void listDirectory(std::string path, std::vector<std::string>* list, bool recursive) {
  if (!list) return;
  std::vector<platform::DirectoryEntry> entries;
  if (!platform::readDirectory(path, entries)) {
    list->push_back(path);
    return;
  }
  const std::string prefix = path.back() == '/' ? path : path + "/";
  for (const platform::DirectoryEntry& entry : entries) {
    if (entry.name[0] == '.') continue;
    if (entry.isDirectory && entry.isSymbolicLink) continue;
    if (recursive) {
      // Files need no case of their own: reading one as a directory fails, and the call appends
      // its path.
      listDirectory(prefix + entry.name, list, recursive);
    } else if (!entry.isDirectory) {
      list->push_back(prefix + entry.name);
    }
  }
}

}  // namespace imgkit
