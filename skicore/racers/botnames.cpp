#include "skicore/racers/botnames.h"

#include <fstream>

namespace {

// Reads one line, keeping at most kMaxBotNameLine characters of it; false at
// the end of the input when nothing was left to read.
bool readBoundedLine(std::istream& in, std::string& line) {
  line.clear();
  bool hasRead = false;
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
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
  while (readBoundedLine(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    names.push_back(line);
  }
  return names;
}

bool readBotNames(const std::string& path, std::vector<std::string>& names) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  names = parseBotNames(in);
  return true;
}
