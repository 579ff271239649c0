/*
 * Hands out OpenGL display list names and writes the caller's message when none is left; needs a
 * current context.
 */
#include "skicore/displaylists.h"

#include <GL/gl.h>

#include <ostream>

const char* const kNoListNamesLeft = "\n\t!!!!!\nKrass, keine DL's mehr frei?!?\n\t!!!!!\n\n";

unsigned newListName(std::ostream& out, const char* message) {
  unsigned list = glGenLists(1);
  if (list == 0) out << message;
  return list;
}

unsigned reuseOrNewListName(unsigned list, std::ostream& out, const char* message) {
  if (glIsList(list)) {
    // Deleting drops the contents; glNewList accepts the same number again.
    glDeleteLists(list, 1);
    return list;
  }
  return newListName(out, message);
}
