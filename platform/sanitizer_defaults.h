#pragma once

// Included by each program's main source alone: it defines the options the
// address sanitizer starts with.
#ifdef __SANITIZE_ADDRESS__
// Mesa's shader compiler (libLLVM) gets its thread-local block on the main
// thread at its first draw; when glibc's allocation for it lands 16 bytes past
// a page boundary, the leak checker takes it for an old-style block, reads a
// bogus header and crashes ("Tracer caught signal 11"). Without tracking
// dynamic thread-local blocks the blocks are still found as heap memory, so no
// leak goes unseen.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
