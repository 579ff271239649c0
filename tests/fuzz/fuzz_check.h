#pragma once

// A fuzz target's own checks, beyond "no crash": a failed one aborts like a
// crash, so the fuzzer keeps the input as a finding and the corpus replay of
// the g++ builds fails on it.
#define FUZZ_CHECK(...) ((__VA_ARGS__) ? (void)0 : fuzzsupport::failCheck(#__VA_ARGS__, __FILE__, __LINE__))

namespace fuzzsupport {

[[noreturn]] void failCheck(const char* condition, const char* file, int line);

}  // namespace fuzzsupport
