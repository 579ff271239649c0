/*
 * Turns typed keys into text the stroke font can draw and, at closing, cuts, cleans and defaults
 * the text.
 */
#include "skicore/game/textentry.h"

#include "skicore/racers/printablename.h"

namespace textentry {
namespace {

struct WrittenOut {
  unsigned char latin1;
  const char* text;
};

constexpr WrittenOut kWrittenOut[] = {{0xE4, "ae"}, {0xF6, "oe"}, {0xFC, "ue"}, {0xC4, "Ae"},
                                      {0xD6, "Oe"}, {0xDC, "Ue"}, {0xDF, "ss"}};

}  // namespace

Closed close(const std::string& typed, const std::string& backup, const Rule& rule) {
  std::string text = printableName(typed.substr(0, rule.limit));
  if (text.empty() && rule.isEmptyTextReplaced) text = rule.emptyText;
  const bool isChanged = text != backup;
  // An address gets its default only here, after the comparison, so emptying a non-empty address
  // counts as a change.
  return {text.empty() ? rule.emptyText : text, isChanged};
}

std::string typedText(unsigned char key) {
  for (const WrittenOut& letter : kWrittenOut) {
    if (letter.latin1 == key) return letter.text;
  }
  // 0x7F itself still passes here and becomes '?' only at closing.
  return key > 0x7F ? "?" : std::string(1, static_cast<char>(key));
}

std::string editingLabel(const Rule& rule, const std::string& text) { return rule.prompt + text + "_"; }

}  // namespace textentry
