// Loading an outside library from the CAD host's folder.
//
// This is the module foundations' function of the same name, kept here until the shared host binding is part of the
// build; the loader then uses that one and this file goes.
#pragma once

#include "win/types.h"

namespace qor::entry {

// A null or empty name gives null. A name holding "\" or "/" is loaded unchanged. Otherwise the host is the loaded
// module "VELMORLT.EXE", else "VELMOR2D.ARX", and the name is loaded from the folder of the host's full file name
// (its last component replaced by the name); when neither host is loaded, or its file name holds no separator, the
// plain name goes to LoadLibraryA unchanged. A failure to load the full path is not retried with the plain name.
// Shows no message; the caller frees the module.
HMODULE LoadModuleBesideHost(const char* fileName);

}  // namespace qor::entry
