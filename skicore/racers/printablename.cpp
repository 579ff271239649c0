/*
 * Replaces bytes outside 0x20 to 0x7E one for one, so the length stays.
 */
#include "skicore/racers/printablename.h"

std::string printableName(const std::string& name) {
  std::string printable = name;
  for (char& c : printable) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7E) c = '?';
  }
  return printable;
}
