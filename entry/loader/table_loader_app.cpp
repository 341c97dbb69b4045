#include "table_loader_app.h"

// The module's one application object, from its load to its unload.
CTableLoaderApp theApp;
