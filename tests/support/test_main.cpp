#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

// main of every *_test program.
int main(int argc, char** argv) {
  testsupport::useTestEnvironment();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
