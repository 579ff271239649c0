/*
 * Asks the system whether the descriptor behind a stream is a terminal.
 */
#include "platform/terminal.h"

#include <unistd.h>

bool platform::isTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }
