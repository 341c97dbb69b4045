// The user atom table (class names, registered window messages).
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

namespace qor::win::user {

constexpr ATOM kFirstUserAtom = 0xC000;
// The atom of a name (compared without case), added when new; 0 for an empty name or a full table.
ATOM UserAtom(std::string_view name);
// The name of an atom; empty when unknown.
std::string UserAtomName(ATOM atom);

}  // namespace qor::win::user
