/*
 * Checks what a text field stores when it is closed, what a typed key adds to it and how its label
 * looks during typing. The closing tests send tables of cases through one helper, which compares
 * both the stored text and the changed flag under a field's rule.
 */
#include "skicore/game/textentry.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// The backup is the text from before the edit, against which a change is judged.
struct Case {
  const char* what;
  std::string typed;
  std::string backup;
  std::string stored;
  bool isChanged;
};

void check(const Case& c, const textentry::Rule& rule) {
  const textentry::Closed closed = textentry::close(c.typed, c.backup, rule);
  EXPECT_EQ(closed.stored, c.stored) << c.what;
  EXPECT_EQ(closed.isChanged, c.isChanged) << c.what;
}

TEST(TextEntry, ClosingTheName) {
  // Ten characters over the name's limit of 30.
  const std::string forty(40, 'x');
  const Case cases[] = {
      {"empty", "", "Anna", "Spieler", true},
      {"empty over the default", "", "Spieler", "Spieler", false},
      {"too long", forty, "Anna", std::string(30, 'x'), true},
      {"cut to the old name", "Anna" + std::string(26, 'b') + "zzz", "Anna" + std::string(26, 'b'),
       "Anna" + std::string(26, 'b'), false},
      {"unchanged", "Anna", "Anna", "Anna", false},
      {"control bytes and DEL", "A\tB\x7f\x1b" "C", "Anna", "A?B??C", true},
      // The file keeps names printable: what is stored must read back the same.
      {"spaces stay, Latin-1 and UTF-8 bytes do not", "Ren\xe9 B\xc3\xa4", "Anna", "Ren? B??", true},
      {"a printable form of the old name is no change", "Ren\xe9", "Ren?", "Ren?", false},
  };
  for (const Case& c : cases) check(c, textentry::kNameRule);
}

TEST(TextEntry, ClosingTheServerAddress) {
  // An address is cut after 15 characters, which drops the port from the third case.
  const Case cases[] = {
      // The empty text is what is compared, so the default address is a change.
      {"empty", "", "127.0.0.1", "127.0.0.1", true},
      {"empty over empty", "", "", "127.0.0.1", false},
      {"too long", "192.168.100.200:2143", "127.0.0.1", "192.168.100.200", true},
      {"unchanged", "10.0.0.7", "10.0.0.7", "10.0.0.7", false},
      {"newline", "10.0.0.7\n", "10.0.0.7", "10.0.0.7?", true},
  };
  for (const Case& c : cases) check(c, textentry::kServerAddressRule);
}

// Bytes from 0x80 up become ASCII spellings or a question mark at once. Control keys pass through
// unchanged here and are replaced only on closing.
TEST(TextEntry, WhatATypedKeyAdds) {
  const std::pair<unsigned char, const char*> cases[] = {
      {0xE4, "ae"}, {0xF6, "oe"}, {0xFC, "ue"}, {0xC4, "Ae"}, {0xD6, "Oe"}, {0xDC, "Ue"}, {0xDF, "ss"},
      {0x80, "?"},  {0xE9, "?"},  {0xFF, "?"},  {'a', "a"},   {' ', " "},   {22, "\x16"}, {0x7F, "\x7f"},
  };
  for (const auto& [key, text] : cases) EXPECT_EQ(textentry::typedText(key), text) << int(key);
}

TEST(TextEntry, TheLabelWhileTyping) {
  // The underscore marks the typing position and is not part of the text.
  EXPECT_EQ(textentry::editingLabel(textentry::kNameRule, "Ann"), "Name: Ann_");
  EXPECT_EQ(textentry::editingLabel(textentry::kServerAddressRule, ""), "IP-Adresse: _");
}

}  // namespace
