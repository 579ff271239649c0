#include "platform/sanitizer_defaults.h"
#include "tests/support/gl_window.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

// main of every *_gltest program: the window exists before the first test.
int main(int argc, char** argv) {
  testsupport::useTestEnvironment();
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  testsupport::openGlWindow();
  int result = RUN_ALL_TESTS();
  // Leave without running static destructors: tearing Mesa's llvmpipe down at
  // exit crashes, and once it has unloaded its driver the leak checker can no
  // longer name (and so suppress) the driver's own allocations. Our objects
  // are checked here, while everything still alive is still reachable.
  std::cout.flush();
  std::fflush(nullptr);
#ifdef __SANITIZE_ADDRESS__
  __lsan_do_leak_check();
#endif
  _exit(result);
}
