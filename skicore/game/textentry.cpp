#include "skicore/game/textentry.h"

namespace textentry {
namespace {

constexpr char kReplacement = '?';
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

std::string withoutControlBytes(std::string text) {
  for (char& c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < kFirstPrintable || byte == kDelete) c = kReplacement;
  }
  return text;
}

}  // namespace

Closed close(const std::string& typed, const std::string& backup, const Rule& rule) {
  std::string text = withoutControlBytes(typed.substr(0, rule.limit));
  if (text.empty() && rule.isEmptyTextReplaced) text = rule.emptyText;
  const bool isChanged = text != backup;
  return {text.empty() ? rule.emptyText : text, isChanged};
}

std::string editingLabel(const Rule& rule, const std::string& text) { return rule.prompt + text + "_"; }

}  // namespace textentry
