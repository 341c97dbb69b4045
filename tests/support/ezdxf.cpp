#include "support/ezdxf.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>

namespace qor::test {
namespace {

// Loads the file in recover mode (which reports what it had to mend while loading), then audits it; prints one
// line per error or fix and exits with 1 when there is any.
const char kAuditScript[] = R"PY(
import sys
from ezdxf import recover
doc, loading = recover.readfile(sys.argv[1])
audit = doc.audit()
problems = []
for source in (loading, audit):
    for entry in list(source.errors) + list(source.fixes):
        problems.append("%s: %s" % (entry.code, entry.message))
print("\n".join(problems))
sys.exit(1 if problems else 0)
)PY";

// The exit code of a check whose python3 or ezdxf is missing.
constexpr int kMissing = 127;

// The checker: one python3 per test process, which imports ezdxf once (about a third of a CPU-second; the drawing
// tests run a thousand checks) and then runs each check in a process of its own, forked from it: the check starts
// with ezdxf loaded and leaves nothing behind for the next. Each check runs as `python3 -c SCRIPT ARGUMENTS` would,
// in the asking test's folder, its output and errors together.
//
// The server and the test speak over a socket: the server first answers whether ezdxf loaded; a request is the
// number of arguments, the folder, the script and the arguments, each a length and its bytes; an answer is the exit
// code (-1 for a check that did not exit) and the output, as a length and its bytes.
const char kServer[] = R"PY(
import os, sys, traceback
channel_in, channel_out = sys.stdin.buffer, sys.stdout.buffer
encoding, errors = sys.stdout.encoding, sys.stdout.errors

def answer(code, text):
    channel_out.write(b"%d %d\n" % (code, len(text)) + text)
    channel_out.flush()

def block():
    return channel_in.read(int(channel_in.readline())).decode("utf-8", "surrogateescape")

def check(folder, script, arguments):
    read_end, write_end = os.pipe()
    pid = os.fork()
    if pid:
        os.close(write_end)
        with os.fdopen(read_end, "rb") as output:
            text = output.read()
        status = os.waitpid(pid, 0)[1]
        return (os.WEXITSTATUS(status) if os.WIFEXITED(status) else -1), text
    os.close(read_end)
    os.dup2(os.open(os.devnull, os.O_RDONLY), 0)
    os.dup2(write_end, 1)
    os.dup2(write_end, 2)
    os.close(write_end)
    sys.stdout = open(1, "w", encoding=encoding, errors=errors, closefd=False)
    sys.stderr = open(2, "w", encoding=encoding, errors="backslashreplace", buffering=1, closefd=False)
    sys.argv = ["-c"] + arguments
    code = 0
    try:
        os.chdir(folder)
        exec(compile(script, "<string>", "exec"), {"__name__": "__main__", "__builtins__": __builtins__})
    except SystemExit as stop:
        if stop.code is None:
            code = 0
        elif isinstance(stop.code, int):
            code = stop.code
        else:
            print(stop.code, file=sys.stderr)
            code = 1
    except BaseException:
        traceback.print_exc()
        code = 1
    try:
        sys.stdout.flush()
        sys.stderr.flush()
    finally:
        os._exit(code & 0xFF)

try:
    import ezdxf
except ImportError as error:
    answer(127, ("python3-ezdxf is missing: %s" % error).encode())
    sys.exit(0)
answer(0, b"")
while True:
    line = channel_in.readline()
    if not line:
        break
    count = int(line)
    folder, script = block(), block()
    arguments = [block() for _ in range(count)]
    code, text = check(folder, script, arguments)
    answer(code, text)
)PY";

std::vector<std::string> CurrentEnvironment() {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) variables.emplace_back(*variable);
  return variables;
}

class EzdxfServer {
 public:
  explicit EzdxfServer(std::vector<std::string> environment) : environment_(std::move(environment)) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
      missing_ = std::string("no socket for python3: ") + std::strerror(errno);
      return;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
    ::posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    char python[] = "/usr/bin/python3";
    char option[] = "-c";
    std::string server = kServer;
    char* argv[] = {python, option, server.data(), nullptr};
    const int spawned = ::posix_spawn(&pid_, python, &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    socket_ = ends[0];
    if (spawned != 0) {
      pid_ = -1;
      missing_ = std::string("/usr/bin/python3 cannot be started: ") + std::strerror(spawned);
      return;
    }
    int code = 0;
    std::string text;
    if (!Answer(code, text)) {
      missing_ = "/usr/bin/python3 ended before it answered";
    } else if (code != 0) {
      missing_ = text;
    }
  }

  ~EzdxfServer() {
    if (socket_ >= 0) ::close(socket_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }

  EzdxfServer(const EzdxfServer&) = delete;
  EzdxfServer& operator=(const EzdxfServer&) = delete;

  // The environment it was started in.
  const std::vector<std::string>& Environment() const { return environment_; }

  // What keeps checks from running: empty where ezdxf loaded.
  const std::string& Missing() const { return missing_; }

  // Runs one check; false where the server is gone.
  bool Run(const std::string& script, const std::vector<std::string>& arguments, int& exitCode, std::string& output) {
    std::string request = std::to_string(arguments.size()) + "\n";
    const auto add = [&request](const std::string& text) { request += std::to_string(text.size()) + "\n" + text; };
    add(std::filesystem::current_path().string());
    add(script);
    for (const std::string& argument : arguments) add(argument);
    return Send(request) && Answer(exitCode, output);
  }

 private:
  bool Send(const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
      const ssize_t n = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  // Adds what has come to `received_`; false at the end of the stream.
  bool Receive() {
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      received_.append(buffer, static_cast<size_t>(n));
      return true;
    }
  }

  // An answer: "<exit code> <length>\n" and that many bytes.
  bool Answer(int& exitCode, std::string& text) {
    size_t end;
    while ((end = received_.find('\n')) == std::string::npos) {
      if (!Receive()) return false;
    }
    size_t length = 0;
    if (std::sscanf(received_.c_str(), "%d %zu", &exitCode, &length) != 2) return false;
    while (received_.size() < end + 1 + length) {
      if (!Receive()) return false;
    }
    text = received_.substr(end + 1, length);
    received_.erase(0, end + 1 + length);
    return true;
  }

  std::vector<std::string> environment_;
  int socket_ = -1;
  pid_t pid_ = -1;
  std::string missing_;
  std::string received_;
};

bool InContinuousIntegration() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::strcmp(ci, "true") == 0;
}

}  // namespace

EzdxfRun RunEzdxf(const std::string& script, const std::vector<std::string>& arguments) {
  // A check runs in the environment of the moment (a test may hide ezdxf or move its path): a server started in
  // another is replaced.
  static std::mutex mutex;
  static std::unique_ptr<EzdxfServer> current;
  std::lock_guard<std::mutex> lock(mutex);
  std::vector<std::string> environment = CurrentEnvironment();
  if (current == nullptr || current->Environment() != environment) {
    current.reset();
    current = std::make_unique<EzdxfServer>(std::move(environment));
  }
  EzdxfServer& server = *current;
  EzdxfRun run;
  if (!server.Missing().empty()) {
    if (!InContinuousIntegration()) return run;
    run.available = true;
    run.exitCode = kMissing;
    run.output = "python3-ezdxf is missing, and CI=true needs it (scripts/install-deps.sh installs it): " +
                 server.Missing();
    return run;
  }
  run.available = true;
  if (!server.Run(script, arguments, run.exitCode, run.output)) {
    run.exitCode = -1;
    run.output = "the ezdxf checker (/usr/bin/python3) ended before it answered";
  }
  while (!run.output.empty() && run.output.back() == '\n') run.output.pop_back();
  return run;
}

AuditResult AuditWithEzdxf(const std::string& path) {
  EzdxfRun run = RunEzdxf(kAuditScript, {path});
  return {run.available, run.exitCode, run.output};
}

void ExpectCleanAudit(const std::string& path) {
  const AuditResult audit = AuditWithEzdxf(path);
  if (!audit.available) GTEST_SKIP() << "python3-ezdxf is not installed: the audit is skipped";
  EXPECT_EQ(audit.exitCode, 0) << path << ":\n" << audit.report;
  EXPECT_EQ(audit.report, "") << path;
}

}  // namespace qor::test
