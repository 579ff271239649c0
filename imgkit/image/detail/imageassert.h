#pragma once
#include <cstdlib>
#include <iostream>

// Index and invariant checks of the image library. Each names its condition
// as text because the test it performs (integer offsets) is not always the
// clearest way to say what must hold. Compiled out with NDEBUG, like assert.
#ifdef NDEBUG
#define IMGKIT_ASSERT(condition, text) ((void)0)
#else
#define IMGKIT_ASSERT(condition, text)                                                              \
  ((condition) ? (void)0                                                                           \
               : (std::cerr << __FILE__ << ":" << __LINE__ << ": Assertion `" << (text) << "' failed." \
                            << std::endl,                                                          \
                  std::abort()))
#endif
