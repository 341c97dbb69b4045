// Broken export plug-ins for the export driver's tests. Built twice: with QOR_PLUGIN_NO_OBJECT the two exports are
// there but NewExportBase makes no object; without it the library exports nothing at all.
#include "evaluate/export_base.h"

#if defined(QOR_PLUGIN_NO_OBJECT)
extern "C" __attribute__((visibility("default"))) void NewExportBase(QvExportBase** out, CQvDatItemsEvaluate*) {
  if (out != nullptr) *out = nullptr;
}
extern "C" __attribute__((visibility("default"))) void DelExportBase(QvExportBase** object) {
  if (object != nullptr) *object = nullptr;
}
#else
extern "C" __attribute__((visibility("default"))) int NotAnExportPlugin() { return 0; }
#endif
