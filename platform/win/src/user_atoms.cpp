// The user atom table: class names and registered window messages share the numbers 0xC000..0xFFFF.
#include <mutex>
#include <string>
#include <vector>

#include "user_atoms.h"
#include "win/codepage.h"

namespace qor::win::user {
namespace {

struct AtomTable {
  std::mutex mutex;
  std::vector<std::string> names;  // atom 0xC000 + index
};

AtomTable& Atoms() {
  static AtomTable table;
  return table;
}

}  // namespace

ATOM UserAtom(std::string_view name) {
  if (name.empty()) return 0;
  AtomTable& t = Atoms();
  std::lock_guard lock(t.mutex);
  for (size_t i = 0; i < t.names.size(); ++i) {
    if (EqualNoCase(t.names[i], name)) return static_cast<ATOM>(kFirstUserAtom + i);
  }
  if (t.names.size() >= 0x4000) return 0;
  t.names.emplace_back(name);
  return static_cast<ATOM>(kFirstUserAtom + t.names.size() - 1);
}

std::string UserAtomName(ATOM atom) {
  AtomTable& t = Atoms();
  std::lock_guard lock(t.mutex);
  if (atom < kFirstUserAtom || static_cast<size_t>(atom - kFirstUserAtom) >= t.names.size()) return {};
  return t.names[atom - kFirstUserAtom];
}

}  // namespace qor::win::user
