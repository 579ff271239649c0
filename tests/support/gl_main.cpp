#include "tests/support/gl_window.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>

// Mesa's shader compiler (libLLVM) gets its thread-local block on the main
// thread at its first draw; when glibc's allocation for it lands 16 bytes past
// a page boundary, the leak checker takes it for an old-style block, reads a
// bogus header and crashes. Without tracking dynamic thread-local blocks the
// blocks are still found as heap memory, so no leak goes unseen.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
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
