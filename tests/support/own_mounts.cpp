#include "support/own_mounts.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace qor::test {
namespace {

// The child's exit status when it could not take a namespace of its own (its reason goes up the pipe).
constexpr int kNoNamespace = 77;

bool WriteFile(const char* path, const std::string& text) {
  const int file = ::open(path, O_WRONLY | O_CLOEXEC);
  if (file < 0) return false;
  const bool written = ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(file);
  return written;
}

// In the child: a mount namespace of its own whose mounts reach no other namespace. The reason when it cannot.
std::string TakeOwnMounts() {
  if (::geteuid() == 0) {
    if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare(CLONE_NEWNS) as root: ") + std::strerror(errno);
  } else {
    // Another user may have mounts of its own inside a user namespace, where it stands as root.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      return std::string("unshare(CLONE_NEWUSER | CLONE_NEWNS): ") + std::strerror(errno);
    }
    if (!WriteFile("/proc/self/setgroups", "deny") ||
        !WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      return std::string("the user namespace's id maps: ") + std::strerror(errno);
    }
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return std::string("mount --make-rprivate /: ") + std::strerror(errno);
  }
  return {};
}

}  // namespace

std::optional<bool> InOwnMounts(const std::function<bool()>& body, std::string& whyNot) {
  int reason[2];
  if (::pipe2(reason, O_CLOEXEC) != 0) {
    whyNot = std::string("pipe: ") + std::strerror(errno);
    return std::nullopt;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    whyNot = std::string("fork: ") + std::strerror(errno);
    ::close(reason[0]);
    ::close(reason[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(reason[0]);
    const std::string why = TakeOwnMounts();
    if (!why.empty()) {
      [[maybe_unused]] const ssize_t written = ::write(reason[1], why.data(), why.size());
      ::_exit(kNoNamespace);
    }
    // _exit: the child leaves without running the parent's exit handlers (and its leak check).
    ::_exit(body() ? 0 : 1);
  }
  ::close(reason[1]);
  std::string told;
  char buffer[256];
  for (ssize_t n; (n = ::read(reason[0], buffer, sizeof buffer)) > 0;) told.append(buffer, static_cast<std::size_t>(n));
  ::close(reason[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      whyNot = std::string("waitpid: ") + std::strerror(errno);
      return std::nullopt;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNoNamespace && !told.empty()) {
    whyNot = "no mount namespace of its own for the test: " + told;
    return std::nullopt;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool MountSmallFileSystem(const std::string& folder, std::size_t bytes) {
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
  return ::mount("qor-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

bool FillFileSystem(const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name;
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) return false;
  const std::vector<char> block(4096, 'x');
  // Whole blocks first, then single bytes into what is left of the last one.
  for (std::size_t size = block.size(); size > 0; size = size > 1 ? size / 2 : 0) {
    while (::write(file, block.data(), size) == static_cast<ssize_t>(size)) {
    }
  }
  const bool full = errno == ENOSPC;
  ::close(file);
  return full;
}

bool MountReadOnly(const std::string& folder) {
  return ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0 &&
         ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace qor::test
