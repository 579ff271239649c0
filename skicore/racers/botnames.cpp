#include "skicore/racers/botnames.h"

#include "platform/files.h"

#include <iostream>

namespace {

// Reads one line, keeping at most kMaxBotNameLine characters of it and taking
// no more than budget bytes from the input; false when nothing was read or
// the budget ran out within the line, which is then dropped.
bool readBoundedLine(std::istream& in, std::string& line, std::size_t& budget) {
  line.clear();
  bool hasRead = false;
  for (int c = in.peek(); c != std::char_traits<char>::eof(); c = in.peek()) {
    if (budget == 0) return false;
    in.get();
    --budget;
    hasRead = true;
    if (c == '\n') break;
    if (line.size() < kMaxBotNameLine + 1) line.push_back(static_cast<char>(c));
  }
  // One character past the bound is kept so that a CR there is still seen as
  // the line end.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxBotNameLine) line.resize(kMaxBotNameLine);
  return hasRead;
}

}  // namespace

std::vector<std::string> parseBotNames(std::istream& in) {
  std::vector<std::string> names;
  std::string line;
  std::size_t budget = kMaxBotNameFileBytes;
  while (names.size() < kMaxBotNames && readBoundedLine(in, line, budget)) {
    if (line.empty() || line[0] == '#') continue;
    names.push_back(line);
  }
  if (in.peek() != std::char_traits<char>::eof()) {
    std::cerr << "Warnung: \"" << kBotNameFile << "\" ist zu lang, verwende die ersten " << names.size()
              << " Namen!\n";
  }
  return names;
}

BotNameList readBotNameList(const std::string& path) {
  platform::InputFile in(path);
  if (!in) return {};
  return {true, parseBotNames(in)};
}
