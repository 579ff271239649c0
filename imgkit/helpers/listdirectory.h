#pragma once
#include <string>
#include <vector>

namespace imgkit {

// Appends to list the files under path: with recursive, every file in the
// tree; otherwise the entries of path that are not directories. Names
// beginning with "." are skipped, entries come in the system's order, and a
// path that is no directory appends itself. Links to directories are not
// followed: a link to a parent or to "/" would list without end. A null list
// is ignored.
void listDirectory(std::string path, std::vector<std::string>* list, bool recursive);

}  // namespace imgkit
