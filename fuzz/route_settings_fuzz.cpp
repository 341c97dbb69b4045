// The route module's own settings, read as the module reads them. The first byte picks the file (its rest after a
// division by 5: the number box of "QOR.INI"), the rest is its bytes:
// - the profile's "ROUTEV.INI", or the same bytes as the module's default settings "QOR_ROUTEV.INI" beside a profile
//   without its file: the person-type table reads at most its rows, the first free row among them, counts and air
//   flows that are numbers a drawing can hold (or none); the values its cells offer for counts and flows are such
//   numbers; a row written to the profile's file reads back as written; the standard size lists round any size to
//   one of their entries, and a list not told missing holds sizes;
// - "QOR.INI" as the route dialog of the air-duct and of the heating route reads it: the remembered values
//   ([ROUTEV]) give numbers a drawing can hold where they give any; the labels' settings ([DESC], [TEXT_BEHIND])
//   give finite sizes and a behind-text shorter than its buffer; the previews' background ([VIEW] BGCOLOR) is a
//   scheme 0..2 or none; a size history loads into the dialog's number box of its kind as at most its count of
//   entries, none empty nor longer than the box takes, numbers where the box holds numbers, and what the box saves
//   loads into a fresh box as the same list; the remembered last value is selected in the box as read;
// - the current user's registry file: the person-type table's column widths, taken by a fresh table's columns.
// reads: route/ui/src/route_module_app.cpp
// reads: route/ui/src/type_rows.cpp
// reads: route/ui/src/route_dialog_values.cpp
// reads: route/ui/src/route_settings.cpp
// reads: route/ui/src/route_number_combo.cpp
// reads: route/ui/src/type_list_ctrl.cpp
// reads: route/model/src/route_design.cpp
// reader functions: ReadProfileText|ReadWithDefaults|PathOrEmpty|MakeRouteIniKey|ReadRoute(Setting|Ini)
// reader functions: ReadPreviewScheme|ReadDesc|LayerOfKey|TypeRow::ReadRow|ReadKey|KnownKey|KnownValues
// reader functions: TypeRows::Load|LoadRememberedValues|ReadInt|ReadText|ReadNumber|SelectIniValueInCombo
// reader functions: RouteNumberCombo::(AttachHistory|LoadHistory|HistoryKeys|InsertInOrder|FindInsertIndex|FormatValue|IsDecimalKind)
// reader functions: NumberOf|TypeListCtrl::(LoadColumnWidths|SharedWidths|InsertTypeColumns)|WidthValueName
// reader functions: LoadSizeList|RouteDesign::LoadStandardSizes
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_combo.h"
#include "fuzz_profile.h"
#include "host_api/decimal_text.h"
#include "mfc/wnd.h"
#include "profile_document.h"
#include "route/route_context.h"
#include "route/route_design.h"
#include "route/route_dialog_values.h"
#include "route/route_module_app.h"
#include "route/route_number_combo.h"
#include "route/route_settings.h"
#include "route/type_list_ctrl.h"
#include "route/type_rows.h"
#include "win/profile_folder.h"

namespace {

std::string scratch;            // a folder of this run's own, with a closing "/"
CRouteModuleApp* app = nullptr;  // the module's application object, made once
CWnd* parent = nullptr;          // the boxes' and the table's parent, made once

bool IsNumber(const std::string& text) { return ReadTypedNumber(text).has_value(); }

// A value the INI file holds again as it is: no line end or zero byte inside, no blank at either end, no quotes
// around it.
bool Writable(const std::string& value) {
  using qor::win::profile::IsBlank;
  if (value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return false;
  if (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back()))) return false;
  return qor::win::profile::StripQuotes(value).size() == value.size();
}

bool InList(const StandardSizeList& list, const std::string& size) {
  for (const std::string& entry : list) {
    if (entry == size) return true;
  }
  return false;
}

// The profile's "ROUTEV.INI" (profile true) or the module's default settings with no profile file.
void RouteIni(std::string_view bytes, bool profile) {
  app->RouteIniPath = scratch + "DAT/ROUTEV.INI";
  app->DefaultsPath = scratch + "QOR_ROUTEV.INI";
  std::filesystem::create_directories(scratch + "DAT");
  std::filesystem::remove(app->RouteIniPath);
  std::filesystem::remove(app->DefaultsPath);
  qor::fuzz::PutFile(profile ? app->RouteIniPath : app->DefaultsPath, bytes);

  TypeRows rows;
  rows.Load();
  FUZZ_CHECK(rows.Rows.size() <= static_cast<std::size_t>(TypeRows::kMaxRows));
  FUZZ_CHECK(rows.FirstFreeRow >= 0 && static_cast<std::size_t>(rows.FirstFreeRow) <= rows.Rows.size());
  for (const TypeRow& row : rows.Rows) {
    for (int column : {TypeRow::kCount, TypeRow::kAir}) {
      const std::string& text = row.Texts[static_cast<std::size_t>(column)];
      FUZZ_CHECK(text.empty() || IsNumber(text));
    }
  }
  std::vector<std::string> types = KnownValues(0);
  for (int list : {1, 2}) {
    for (const std::string& value : KnownValues(list)) FUZZ_CHECK(IsNumber(value));
  }

  // The first row whose value the file can hold written back, into the profile's file: it reads as written.
  for (std::size_t i = 0; i < rows.Rows.size(); ++i) {
    const TypeRow& row = rows.Rows[i];
    const std::string value = row.Texts[0] + ";" + row.Texts[1] + ";" + row.Texts[2];
    if (!Writable(value) || row.Texts[0].find(';') != std::string::npos) continue;
    FUZZ_CHECK(row.SaveRow(static_cast<int>(i)));
    TypeRow again;
    FUZZ_CHECK(TypeRow::ReadRow(static_cast<int>(i), again) && again.Texts == row.Texts);
    const std::vector<std::string> known = KnownValues(0);
    FUZZ_CHECK(row.Texts[0].empty() || std::find(known.begin(), known.end(), row.Texts[0]) != known.end());
    break;
  }

  RouteContext context;
  RouteDesign design(1000, &context);
  const std::string missing = design.LoadStandardSizes(app->RouteIniPath, app->DefaultsPath);
  for (int kind : {0, 2}) {
    const StandardSizeList& list = kind == 0 ? design.RectSizes : design.RoundSizes;
    if (list.empty()) continue;
    // A set of sizes: every entry a number above 0, from the smallest up, none twice.
    double largest = 0.0;
    for (const std::string& entry : list) {
      const std::optional<double> number = ReadTypedNumber(entry);
      FUZZ_CHECK(number && *number > largest);
      largest = number.value_or(largest);
    }
    for (double value : {0.0, 99.5, 315.0, 1e300, -1.0}) {
      std::string size;
      design.RoundToStandardSize(kind, value, size);
      FUZZ_CHECK(InList(list, size));
      // The size carries the value, or none does and it is the largest.
      FUZZ_CHECK(ReadTypedNumber(size).value_or(0.0) >= value || size == list.Texts().back());
    }
  }
  FUZZ_CHECK(missing.empty() || missing == "Kruhove" || missing == "Hranate" || missing == "Kruhove, Hranate");
  FUZZ_CHECK(missing.find("Kruhove") != std::string::npos || !design.RoundSizes.empty());
  FUZZ_CHECK(missing.find("Hranate") != std::string::npos || !design.RectSizes.empty());
}

std::unique_ptr<RouteNumberCombo> NewBox(int kind, int precision) {
  auto box = std::make_unique<RouteNumberCombo>(kind, precision);
  FUZZ_CHECK(box->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL, CRect(0, 0, 100, 200), parent, 1001));
  return box;
}

// A number box of the dialog with its history and last value: what it loads, less an entry taken out, it saves, and
// a fresh box loads the same; the last value is selected in it as read (a number where the box holds numbers).
void History(int kind, int precision, const char* history, int count, const char* last) {
  const std::string settings = GetSettingsPath();
  const std::string prefix = MakeRouteIniKey(history);
  auto box = NewBox(kind, precision);
  box->AttachHistory(settings.c_str(), prefix.c_str(), count);
  const std::vector<std::string> loaded = ComboEntries(*box);
  FUZZ_CHECK(loaded.size() <= static_cast<std::size_t>(count));
  for (const std::string& entry : loaded) {
    FUZZ_CHECK(!entry.empty() && entry.size() <= static_cast<std::size_t>(box->MaxLength));
    if (box->IsDecimalKind()) FUZZ_CHECK(IsNumber(entry));
  }
  box->DeleteString(0);
  const std::vector<std::string> saved = ComboEntries(*box);
  box->DestroyWindow();  // saves the history, a key past the list's end empty
  auto again = NewBox(kind, precision);
  again->AttachHistory(settings.c_str(), prefix.c_str(), count);
  FUZZ_CHECK(ComboEntries(*again) == saved);

  if (kind == 24) again->InsertString(0, "");  // the description dialog's prefix box offers no prefix first
  const int selected = SelectIniValueInCombo(last, *again);
  FUZZ_CHECK(selected >= -1 && selected < again->GetCount());
  if (selected >= 0) {
    CString text;
    again->GetLBText(selected, text);
    std::string stored = ReadRouteSetting(last, "", 21);
    stored = stored.substr(0, stored.find('\0'));  // a box's text ends at a zero byte
    if (again->IsDecimalKind()) stored = StoredNumberText(stored, "");
    FUZZ_CHECK(stored.empty() || text.GetString() == stored);
  }
  again->DestroyWindow();
}

// "QOR.INI" as the dialog of the air-duct (kindV) or heating route reads it, with the number box `box` (of the
// dialog's boxes, taken round).
void QorIni(std::string_view bytes, bool kindV, std::size_t box) {
  app->SettingsPath = scratch + "DAT/QOR.INI";
  app->Context.SettingsPath = app->SettingsPath;
  app->KindIsV = kindV;
  qor::fuzz::PutFile(app->SettingsPath, bytes);

  RouteDesign design(1000, &app->Context);
  LoadRememberedValues(design, kindV, false, 50);
  for (const std::string* number : {&design.LastW, &design.LastT, &design.LastRo, &design.LastRough,
                                    &design.LastLoss1, &design.LastLoss2, &design.LastLoss3, &design.LastLoss4,
                                    &design.LastLoss5, &design.LastOwnQ}) {
    FUZZ_CHECK(number->empty() || IsNumber(*number));
  }
  // The labels are drawn above 0 high and wide, whatever the file holds.
  FUZZ_CHECK(std::isfinite(ReadDescTextHeight(1.0, 1000)) && ReadDescTextHeight(1.0, 1000) > 0);
  FUZZ_CHECK(std::isfinite(ReadDescScaleFactor(1.0)) && ReadDescScaleFactor(1.0) > 0);
  const DescLayerSettings layer = ReadDescLayerSettings(nullptr, "ROUTE");
  FUZZ_CHECK(layer.BehindText.size() <= 20);
  const std::optional<int> scheme = ReadPreviewScheme();
  FUZZ_CHECK(!scheme || (*scheme >= 0 && *scheme <= 2));

  // The boxes of the dialog's pages: velocity, sizes, room and flows, losses, layer, division and prefix.
  struct Box {
    int kind;
    int precision;
    const char* history;
    int count;
    const char* last;
  };
  static constexpr Box kBoxes[] = {{14, 0, "HIST_W", 5, "LAST_W"},        {1, 0, "HIST_WIDTH", 28, "LAST_WIDTH"},
                       {0, 0, "HIST_DIAM", 28, "LAST_DIAM"},   {8, 1, "HIST_ROOMA", 10, "LAST_ROOMA"},
                       {17, 2, "HIST_ROUGH", 10, "LAST_ROUGH"}, {7, 0, "HIST_APP_LAYER", 10, "LAST_APP_LAYER"},
                       {6, 0, "HIST_DIVIDE", 10, "LAST_DIVIDE"}, {24, -1, "HIST_PREFIX", 10, "LAST_PREFIX"}};
  const Box& chosen = kBoxes[box % std::size(kBoxes)];
  History(chosen.kind, chosen.precision, chosen.history, chosen.count, chosen.last);
}

// The current user's registry file with the person-type table's column widths.
void ColumnWidths(std::string_view bytes) {
  qor::fuzz::PutFile(qor::win::ProfileFolder() + "/HKCU.reg", bytes);
  auto& widths = TypeListCtrl::SharedWidths();
  std::copy(std::begin(TypeListCtrl::kDefaultWidths), std::end(TypeListCtrl::kDefaultWidths), widths.begin());
  TypeListCtrl::LoadColumnWidths();
  TypeListCtrl table;
  FUZZ_CHECK(table.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), parent, 1002));
  table.InsertTypeColumns();
  FUZZ_CHECK(table.InsertItem(0, "office") == 0);
  for (int column = 0; column < TypeListCtrl::kColumns; ++column) {
    FUZZ_CHECK(table.GetColumnWidth(column) == std::max(0, widths[static_cast<std::size_t>(column)]));
    CRect cell;
    table.GetSubItemRect(0, column, LVIR_BOUNDS, cell);
  }
  table.DestroyWindow();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  scratch = qor::fuzz::ScratchFolder("route-settings");
  app = new CRouteModuleApp;  // lives as long as the process
  parent = new CWnd;
  FUZZ_CHECK(parent->CreateEx(0, nullptr, "Route", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || scratch.empty()) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t box = data[0] / 5u;
  switch (data[0] % 5) {
    case 0: RouteIni(rest, true); break;
    case 1: RouteIni(rest, false); break;
    case 2: QorIni(rest, true, box); break;
    case 3: QorIni(rest, false, box); break;
    default: ColumnWidths(rest); break;
  }
  return 0;
}
