#pragma once
#include <string>

namespace platform {

// The user's documents folder, without a trailing slash: the XDG documents
// directory from user-dirs.dirs, else $HOME/Documents if it exists, else $HOME,
// else the current directory.
std::string documentsFolder();

}  // namespace platform
