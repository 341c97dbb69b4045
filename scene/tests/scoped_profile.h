// A profile folder of its own (and so a registry of its own) while a test runs.
#pragma once

#include "support/profile_folder.h"

namespace scene_test {

using ScopedProfile = qor::test::ScopedProfileFolder;

}  // namespace scene_test
