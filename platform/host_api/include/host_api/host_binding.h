// Binding a module to the CAD host at run time. Nothing is linked at build time: both functions only look at the
// modules already loaded in the process.
#pragma once

#include "host_api/host_interface.h"
#include "win/types.h"

// Loads an outside library from the host's folder. A null name gives null. A name that holds "\" or "/" is loaded
// unchanged. Otherwise the host is the loaded module "VELMORLT.EXE", else "VELMOR2D.ARX": the name is loaded from
// the folder of the host's full file name (its last component replaced by the name); when neither host is loaded,
// or its file name cannot be had or holds no separator, the plain name goes to the system's library loader. A
// failure to load the full path is not retried with the plain name. Shows no message; the caller frees the module.
HMODULE LoadModuleBesideHost(const char* fileName);

// The host record of the loaded host ("VELMORLT.EXE", else "VELMOR2D.ARX") through its export GetExport2D; null
// when neither module is loaded or the export is missing. Fetched again at every call; nothing is cached.
Export2D* GetHostExports();

// The host's SelectByItemData (host_api/host_interface.h) through its export of that name; -1 when neither host
// is loaded or it lacks the export.
int SelectByItemData(const char* application, const char* value, int handOver);
