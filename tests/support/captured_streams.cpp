/*
 * Swaps the buffers of the three console streams for string buffers and puts the old ones back on
 * destruction, so nested captures must end in reverse order.
 */
#include "tests/support/captured_streams.h"

#include <algorithm>

namespace testsupport {

CapturedStreams::CapturedStreams()
    : oldOut_(std::cout.rdbuf(out_.rdbuf())),
      oldLog_(std::clog.rdbuf(log_.rdbuf())),
      oldErr_(std::cerr.rdbuf(err_.rdbuf())) {}

CapturedStreams::~CapturedStreams() {
  std::cout.rdbuf(oldOut_);
  std::clog.rdbuf(oldLog_);
  std::cerr.rdbuf(oldErr_);
}

std::size_t CapturedStreams::lineCount() const {
  std::size_t count = 0;
  for (const std::ostringstream* stream : {&out_, &log_, &err_}) {
    const std::string text = stream->str();
    // Counts newlines, so a last line without one is left out.
    count += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  }
  return count;
}

void CapturedStreams::clear() {
  out_.str({});
  log_.str({});
  err_.str({});
}

std::size_t countOf(const std::string& all, const std::string& text) {
  std::size_t count = 0;
  // Stepping by one finds "aa" twice in "aaa".
  for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++count;
  return count;
}

}  // namespace testsupport
