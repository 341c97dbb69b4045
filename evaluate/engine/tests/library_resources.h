// The resource library of the evaluation library as the current resource source, for a test's scope.
#pragma once

#include <string>

#include "mfc/app.h"
#include "support/temp_dir.h"
#include "win/module.h"

namespace qor::evaluate::test {

class LibraryResources {
 public:
  LibraryResources() : previous_(AfxGetResourceHandle()) {
    library_ = LoadLibraryA((qor::test::BinDir() + "/QvItemsEvaluate.vmr").c_str());
    AfxSetResourceHandle(library_);
  }
  ~LibraryResources() {
    AfxSetResourceHandle(previous_);
    FreeLibrary(library_);
  }
  LibraryResources(const LibraryResources&) = delete;
  LibraryResources& operator=(const LibraryResources&) = delete;

 private:
  HINSTANCE previous_;
  HINSTANCE library_;
};

}  // namespace qor::evaluate::test
