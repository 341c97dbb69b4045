// "qor_ItemsEvaluate.crx": the building-services table module (stand-in, see table_module_log.h and
// qor_table_evaluation.h): each command evaluates the picked items of its item database, whose letter is its
// profession code; the MakeTable_* exports take the route module's calculation table.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qor_table_evaluation.h"
#include "table_module_log.h"
#include "win/message_box.h"

QOR_TABLE_MODULE("qor_ItemsEvaluate.crx")
QOR_TABLE_MODULE_CALLBACKS

QOR_TABLE_MODULE_DATABASE_EVALUATION(TABS_QOR_V, "V")
QOR_TABLE_MODULE_DATABASE_EVALUATION(TABS_QOR_Z, "Z")
QOR_TABLE_MODULE_DATABASE_EVALUATION(TABS_QOR_E, "E")
QOR_TABLE_MODULE_DATABASE_EVALUATION(TABS_QOR_T, "T")

// ---- The calculation table of the route module ----------------------------------------------------------------
// MakeTable_Create starts a table set, MakeTable_AddTab / AddItem / AddCell* fill it (copies of every text, the
// numbers as they come), MakeTable_CallTabs_QOR_Calc shows it as a text table in one message box (so the UI
// driver's transcript holds the calculation) and MakeTable_Erase drops it. Handles are the tabs' and rows'
// addresses; 0 is a refusal: before MakeTable_Create, after MakeTable_Erase, or for a handle the set does not hold.
// Each call is recorded in the module's call log.
//
// The text shown: per tab a line "tab <number> <title>", then per row a line of its cells "  KEY=value; ...";
// numbers as printf's "%.10g".


namespace {

struct TableRow {
  std::vector<std::pair<std::string, std::string>> cells;
};

struct TableTab {
  std::string title;
  int number = 0;
  std::vector<std::unique_ptr<TableRow>> rows;
};

struct TableSet {
  std::vector<std::unique_ptr<TableTab>> tabs;

  TableTab* FindTab(std::intptr_t handle) const {
    for (const auto& tab : tabs) {
      if (reinterpret_cast<std::intptr_t>(tab.get()) == handle) return tab.get();
    }
    return nullptr;
  }
  TableRow* FindRow(std::intptr_t handle) const {
    for (const auto& tab : tabs) {
      for (const auto& row : tab->rows) {
        if (reinterpret_cast<std::intptr_t>(row.get()) == handle) return row.get();
      }
    }
    return nullptr;
  }
  std::string Text() const {
    std::string text;
    for (const auto& tab : tabs) {
      text += "tab " + std::to_string(tab->number) + " " + tab->title + "\n";
      for (const auto& row : tab->rows) {
        text += " ";
        for (const auto& [key, value] : row->cells) text += " " + key + "=" + value + ";";
        text += "\n";
      }
    }
    return text;
  }
};

// The table set between MakeTable_Create and MakeTable_Erase: the module's own, as the outside module keeps it.
std::unique_ptr<TableSet> gTableSet;

void AddCell(std::intptr_t row, const char* key, std::string value, const char* call) {
  TableRow* target = gTableSet != nullptr ? gTableSet->FindRow(row) : nullptr;
  const std::string name = key != nullptr ? key : "";
  qor::outside::RecordTableEvent(kTableModuleName, std::string(call) + "(" + name + ", " + value + ")" +
                                                       (target == nullptr ? " refused" : ""));
  if (target != nullptr) target->cells.emplace_back(name, std::move(value));
}

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

}  // namespace

QOR_OUTSIDE_EXPORT int MakeTable_Create() {
  qor::outside::RecordTableEvent(kTableModuleName, "MakeTable_Create");
  gTableSet = std::make_unique<TableSet>();
  return 1;
}

QOR_OUTSIDE_EXPORT int MakeTable_Erase() {
  qor::outside::RecordTableEvent(kTableModuleName, "MakeTable_Erase");
  gTableSet.reset();
  return 1;
}

QOR_OUTSIDE_EXPORT std::intptr_t MakeTable_AddTab(const char* title, int number) {
  const std::string text = title != nullptr ? title : "";
  qor::outside::RecordTableEvent(kTableModuleName, "MakeTable_AddTab(" + text + ", " + std::to_string(number) + ")");
  if (gTableSet == nullptr) return 0;
  auto tab = std::make_unique<TableTab>();
  tab->title = text;
  tab->number = number;
  gTableSet->tabs.push_back(std::move(tab));
  return reinterpret_cast<std::intptr_t>(gTableSet->tabs.back().get());
}

QOR_OUTSIDE_EXPORT std::intptr_t MakeTable_AddItem(std::intptr_t tab) {
  TableTab* target = gTableSet != nullptr ? gTableSet->FindTab(tab) : nullptr;
  qor::outside::RecordTableEvent(kTableModuleName,
                                 std::string("MakeTable_AddItem") + (target == nullptr ? " refused" : ""));
  if (target == nullptr) return 0;
  target->rows.push_back(std::make_unique<TableRow>());
  return reinterpret_cast<std::intptr_t>(target->rows.back().get());
}

QOR_OUTSIDE_EXPORT int MakeTable_AddCellStr(std::intptr_t row, const char* key, const char* text) {
  AddCell(row, key, text != nullptr ? text : "", "MakeTable_AddCellStr");
  return 1;
}

QOR_OUTSIDE_EXPORT int MakeTable_AddCellDbl(std::intptr_t row, const char* key, double value) {
  AddCell(row, key, Number(value), "MakeTable_AddCellDbl");
  return 1;
}

QOR_OUTSIDE_EXPORT int MakeTable_AddCellInt(std::intptr_t row, const char* key, int value) {
  AddCell(row, key, std::to_string(value), "MakeTable_AddCellInt");
  return 1;
}

QOR_OUTSIDE_EXPORT int MakeTable_CallTabs_QOR_Calc(HWND owner) {
  qor::outside::RecordTableEvent(kTableModuleName, "MakeTable_CallTabs_QOR_Calc");
  const std::string text = gTableSet != nullptr ? gTableSet->Text() : std::string();
  MessageBoxA(owner, text.c_str(), kTableModuleName, MB_OK);
  return 1;
}
