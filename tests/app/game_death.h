#pragma once
// How a game process died and where: the ending (a signal, or a sanitizer's
// report on its console) and the stack, from the report or, failing that,
// from a core file in the game's run folder read with gdb.
#include <string>

namespace apptest {

// The report's first line or the signal's name, empty when the console and
// the exit status show nothing wrong. status is waitpid's, or -1 while the
// game runs.
std::string deathOf(int status, const std::string& console);

// The lines of the sanitizer's or the C library's report on the console and,
// unless they hold the frames, the stack that gdb reads from the newest core
// file in folder, all that gdb says written to gdbLog.
std::string stackOf(const std::string& console, const std::string& binary, const std::string& folder,
                    const std::string& gdbLog);

}  // namespace apptest
