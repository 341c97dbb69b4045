// The part wizard library (see wizard_library.h).
#include "wizard_library.h"

#include <string>

#include "manager_app.h"
#include "win/module.h"

namespace qor::manager {

std::string WizardLibraryPath(std::string_view programPath) {
  // Either separator counts, whichever comes last: "C:\Qor\qorMGR.exe" gives "C:\Qor\Wizard.dll".
  const std::size_t separator = programPath.find_last_of("\\/");
  const std::string_view folder = separator == std::string_view::npos ? std::string_view() : programPath.substr(0, separator);
  return std::string(folder) + "\\Wizard.dll";
}

HMODULE PartWizardLibrary() {
  CManagerApp& app = ManagerApp();
  // A failed load leaves the member null, so the next call tries again.
  if (app.m_hWizardLibrary == nullptr) {
    char program[512] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, program, sizeof program);
    // A result equal to the buffer size means the path was cut short, and a cut path could name
    // another folder.
    if (length == 0 || length >= sizeof program) return nullptr;
    app.m_hWizardLibrary = ::LoadLibraryA(WizardLibraryPath(std::string_view(program, length)).c_str());
  }
  return app.m_hWizardLibrary;
}

}  // namespace qor::manager
