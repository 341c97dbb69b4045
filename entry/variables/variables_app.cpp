#include "variables_app.h"

#include "variables_file.h"

// The library's one application object, from its load to its unload.
CVariablesApp theApp;

BOOL CVariablesApp::InitInstance() {
  dataFilePath_ = qor::entry::VariablesFilePath(qor::entry::VariablesProfileFolder());
  return CWinApp::InitInstance();
}
