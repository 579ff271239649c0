#include "tests/support/captured_streams.h"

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

void CapturedStreams::clear() {
  out_.str({});
  log_.str({});
  err_.str({});
}

std::size_t countOf(const std::string& all, const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++count;
  return count;
}

}  // namespace testsupport
