#pragma once
#include <string>

// Names come from files and from peers as arbitrary bytes. Whatever prints or
// draws one goes through this: every byte outside printable ASCII becomes '?',
// so no control byte reaches the console and the stroke font gets only
// characters it has.
std::string printableName(const std::string& name);
