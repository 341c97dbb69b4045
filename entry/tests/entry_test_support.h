// Test helpers for the host entry modules: a host module registered in-process (the host's folder and its answer
// to GetProfilePath), environment variables set for one scope and the outside table modules' call log.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win/types.h"

namespace qor::entry::test {

// Sets (or, for a null value, clears) an environment variable and puts the old value back at the end.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The CAD host as a module registered under its name ("VELMORLT.EXE" or "VELMOR2D.ARX") whose file lies in
// `folder`; it exports GetProfilePath when `profileAnswer` is given. GetProfilePath(0, buffer, size) copies the
// answer's bytes into the buffer and a closing null only when there is room for it, so an answer of `size` bytes or
// more leaves the buffer unterminated. Unregistered when the object goes. At most one host of each name at a time.
class RegisteredHost {
 public:
  RegisteredHost(const char* name, const std::string& folder, std::optional<std::string> profileAnswer);
  ~RegisteredHost();
  RegisteredHost(const RegisteredHost&) = delete;
  RegisteredHost& operator=(const RegisteredHost&) = delete;

  HMODULE module() const { return module_; }
  // How often GetProfilePath was called, and the arguments of the last call.
  int profilePathCalls() const;
  int lastReserved() const;
  int lastSize() const;

 private:
  int slot_;
  HMODULE module_;
};

// The lines of the outside table modules' call log (see evaluate/outside/table_modules/table_module_log.h).
std::vector<std::string> ReadLines(const std::string& path);

}  // namespace qor::entry::test
