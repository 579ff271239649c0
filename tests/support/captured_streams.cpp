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

}  // namespace testsupport
