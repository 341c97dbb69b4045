// The variables library's application object: at start-up it finds the user's variables file, once for the life
// of the library.
#pragma once

#include <string>

#include "mfc/app.h"

class CVariablesApp : public CWinApp {
 public:
  CVariablesApp() = default;

  // Builds the variables file's path from the profile folder the host reports (see variables_file.h).
  BOOL InitInstance() override;

  // The variables file's path; empty before the start-up.
  const std::string& DataFilePath() const { return dataFilePath_; }

 private:
  std::string dataFilePath_;
};
