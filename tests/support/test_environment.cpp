/*
 * Overwrites variables of the whole process, so only code that reads them after this call sees the
 * test home and the software renderer.
 */
#include "tests/support/test_environment.h"

#include <cstdlib>
#include <string>

void testsupport::useTestEnvironment() {
  const std::string home = SNOWVALE_TEST_HOME;
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  unsetenv("XDG_DOCUMENTS_DIR");
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("GALLIUM_DRIVER", "llvmpipe", 1);
}
