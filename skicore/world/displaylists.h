#pragma once
#include <iosfwd>

// What a list builder prints when OpenGL has no list name left (the racer
// figures print a shorter form of it).
extern const char* const kNoListNamesLeft;

// A fresh list name (the first of count consecutive ones), or 0 after
// printing message to out.
unsigned newListName(std::ostream& out, const char* message = kNoListNamesLeft, int count = 1);

// A builder's list name for a rebuild: lists that still exist are deleted and
// their names reused; otherwise as newListName.
unsigned reuseOrNewListName(unsigned list, std::ostream& out, const char* message = kNoListNamesLeft,
                            int count = 1);
