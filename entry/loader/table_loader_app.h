// The loader module's application object: no start-up or shut-down work of its own.
#pragma once

#include "mfc/app.h"

class CTableLoaderApp : public CWinApp {
 public:
  CTableLoaderApp() = default;
};
