// The text entries of the menus: the player name and the server address.
// The key handler edits editText while an entry is open.
#include "skicore/game/slopewarden.h"

#include "skicore/racers/player.h"
#include "skicore/game/textentry.h"

#include <iostream>

namespace {

const textentry::Rule& ruleFor(bool isName) { return isName ? textentry::kNameRule : textentry::kServerAddressRule; }

}  // namespace

// One call both opens and closes: while an entry is open, the next choice closes it, and menu and
// index are not looked at.
void SlopeWarden::chooseTextEntry(Menu* menu, unsigned index, TextEntry which) {
  if (editedEntry) {
    closeTextEntry(which);
  } else if (MenuItem* entry = menu->getEntry(index)) {
    openTextEntry(entry, which);
  }
}

void SlopeWarden::openTextEntry(MenuItem* entry, TextEntry which) {
  std::cout << "*** ACHTUNG! ***\nFolgende Buchstaben koennen im Debug-Modus nicht benutzt werden:\n"
            << "\tI, M, Q, W\n";
  const textentry::Rule& rule = ruleFor(which == TextEntry::name);
  editedEntry = entry;
  editPrompt = rule.prompt;
  // Kept apart from editText, so that closing can tell whether the typing changed the value.
  editBackup = which == TextEntry::name ? players[0]->getName() : serverAddress;
  editText = editBackup;
  entry->setLabel(textentry::editingLabel(rule, editText));
}

void SlopeWarden::closeTextEntry(TextEntry which) {
  const textentry::Rule& rule = ruleFor(which == TextEntry::name);
  // Worked out before the buffers are cleared below; the result holds its own string.
  const textentry::Closed closed = textentry::close(editText, editBackup, rule);
  if (which == TextEntry::name) {
    players[0]->setName(closed.stored);
  } else {
    serverAddress = closed.stored;
  }
  editedEntry->setLabel(rule.prompt + closed.stored);
  // The null pointer is what marks the entry as closed, so the label has to be set first.
  editedEntry = nullptr;
  // Raised but never lowered here: closing an unchanged entry leaves an earlier change marked.
  if (closed.isChanged) configDirty = true;
  editPrompt.clear();
  editBackup.clear();
  editText.clear();
  saveConfig();
}
