// The computer racers' name file with arbitrary bytes. Every name read must
// be one a line can hold, and the names written one a line must read back
// to the same list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "skicore/racers/botnames.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

std::vector<std::string> parse(const std::string& text) {
  std::istringstream in(text);
  return parseBotNames(in);
}

// A name may end in a CR of its own, which a bare line feed would lose when
// the reader drops the CR in front of it: every line ends in CR LF.
std::string listOf(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + "\r\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = fuzzsupport::scratchFile(kBotNameFile);
  fuzzsupport::writeBytes(path, data, size);
  std::vector<std::string> names;
  FUZZ_CHECK(readBotNames(path, names));
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  FUZZ_CHECK(names.size() <= lines);
  for (const std::string& name : names) {
    FUZZ_CHECK(!name.empty() && name[0] != '#');
    FUZZ_CHECK(name.size() <= kMaxBotNameLine);
    FUZZ_CHECK(name.find('\n') == std::string::npos);
  }
  FUZZ_CHECK(parse(listOf(names)) == names);
  return 0;
}
