#pragma once
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace platform {

// A file opened for binary reading. Only a regular file opens: a FIFO, a
// device or a folder in its place is refused without waiting for a writer or
// for data, and the stream then starts in the failed state.
class InputFile : public std::istream {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool isOpen() const { return buffer_ != nullptr; }

 private:
  std::unique_ptr<std::streambuf> buffer_;
};

// Puts contents at path so that path holds either its old contents or all of
// the new ones, whatever happens meanwhile: writes path + ".tmp" in the same
// folder, flushes it to the disk and renames it over path. The temporary file
// is always created anew, so a link or file planted under its name is removed,
// never followed. False when any of that fails; path is then untouched and
// the temporary file removed.
bool replaceFileAtomically(const std::string& path, const std::string& contents);

// Tests stop a replacement just before its rename, where a crash would hurt
// most: the hook runs there, and false from it fails the replacement. Null
// removes the hook.
using BeforeRenameHook = bool (*)();
void setBeforeRenameHook(BeforeRenameHook hook);

}  // namespace platform
