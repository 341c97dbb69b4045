/*
 * Rebuilds full paths from stored ones by putting the folder in front, after checking the parts.
 */
#include "stored_path.h"

#include "win/path.h"

namespace qor::evaluate {
namespace {

// Compares whole parts between separators of either kind: "a/..\b" climbs, "..a\b" does not.
bool ClimbsUp(std::string_view relative) {
  while (!relative.empty()) {
    const std::size_t end = relative.find_first_of("\\/");
    if (relative.substr(0, end) == "..") return true;
    if (end == std::string_view::npos) break;
    relative.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

std::optional<std::string> StoredPathToFull(std::string_view stored, std::string_view folder) {
  if (stored.find('\0') != std::string_view::npos) return std::nullopt;
  std::string_view relative = stored;
  if (!relative.empty() && relative.front() == '?') {
    relative.remove_prefix(1);
  } else if (qor::win::IsAbsolutePath(relative)) {
    return std::string(stored);
  }
  // Checked for masked and relative values alike; absolute ones have already been returned.
  if (ClimbsUp(relative)) return std::nullopt;
  return std::string(folder).append(relative);
}

}  // namespace qor::evaluate
