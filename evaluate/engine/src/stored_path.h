// The paths that "lastSeting.ini" and "templateInital.ini" hold, made whole again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qor::evaluate {

// The whole path that `stored` names, read from an INI file in `folder` (with its closing separator). A masked
// value ("?" and the rest) names a file below the folder, and so does a relative one: no writer stores a relative
// path, so one written there by hand means the folder it is written in, not whatever folder the host program runs
// in. An absolute value stands as written. A masked or relative value with a ".." part names nothing (nullopt):
// the folders of a chosen path are made when the settings are saved, and they stay inside the folder. A value that
// holds a null byte names nothing either: no file name holds one, and written back it would end there.
std::optional<std::string> StoredPathToFull(std::string_view stored, std::string_view folder);

}  // namespace qor::evaluate
