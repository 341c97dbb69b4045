#include "route/type_rows.h"

#include <cstring>

#include "host_api/decimal_text.h"
#include "route/route_module_app.h"

namespace {

constexpr char kSection[] = "ROUTEV";
// Read back when the key is missing.
constexpr char kMissing[] = "XR482615";
constexpr const char* kKnownLists[] = {"Type.", "Number.", "Q."};

bool ReadKey(const std::string& key, std::string& value) {
  value = ReadRouteIni(kSection, key.c_str(), kMissing);
  return value != kMissing;
}

std::string KnownKey(int list, int index) { return kKnownLists[list] + std::to_string(index); }

}  // namespace

bool TypeRow::ReadRow(int index, TypeRow& row) {
  std::string value;
  if (!ReadKey("Value." + std::to_string(index), value)) return false;
  row.Texts = {};
  const std::size_t first = value.find(';');
  if (first == std::string::npos) return true;
  row.Texts[kType] = value.substr(0, first);
  const std::string rest = value.substr(first + 1);
  const std::size_t second = rest.find(';');
  if (second == std::string::npos) return true;
  // A count or air flow that is no number a drawing can hold ("inf" left by an older dialog) reads as none.
  row.Texts[kCount] = StoredNumberText(rest.substr(0, second), "");
  row.Texts[kAir] = StoredNumberText(rest.substr(second + 1), "");
  return true;
}

bool TypeRow::SaveRow(int index) const {
  AddToKnownList(Texts[kType], 0);
  const std::string value = Texts[kType] + ";" + Texts[kCount] + ";" + Texts[kAir];
  return WriteRouteIni(kSection, ("Value." + std::to_string(index)).c_str(), value.c_str());
}

void TypeRow::AddToKnownList(const std::string& text, int list) {
  if (list < 0 || list > 2) return;
  std::string value;
  for (int i = 0;; ++i) {
    const std::string key = KnownKey(list, i);
    if (!ReadKey(key, value)) {
      // Kept with the command's settings, whose commit tells the user of a failure (RouteSettingsOnce).
      static_cast<void>(WriteRouteIni(kSection, key.c_str(), text.c_str()));
      return;
    }
    if (value == text) return;
  }
}

std::vector<std::string> KnownValues(int list) {
  std::vector<std::string> values;
  if (list < 0 || list > 2) return values;
  std::string value;
  for (int i = 0; ReadKey(KnownKey(list, i), value); ++i) {
    // The counts and flows offered are numbers a drawing can hold.
    if (list == 0 || ReadTypedNumber(value)) values.push_back(value);
  }
  return values;
}

void TypeRows::Load() {
  Rows.clear();
  FirstFreeRow = -1;
  TypeRow row;
  for (int i = 0; i < kMaxRows && TypeRow::ReadRow(i, row); ++i) {
    if (!row.HasType() && FirstFreeRow == -1) FirstFreeRow = i;
    Rows.push_back(row);
  }
  if (FirstFreeRow == -1) FirstFreeRow = static_cast<int>(Rows.size());
}
