// The evaluation library's one application object, alive from the library's load to its unload. The library's
// exports are the classes of the engine (compiled into this shared object whole, see CMakeLists.txt).
#include "evaluate/items_evaluate_app.h"

CQvItemsEvaluateApp theApp;
