// The registry stand-in's keys in memory, and their text form in the files (described in win/registry.h).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/codepage.h"
#include "win/registry.h"
#include "win/types.h"

namespace qor::win::registry {

struct NoCaseLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CompareNoCase(a, b) < 0; }
};

struct Value {
  std::string name;  // "" is the default value
  DWORD type = 0;
  std::string data;  // the exact bytes
};

struct Key {
  std::vector<Value> values;  // in the order they were first set
  // Ordered without regard to case; the map's key is the name as it was created.
  std::map<std::string, std::unique_ptr<Key>, NoCaseLess> subkeys;

  Value* FindValue(std::string_view name);
  Key* FindSubkey(std::string_view name);
  // The subkey, made when missing; `made` tells which.
  Key& Subkey(std::string_view name, bool* made = nullptr);
  // The key `path` names below this one, or null.
  Key* Walk(const std::vector<std::string>& path);
};

// The file's text for the tree; `title` goes into the comment on the first line.
std::string Format(const Key& root, std::string_view title);
// The tree of a file's text, or nothing when the text is not in the format.
std::optional<Key> Parse(std::string_view text);

}  // namespace qor::win::registry
