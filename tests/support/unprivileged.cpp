#include "support/unprivileged.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace qor::test {
namespace {

constexpr uid_t kNobody = 65534;

// In a forked child of root: gives up the superuser's rights for good. True when they are gone.
bool BecomeNobody() {
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && ::geteuid() != 0;
}

// The child's exit status, waited for; -1 when it did not end by exiting.
int ExitStatus(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes the texts to standard error, in the child between fork and exec (no allocation there).
void SayToStandardError(std::initializer_list<const char*> texts) {
  for (const char* text : texts) {
    for (std::size_t done = 0, size = std::strlen(text); done < size;) {
      const ssize_t n = ::write(STDERR_FILENO, text + done, size - done);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }
}

}  // namespace

bool HoldsWithoutSuperuserRights(const std::function<bool()>& check) {
  if (::geteuid() != 0) return check();
  const pid_t child = ::fork();
  if (child < 0) return false;
  // _exit: the child leaves without running the parent's exit handlers (and its leak check).
  if (child == 0) ::_exit(BecomeNobody() && check() ? 0 : 1);
  return ExitStatus(child) == 0;
}

ProgramRun RunProgramWithoutSuperuserRights(const std::string& program, const std::vector<std::string>& args,
                                            const TempDir& scratch) {
  if (::geteuid() != 0) return RunProgram(program, args, scratch);
  const std::string out = scratch / "program.stdout";
  const std::string err = scratch / "program.stderr";
  // Everything the child needs is made before the fork: it only opens, drops its rights and starts the program.
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return {};
  if (child == 0) {
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFd < 0 || errFd < 0 || ::dup2(outFd, STDOUT_FILENO) < 0 || ::dup2(errFd, STDERR_FILENO) < 0) ::_exit(127);
    if (!BecomeNobody()) {
      SayToStandardError({"cannot become the user nobody: ", std::strerror(errno), "\n"});
      ::_exit(127);
    }
    ::execv(program.c_str(), argv.data());
    SayToStandardError({"the user nobody cannot start ", program.c_str(), ": ", std::strerror(errno), "\n"});
    ::_exit(127);
  }
  ProgramRun run;
  run.exitCode = ExitStatus(child);
  run.out = scratch.Read(out);
  run.err = scratch.Read(err);
  return run;
}

}  // namespace qor::test
