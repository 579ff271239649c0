#include "skicore/game/textentry.h"

#include "skicore/racers/printablename.h"

namespace textentry {

Closed close(const std::string& typed, const std::string& backup, const Rule& rule) {
  std::string text = printableName(typed.substr(0, rule.limit));
  if (text.empty() && rule.isEmptyTextReplaced) text = rule.emptyText;
  const bool isChanged = text != backup;
  return {text.empty() ? rule.emptyText : text, isChanged};
}

std::string editingLabel(const Rule& rule, const std::string& text) { return rule.prompt + text + "_"; }

}  // namespace textentry
