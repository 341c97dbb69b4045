/*
 * Forks a child whose standard output and error go to two scratch files, which the parent reads
 * back by name. Waiting is done by polling: Wait reaps the child and keeps its result in status_,
 * and the output wait, the signal sender and the destructor ask it whether the child still runs.
 */
#include "support/background_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace qor::test {

BackgroundProgram::BackgroundProgram(const std::string& program, const std::vector<std::string>& args,
                                     const TempDir& scratch, const std::string& name)
    : out_(name + ".stdout"), err_(name + ".stderr"), scratch_(scratch) {
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  // The pointers lead into the strings of words, so words must stay unchanged until execv has used
  // them.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string outPath = scratch / out_;
  const std::string errPath = scratch / err_;
  pid_ = ::fork();
  if (pid_ == 0) {
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A failed redirection or execv shows only as exit status 127, since the fork itself
    // succeeded; _exit keeps the child from flushing the test's copied stdio buffers.
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
}

BackgroundProgram::~BackgroundProgram() {
  if (pid_ > 0 && Wait(0) == -2) {
    ::kill(pid_, SIGTERM);
    Wait(5000);
    if (status_ == -2) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
}

bool BackgroundProgram::WaitForOutput(const std::string& text, int ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (Out().find(text) == std::string::npos) {
    // Reads the output once more, since the child may have printed the text after the last look
    // and then ended.
    if (std::chrono::steady_clock::now() >= deadline || Wait(0) != -2) return Out().find(text) != std::string::npos;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

int BackgroundProgram::Wait(int ms) {
  if (pid_ <= 0) return -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // Once status_ is set, waitpid is not called again: the child is reaped and its pid may be
  // reused.
  while (status_ == -2) {
    int status = 0;
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    // Checked after waitpid, so Wait(0) still polls once.
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status_;
}

bool BackgroundProgram::Signal(int signal) { return pid_ > 0 && Wait(0) == -2 && ::kill(pid_, signal) == 0; }

std::string BackgroundProgram::Out() const { return scratch_.Read(out_); }
std::string BackgroundProgram::Err() const { return scratch_.Read(err_); }

}  // namespace qor::test
