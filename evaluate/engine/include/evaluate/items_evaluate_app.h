// CQvItemsEvaluateApp: the application object of the evaluation library. When the library is started (its entry
// point, once LoadLibraryA has loaded it) it loads the library's resource library "QvItemsEvaluate.vmr" from the
// library's own folder (dialog templates, menus and string tables), and frees it when the library is ended before
// its unload. Without it the library stays usable, but dialogs cannot be created and resource texts come back
// empty; a warning box says so once. (The start is not done in the constructor: while the library's static objects
// are constructed, the module is not yet in the module table under its name.)
//
// The one object is a global of the shared library (library/app_object.cpp). Operations that read resource texts
// or run dialogs on their own behalf make the resource library the current resource source for their duration
// (ScopedLibraryResources).
#pragma once

#include "mfc/app.h"

class CQvItemsEvaluateApp : public CWinApp {
 public:
  static constexpr const char* kResourceLibraryName = "QvItemsEvaluate.vmr";

  CQvItemsEvaluateApp() = default;
  ~CQvItemsEvaluateApp() override;

  // Loads the resource library (a second start loads nothing more); TRUE in every case.
  BOOL InitInstance() override;
  // Frees the resource library.
  int ExitInstance() override;
  CQvItemsEvaluateApp(const CQvItemsEvaluateApp&) = delete;
  CQvItemsEvaluateApp& operator=(const CQvItemsEvaluateApp&) = delete;

  // The module handle of the resource library; null when it was not loaded.
  HINSTANCE ResourceLibrary() const { return m_hResourceLibrary; }
  // The application object of the module this code is linked into, or null when it has none of this class.
  static CQvItemsEvaluateApp* Current();

 private:
  void FreeResourceLibrary();

  HINSTANCE m_hResourceLibrary = nullptr;  // owned: freed by ExitInstance or the destructor
};

namespace qor::evaluate {

// Makes the library's resource library the framework's current resource source (when it is loaded) for the
// object's lifetime, and puts the previous source back at the end.
class ScopedLibraryResources {
 public:
  ScopedLibraryResources();
  ~ScopedLibraryResources();
  ScopedLibraryResources(const ScopedLibraryResources&) = delete;
  ScopedLibraryResources& operator=(const ScopedLibraryResources&) = delete;

 private:
  HINSTANCE previous_;
  bool switched_ = false;
};

}  // namespace qor::evaluate
