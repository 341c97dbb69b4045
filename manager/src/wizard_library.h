// The part wizard "Wizard.dll", which edits an item's definition for the manager (its export WizardDialog). It is
// loaded from the program's folder (the program's path up to its last '\' or '/', then "\Wizard.dll") on first use
// and stays loaded for the rest of the run (the application's m_hWizardLibrary).
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

namespace qor::manager {

// The path of the part wizard beside the program at `programPath`.
std::string WizardLibraryPath(std::string_view programPath);
// The library, loaded when it is not yet; null when it cannot be loaded.
HMODULE PartWizardLibrary();

}  // namespace qor::manager
