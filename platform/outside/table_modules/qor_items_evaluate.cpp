// "qor_ItemsEvaluate.crx": the building-services table module (stand-in, see table_module_log.h and
// qor_table_evaluation.h).
#include "qor_table_evaluation.h"
#include "table_module_log.h"

QOR_TABLE_MODULE("qor_ItemsEvaluate.crx")

QOR_TABLE_MODULE_COMMAND(TABS_QOR_Z)
QOR_TABLE_MODULE_COMMAND(TABS_QOR_E)
QOR_TABLE_MODULE_COMMAND(TABS_QOR_T)

// The ventilation table: the items of the drawing, exported as text.
QOR_OUTSIDE_EXPORT int TABS_QOR_V(int first, int second) {
  const int answer = qor::outside::RecordTableCommand(kTableModuleName, "TABS_QOR_V", first, second);
  qor::outside::EvaluateDrawingItems("V");
  return answer;
}
