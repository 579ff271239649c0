/*
 * Hands out display list names and lets a rebuild keep the name it had.
 */
#include "skicore/world/displaylists.h"

#include <GL/gl.h>

#include <ostream>

const char* const kNoListNamesLeft = "\n\t!!!!!\nKrass, keine DL's mehr frei?!?\n\t!!!!!\n\n";

unsigned newListName(std::ostream& out, const char* message, int count) {
  unsigned list = glGenLists(count);
  if (list == 0) out << message;
  return list;
}

unsigned reuseOrNewListName(unsigned list, std::ostream& out, const char* message, int count) {
  if (glIsList(list)) {
    // The names are free from here on, so refill them before glGenLists can give them out again.
    glDeleteLists(list, count);
    return list;
  }
  return newListName(out, message, count);
}
