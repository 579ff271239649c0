/*
 * Runs the game as a child process whose console, a pseudo-terminal or a pipe, is read into one
 * growing string. Nothing reads in the background: output arrives only while a caller waits or
 * calls readSome, and a game that fills the buffer meanwhile blocks. Whichever method reaps the
 * child records that in hasExited_ and exitStatus_, so that no later signal goes to a process id
 * the system may have reused.
 */
#include "tests/app/game_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace apptest {

namespace fs = std::filesystem;

namespace {

bool joinNetworkNamespace(const std::string& name) {
  const int descriptor = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool isJoined = setns(descriptor, CLONE_NEWNET) == 0;
  close(descriptor);
  return isJoined;
}

}  // namespace

RunDirectory::RunDirectory(const std::string& nameList, const std::string& textureDirectory) {
  fs::create_directories(bin());
  fs::create_directories(folder_.file("textures"));
  fs::copy_file(nameList, bin() + "/namelist.txt");
  if (fs::is_directory(textureDirectory)) {
    for (const auto& entry : fs::directory_iterator(textureDirectory))
      fs::copy_file(entry.path(), folder_.file("textures") + "/" + entry.path().filename().string());
  }
}

GameProcess::GameProcess(const std::string& binary, const std::string& workingDirectory, const std::string& home,
                         Console console, const std::string& networkNamespace) {
  termios raw{};
  cfmakeraw(&raw);  // no newline translation: the bytes as written
  int terminal = -1;
  if (console == Console::pipe) {
    int ends[2];
    // A failure here or in openpty leaves pid_ at -1, which isStarted reports as false.
    if (pipe(ends) != 0) return;
    master_ = ends[0];
    terminal = ends[1];
  } else if (openpty(&master_, &terminal, nullptr, &raw, nullptr) != 0) {
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    dup2(terminal, STDOUT_FILENO);
    if (console != Console::terminal) dup2(terminal, STDERR_FILENO);
    close(terminal);
    close(master_);
    if (!home.empty()) {
      setenv("HOME", home.c_str(), 1);
      setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
      unsetenv("XDG_DOCUMENTS_DIR");
    }
    if (!networkNamespace.empty() && !joinNetworkNamespace(networkNamespace)) _exit(126);
    // execl returns only on failure. _exit then ends the child without running the test's exit
    // handlers or flushing its copied buffers; 127 stands for a failed chdir or exec, 126 for the
    // namespace.
    if (chdir(workingDirectory.c_str()) == 0) execl(binary.c_str(), "snowvale", static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held its own copy open, the reading end would never report that the game had
  // closed its console.
  close(terminal);
}

GameProcess::~GameProcess() {
  kill();
  if (master_ >= 0) close(master_);
}

void GameProcess::kill() {
  if (pid_ <= 0 || hasExited_) return;
  ::kill(pid_, SIGKILL);
  waitpid(pid_, &exitStatus_, 0);
  hasExited_ = true;
}

void GameProcess::abort(seconds timeout) {
  if (pid_ <= 0 || hasExited_) return;
  ::kill(pid_, SIGABRT);
  // A stopped process acts on SIGABRT only once it is continued, so the signal is already pending
  // when it resumes.
  resume();
  if (waitForExit(timeout) == -1) kill();
}

void GameProcess::pause() {
  if (pid_ > 0 && !hasExited_) ::kill(pid_, SIGSTOP);
}

void GameProcess::resume() {
  if (pid_ > 0 && !hasExited_) ::kill(pid_, SIGCONT);
}

int GameProcess::exitStatusIfEnded() {
  if (pid_ <= 0) return -1;
  if (hasExited_) return exitStatus_;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return -1;
  hasExited_ = true;
  exitStatus_ = status;
  return status;
}

bool GameProcess::waitForOutput(const std::string& text, seconds timeout, size_t from) {
  const auto deadline = Clock::now() + timeout;
  // Searches again from the same position after each read, since the text may arrive split over
  // two reads.
  while (output_.find(text, from) == std::string::npos) {
    if (isOutputClosed_ || Clock::now() > deadline) return false;
    readSome(100);
  }
  return true;
}

int GameProcess::waitForExit(seconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!isOutputClosed_ && Clock::now() < deadline) readSome(100);
  // The output is drained to its end first; only what remains of the same deadline is spent
  // waiting for the process itself.
  while (Clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      hasExited_ = true;
      exitStatus_ = status;
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

void GameProcess::readSome(int timeoutMs) {
  if (isOutputClosed_) return;
  pollfd fd{master_, POLLIN, 0};
  // A timeout or an interrupted poll changes nothing. A hang-up wakes poll too, though only POLLIN
  // is asked for, and the read below then finds the end.
  if (poll(&fd, 1, timeoutMs) <= 0) return;
  char buffer[4096];
  const ssize_t count = read(master_, buffer, sizeof buffer);
  if (count > 0) {
    output_.append(buffer, static_cast<size_t>(count));
  } else if (count == 0 || errno != EINTR) {
    isOutputClosed_ = true;  // a pseudo-terminal reports EIO once the game has closed it
  }
}

}  // namespace apptest
