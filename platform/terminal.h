#pragma once
#include <cstdio>

namespace platform {

// Whether the stream is a terminal, so that colour codes stay out of logs and pipes.
bool isTerminal(std::FILE* stream);

}  // namespace platform
