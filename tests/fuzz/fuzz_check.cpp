/*
 * Prints the failed condition with its place to stderr, then aborts the process.
 */
#include "tests/fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

void failCheck(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, condition);
  std::abort();
}

}  // namespace fuzzsupport
