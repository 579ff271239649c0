/*
 * Gives fuzz targets a place for their input on disk, for readers that take a path instead of
 * bytes.
 */
#include "tests/fuzz/scratch_folder.h"

#include "tests/support/temporary_home.h"
#include "tests/fuzz/fuzz_check.h"

#include <fstream>

namespace fuzzsupport {

std::string scratchFile(const std::string& name) {
  static const testsupport::TemporaryFolder folder;
  return folder.file(name);
}

void writeBytes(const std::string& path, const uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Closed before the check, so that a failed flush is caught too.
  out.close();
  FUZZ_CHECK(out.good());
}

}  // namespace fuzzsupport
