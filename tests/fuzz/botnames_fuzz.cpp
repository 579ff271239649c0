// The computer racers' name file with arbitrary bytes. Every name read must
// be one a line can hold, within the list's bounds, and the names written
// one a line must read back to the same list.
#include "skicore/racers/botnames.h"
#include "tests/support/captured_streams.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/scratch_folder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The names one a line, never longer than the file they came from, so that
// the file's byte bound cannot cut them. The reader drops one CR before a
// line end, so a name ending in a CR of its own gets a second one; the last
// name needs no line end.
std::string listOf(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    text += names[i];
    if (names[i].back() == '\r') text += '\r';
    if (i + 1 < names.size()) text += '\n';
  }
  return text;
}

std::vector<std::string> parse(const std::string& text) {
  std::istringstream in(text);
  return parseBotNames(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = fuzzsupport::scratchFile(kBotNameFile);
  fuzzsupport::writeBytes(path, data, size);
  testsupport::CapturedStreams streams;
  const BotNameList list = readBotNameList(path);
  FUZZ_CHECK(list.isFileRead);
  const std::vector<std::string>& names = list.names;

  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  FUZZ_CHECK(names.size() <= lines && names.size() <= kMaxBotNames);
  for (const std::string& name : names) {
    FUZZ_CHECK(!name.empty() && name[0] != '#');
    FUZZ_CHECK(name.size() <= kMaxBotNameLine);
    FUZZ_CHECK(name.find('\n') == std::string::npos);
  }
  // One line tells of a file cut at its bounds, and only then.
  const bool isCut = !streams.err().empty();
  if (size > kMaxBotNameFileBytes) FUZZ_CHECK(isCut);
  if (size <= kMaxBotNameFileBytes && names.size() < kMaxBotNames) FUZZ_CHECK(!isCut);

  FUZZ_CHECK(parse(listOf(names)) == names);
  return 0;
}
