// "qor_ItemsEvaluate.crx": the building-services table module (stand-in, see table_module_log.h and
// qor_table_evaluation.h): each command evaluates the picked items with its profession code.
#include "qor_table_evaluation.h"
#include "table_module_log.h"

QOR_TABLE_MODULE("qor_ItemsEvaluate.crx")
QOR_TABLE_MODULE_CALLBACKS

QOR_TABLE_MODULE_EVALUATION(TABS_QOR_V, QvDatTableType::evalBuildingServices, "V", "QOR")
QOR_TABLE_MODULE_EVALUATION(TABS_QOR_Z, QvDatTableType::evalBuildingServices, "Z", "QOR")
QOR_TABLE_MODULE_EVALUATION(TABS_QOR_E, QvDatTableType::evalBuildingServices, "E", "QOR")
QOR_TABLE_MODULE_EVALUATION(TABS_QOR_T, QvDatTableType::evalBuildingServices, "T", "QOR")
