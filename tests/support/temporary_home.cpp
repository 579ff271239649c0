/*
 * Makes uniquely named folders with mkdtemp and deletes them with their contents on destruction;
 * the home variant also points HOME and XDG_CONFIG_HOME into its folder. The environment belongs
 * to the whole process, so homes that overlap must end in reverse order of creation.
 */
#include "tests/support/temporary_home.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace testsupport {
namespace {

std::string makeTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "snowvale-test-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so it needs a writable buffer that ends in a null.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
  return buffer.data();
}

}  // namespace

TemporaryFolder::TemporaryFolder() : path_(makeTemporaryFolder()) {}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

TemporaryHome::TemporaryHome() : path_(makeTemporaryFolder()) {
  // The old value is copied before setenv, which may invalidate getenv's pointer; the flag tells
  // an unset HOME from an empty one.
  if (const char* home = std::getenv("HOME")) {
    hadHome_ = true;
    previousHome_ = home;
  }
  setenv("HOME", path_.c_str(), 1);
  unsetenv("XDG_DOCUMENTS_DIR");
  setenv("XDG_CONFIG_HOME", (path_ + "/.config").c_str(), 1);
}

TemporaryHome::~TemporaryHome() {
  if (hadHome_) {
    setenv("HOME", previousHome_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (previousHome_ + "/.config").c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  // With an error_code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testsupport
