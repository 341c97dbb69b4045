/*
 * Stands in for a CAD host module that can be asked for its profile path, sets environment
 * variables for one scope and reads a text file into lines. A RegisteredHost claims a slot in
 * hostSlots, puts its answer there and registers a module whose export reads that slot. The same
 * slot records the calls, which the object's getters read back until its destructor unregisters
 * the module and resets the slot.
 */
#include "entry_test_support.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "win/module.h"

namespace qor::entry::test {
namespace {

// The hosts' answers, one slot per host name; GetProfilePath is a plain function handed out as an export, so what
// it answers lives here.
struct HostSlot {
  explicit HostSlot(const char* hostName) : name(hostName) {}

  const char* name;
  bool used = false;
  std::optional<std::string> answer;
  int calls = 0;
  int lastReserved = -1;
  int lastSize = -1;
};
std::array<HostSlot, 2> hostSlots = {HostSlot("VELMORLT.EXE"), HostSlot("VELMOR2D.ARX")};

// An export carries no object with it, so the slot is a template argument and the two hosts get
// separate functions.
template <int Slot>
int GetProfilePathOf(int reserved, char* buffer, int size) {
  HostSlot& slot = hostSlots[Slot];
  ++slot.calls;
  slot.lastReserved = reserved;
  slot.lastSize = size;
  // There is an answer here because RegisteredHost exports the function only when the slot holds
  // one.
  const std::string& answer = *slot.answer;
  // A size of 0 or less gives no room. With a 5-byte answer, size 8 copies 5 bytes and a null,
  // size 5 copies 5 bytes without one; both return 5.
  std::size_t room = size > 0 ? static_cast<std::size_t>(size) : 0;
  std::size_t n = std::min(answer.size(), room);
  std::memcpy(buffer, answer.data(), n);
  if (n < room) buffer[n] = '\0';
  return static_cast<int>(n);
}

const std::array<FARPROC, 2> kGetProfilePath = {reinterpret_cast<FARPROC>(&GetProfilePathOf<0>),
                                                reinterpret_cast<FARPROC>(&GetProfilePathOf<1>)};

int SlotOf(const char* name) {
  for (int i = 0; i < static_cast<int>(hostSlots.size()); ++i) {
    if (std::strcmp(hostSlots[i].name, name) == 0) return i;
  }
  throw std::invalid_argument(std::string("no host slot for ") + name);
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
  // An unset variable leaves old_ empty, which makes the destructor unset it again.
  if (const char* old = std::getenv(name)) old_ = old;
  if (value != nullptr) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
}

ScopedEnvironment::~ScopedEnvironment() {
  if (old_) {
    ::setenv(name_, old_->c_str(), 1);
  } else {
    ::unsetenv(name_);
  }
}

RegisteredHost::RegisteredHost(const char* name, const std::string& folder, std::optional<std::string> profileAnswer)
    : slot_(SlotOf(name)) {
  HostSlot& slot = hostSlots[slot_];
  if (slot.used) throw std::logic_error(std::string("host registered twice: ") + name);
  slot = HostSlot(name);
  slot.used = true;
  slot.answer = std::move(profileAnswer);
  std::vector<qor::win::ModuleExport> exports;
  if (slot.answer) exports.push_back({"GetProfilePath", kGetProfilePath[slot_]});
  module_ = qor::win::RegisterModule(name, folder + "/" + name, std::move(exports));
}

RegisteredHost::~RegisteredHost() {
  qor::win::UnregisterModule(module_);
  // The name outlives the reset because SlotOf finds slots by it.
  hostSlots[slot_] = HostSlot(hostSlots[slot_].name);
}

int RegisteredHost::profilePathCalls() const { return hostSlots[slot_].calls; }
int RegisteredHost::lastReserved() const { return hostSlots[slot_].lastReserved; }
int RegisteredHost::lastSize() const { return hostSlots[slot_].lastSize; }

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace qor::entry::test
