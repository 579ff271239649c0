/*
 * Works out how a game process ended from its captured console and wait status, and collects the
 * stack that goes with it. Both public functions first look for the earliest known report mark on
 * the console. Without one, deathOf falls back on the terminating signal; stackOf, when the report
 * shows no frames, runs gdb on the newest core file and cuts the output down to one thread.
 */
#include "tests/app/game_death.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace apptest {

namespace {

namespace fs = std::filesystem;

// What the sanitizers, glibc's heap checks and the freed-block watch print first.
constexpr std::array<const char*, 7> kReportMarks = {
    "ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "AddressSanitizer:DEADLYSIGNAL",
    "malloc(): ", "free(): ", "freed_block_watch: pid"};
constexpr std::size_t kMostReportLines = 80;

std::size_t reportStart(const std::string& console) {
  std::size_t first = std::string::npos;
  // npos is the largest size_t, so an absent mark never wins the minimum.
  for (const char* mark : kReportMarks) first = std::min(first, console.find(mark));
  if (first == std::string::npos) return first;
  // Goes back to the start of the mark's line to keep any prefix: with a newline at 2 and the mark
  // at 8, the report starts at 3.
  const std::size_t lineStart = console.rfind('\n', first);
  return lineStart == std::string::npos ? 0 : lineStart + 1;
}

std::string firstLine(const std::string& text, std::size_t from) {
  const std::size_t end = text.find('\n', from);
  std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string run(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    pclose(pipe);
  }
  return output;
}

std::string newestCore(const std::string& folder) {
  std::string newest;
  fs::file_time_type newestTime{};
  std::error_code error;
  // With the error code, a missing folder gives an empty loop rather than an exception, and so an
  // empty name.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name != "core" && name.rfind("core.", 0) != 0) continue;
    // The first match is taken whatever its time, since the clock's epoch in newestTime need not
    // lie before real file times.
    if (newest.empty() || entry.last_write_time() > newestTime) {
      newest = entry.path().string();
      newestTime = entry.last_write_time();
    }
  }
  return newest;
}

// The frames of gdb's backtrace of the thread that died, "#0 ..." and on.
// gdb names the place of death with its frame #0 first, and the backtrace
// of every thread after the one asked for.
std::string framesOf(const std::string& gdbOutput) {
  std::istringstream lines(gdbOutput);
  std::string line;
  std::vector<std::string> frames;
  while (std::getline(lines, line) && line.rfind("Thread ", 0) != 0) {
    if (line.rfind("#", 0) != 0) continue;
    // A lone #0 is the place of death and gives way to the backtrace's own #0; after two or more
    // frames, a new #0 begins another stack. So #0, #0, #1, #0 yields the second #0 and #1.
    if (line.rfind("#0 ", 0) == 0 && frames.size() > 1) break;
    if (line.rfind("#0 ", 0) == 0) frames.clear();
    frames.push_back(line);
  }
  std::string joined;
  for (const std::string& frame : frames) joined += frame + "\n";
  return joined;
}

}  // namespace

std::string deathOf(int status, const std::string& console) {
  const std::size_t report = reportStart(console);
  if (report != std::string::npos) return firstLine(console, report);
  // A plain exit, whatever its code, falls through to the empty string.
  if (status != -1 && WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    return "ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")" +
           (WCOREDUMP(status) ? ", core dumped" : "");
  }
  return "";
}

std::string stackOf(const std::string& console, const std::string& binary, const std::string& folder,
                    const std::string& gdbLog) {
  std::string report;
  const std::size_t start = reportStart(console);
  if (start != std::string::npos) {
    std::istringstream lines(console.substr(start));
    std::string line;
    for (std::size_t count = 0; count < kMostReportLines && std::getline(lines, line); ++count) report += line + "\n";
  }
  // The sanitizers print the frames; glibc's heap checks only a line.
  if (report.find("    #0 ") != std::string::npos) return report;
  const std::string core = newestCore(folder);
  if (core.empty()) return report + "(no stack on the console and no core file in " + folder + ")\n";
  // The plain bt comes first so that framesOf meets the dead thread's frames before a Thread
  // heading; 2>&1 brings gdb's errors into the log.
  const std::string all =
      run("gdb -batch -nx -ex 'bt 40' -ex 'thread apply all bt 25' '" + binary + "' '" + core + "' 2>&1");
  std::ofstream(gdbLog) << all;
  const std::string frames = framesOf(all);
  // If no frame was found, gdb's whole output is returned, so its error message still shows.
  return report + "core " + core + "\n" + (frames.empty() ? all : frames);
}

}  // namespace apptest
