// The user's profile folder: where the settings files and the registry stand-in's files live.
#pragma once

#include <string>

namespace qor::win {

// The `QOR_PROFILE` environment variable when it is set and not empty, else `$XDG_CONFIG_HOME/qor`, else
// `$HOME/.config/qor` (the home folder from the password database when HOME is unset). Read again at every call,
// so a change of the environment takes effect at once. A host path without a trailing separator; the folder is
// not created here.
std::string ProfileFolder();

}  // namespace qor::win
