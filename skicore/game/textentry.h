#pragma once
#include "skicore/game/configfile.h"

#include <cstddef>
#include <string>

// Closing a text entry of the menus (the player name, the server address):
// what is stored and whether the settings changed. The key handler lets
// anything be typed, with no limit; the limits and the defaults apply here.
namespace textentry {

struct Rule {
  const char* prompt;     // the fixed start of the label
  size_t limit;           // longer texts are cut to their first limit bytes
  const char* emptyText;  // stored for an empty text
  // The name shows and compares its default like a typed text; an empty
  // address stays empty for the comparison with the old value.
  bool isEmptyTextReplaced;
};

inline constexpr Rule kNameRule{"Name: ", configfile::kMaxNameLength, configfile::kDefaultPlayerName, true};
inline constexpr Rule kServerAddressRule{"IP-Adresse: ", configfile::kMaxAddressLength,
                                          configfile::kDefaultServerAddress, false};

struct Closed {
  std::string stored;
  bool isChanged;  // the text differs from the value before the entry was opened
};

// Every byte outside printable ASCII becomes '?', as the configuration file
// stores it: control bytes would break its lines and the one-word record
// holder, and the name must read back after a restart as it was entered.
Closed close(const std::string& typed, const std::string& backup, const Rule& rule);

// What a typed key adds to the text. GLUT hands umlauts and sharp s over as
// Latin-1 bytes, which the stroke font cannot draw; they are written out as
// the game's own texts write them ("koennen"): ae oe ue Ae Oe Ue ss. Every
// other byte above 0x7F becomes '?'; the rest is taken as it is.
std::string typedText(unsigned char key);

// The label while typing: prompt, text and a cursor.
std::string editingLabel(const Rule& rule, const std::string& text);

}  // namespace textentry
