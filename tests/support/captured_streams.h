#pragma once
#include <cstddef>
#include <iostream>
#include <sstream>
#include <string>

namespace testsupport {

// Captures std::cout, std::clog and std::cerr while alive, so tests can check
// the system's exact console texts.
class CapturedStreams {
 public:
  CapturedStreams();
  ~CapturedStreams();
  CapturedStreams(const CapturedStreams&) = delete;
  CapturedStreams& operator=(const CapturedStreams&) = delete;

  std::string out() const { return out_.str(); }
  std::string log() const { return log_.str(); }
  std::string err() const { return err_.str(); }
  // Of all three together: what a person at the console has to read.
  std::size_t lineCount() const;
  void clear();

 private:
  std::ostringstream out_, log_, err_;
  std::streambuf* oldOut_;
  std::streambuf* oldLog_;
  std::streambuf* oldErr_;
};

// How often text appears in all, overlaps counted.
std::size_t countOf(const std::string& all, const std::string& text);

}  // namespace testsupport
