#pragma once
#include <cstddef>
#include <string>

namespace platform {

// Reads at most maxBytes of the file at path into contents; the rest of a
// longer file is left unread. False when the file cannot be opened or read
// (a folder in its place included); contents is then empty.
bool readFile(const std::string& path, std::size_t maxBytes, std::string& contents);

// Puts contents at path so that path holds either its old contents or all of
// the new ones, whatever happens meanwhile: writes path + ".tmp" in the same
// folder, flushes it to the disk and renames it over path. False when any of
// that fails; path is then untouched and the temporary file removed.
bool replaceFileAtomically(const std::string& path, const std::string& contents);

// Tests stop a replacement just before its rename, where a crash would hurt
// most: the hook runs there, and false from it fails the replacement. Null
// removes the hook.
using BeforeRenameHook = bool (*)();
void setBeforeRenameHook(BeforeRenameHook hook);

}  // namespace platform
