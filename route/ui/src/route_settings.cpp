#include "route/route_settings.h"

#include <cstring>

#include "controls/combo_list.h"
#include "host_api/decimal_text.h"
#include "route/route_dialog_values.h"
#include "route/route_module_app.h"
#include "route/route_number_combo.h"

namespace {

// The longest last value read, and its buffer size.
constexpr DWORD kLastValueSize = 21;

}  // namespace

int SelectIniValueInCombo(const char* key, CComboBox& combo) {
  // A number box's last value is read as the dialog reads the remembered numbers, whole up to their length: cut
  // to a text's 20 characters it would be another number. One that is no number a drawing can hold ("inf" left by
  // an older dialog), or longer, is none.
  const auto* numbers = dynamic_cast<const RouteNumberCombo*>(&combo);
  const bool decimal = numbers != nullptr && numbers->IsDecimalKind();
  std::string text;
  if (decimal) {
    text = StoredNumberText(ReadRouteSetting(key, "", kRememberedTextSize + 1), "", kRememberedTextSize - 1);
  } else {
    text = ReadRouteSetting(key, "", kLastValueSize);
  }
  // A remembered number outside its declaration (a density of 0) is none either; LoadRememberedValues tells it.
  for (const qor::OutsideValue* remembered : RememberedNumbers()) {
    if (remembered->name == key && !ReadRememberedNumber(*remembered).taken()) text.clear();
  }
  if (text.empty()) {
    if (std::strcmp(key, "LAST_PREFIX") != 0) return -1;
    combo.SetCurSel(0);
    return 0;
  }
  int index = qor::controls::FindEntryExact(combo, text.c_str());
  if (index < 0) index = combo.InsertString(0, text.c_str());
  combo.SetCurSel(index);
  return index;
}
