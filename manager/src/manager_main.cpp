// The program qorMGR: its one application object.
#include "manager_app.h"

CManagerApp theApp;
