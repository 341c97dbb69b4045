// "qor_ItemsEvaluate.crx": the building-services table module (stand-in, see table_module_log.h).
#include "table_module_log.h"

QOR_TABLE_MODULE("qor_ItemsEvaluate.crx")

QOR_TABLE_MODULE_COMMAND(TABS_QOR_Z)
QOR_TABLE_MODULE_COMMAND(TABS_QOR_E)
QOR_TABLE_MODULE_COMMAND(TABS_QOR_V)
QOR_TABLE_MODULE_COMMAND(TABS_QOR_T)
