// The evaluation of the drawing's items (see qor_table_evaluation.h).
#include "qor_table_evaluation.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "drawing_item.h"
#include "evaluate/items_evaluate.h"
#include "evaluate/table.h"
#include "host_api/host_binding.h"
#include "win/message_box.h"
#include "win/module.h"

namespace qor::outside {
namespace {

using T = QvDatTableType;

constexpr const char* kMessageTitle = "Evaluation";
constexpr const char* kTableTitle = "Items of the drawing";
constexpr const char* kSumRowLabel = "Total";
constexpr const char* kRegistryPath = "Software\\Qor\\Tabs\\";
constexpr const char* kListRegistryPath = "Software\\Qor\\Tabs\\List\\";
constexpr int kCadVersion = 2005;
// The host's answer to a pick that took nothing (a cancelled pick answers otherwise).
constexpr int kNothingPicked = kHostError;
constexpr double kUnitsPerMetre = 1000.0;
// The duct share's rounding and the standard sizes rectangular ducts are raised to.
constexpr double kDuctRounding = 0.05;
constexpr UINT kDuctSizes[] = {100, 125, 160, 200, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000};

// The picked items; `any` tells whether there was an item at all, also of another database than `database` (0:
// every database), whose items alone are taken.
std::vector<DrawingItem> PickedItems(Export2D& host, char database, bool& any) {
  std::vector<DrawingItem> items;
  any = false;
  for (const resbuf_16* chain = host.EntNext(1); chain != nullptr; chain = host.EntNext(0)) {
    DrawingItem item;
    if (!ReadDrawingItem(chain, item)) continue;
    any = true;
    if (database == 0 || ItemDatabase(item.id) == database) items.push_back(std::move(item));
  }
  return items;
}

// The item database of a letter as a user names it.
std::string DatabaseName(char database) {
  switch (database) {
    case 'T': return "heating database (T)";
    case 'Z': return "sewer database (Z)";
    case 'E': return "electrical database (E)";
    default: return "air-duct database (V)";
  }
}

// The items whose outlines cannot be measured, named in a warning: they are counted without a length or area.
void TellUnmeasured(HWND owner, const std::vector<DrawingItem>& items) {
  constexpr std::size_t kNamed = 20;
  std::string names;
  std::size_t count = 0;
  for (const DrawingItem& item : items) {
    if (item.measure.kind != EntityMeasure::kUnmeasured) continue;
    if (++count > kNamed) continue;
    names += "\n" + item.id + ": " + item.entityType + (item.handle.empty() ? "" : ", handle " + item.handle);
  }
  if (count == 0) return;
  if (count > kNamed) names += "\nand " + std::to_string(count - kNamed) + " more";
  const std::string text = "Counted without a length or area, as their outlines cannot be measured:" + names;
  MessageBoxA(owner, text.c_str(), kMessageTitle, MB_OK | MB_ICONWARNING);
}

std::string SettingsFolder() {
  HMODULE hostModule = GetModuleHandleA(kHostModuleLT);
  if (hostModule == nullptr) hostModule = GetModuleHandleA(kHostModuleFull);
  auto profile = reinterpret_cast<GetProfilePathFn>(GetProcAddress(hostModule, "GetProfilePath"));
  char buffer[1024] = {};
  if (profile == nullptr || profile(0, buffer, sizeof buffer) != kHostOk) return std::string();
  std::string folder(buffer);
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

// How a table type's items are laid out, so that the type's merge rules count equal items (see the header).
enum class Layout {
  kFlat,          // one item per entity, holding its texts and numbers
  kLeaf,          // an item of texts with one sub-item of numbers per entity
  kGroup,         // one group item without cells, its sub-items one per entity with texts and numbers
  kGroupAndLeaf,  // a group item, its sub-items of texts, each with one sub-item of numbers
};

struct TypeRules {
  Layout layout;
  bool idFilters;      // the ID column is the filter column (extended type 1)
  bool measures;       // a length or area column where the items have one
  T::QvColumnType measureType;
  bool ceiling;        // ceiling pieces: kind 100, texts compared by extended types 100 to 107, numbers 106 and 108
  bool lengthAdded;    // lengths carry the additional-length mark
};

TypeRules RulesOf(T::QvItemsEvaluateType type) {
  switch (type) {
    case T::evalBuildingServices:
    case T::evalBuildingServicesSeparate: return {Layout::kFlat, false, true, T::colQuantity, false, true};
    case T::evalBubbles: return {Layout::kFlat, true, true, T::colQuantity, false, false};
    case T::evalBlocks: return {Layout::kFlat, true, false, T::colDefault, false, false};
    case T::evalRooms:
    case T::evalFloorStructure:
    case T::evalMarkerPoints: return {Layout::kLeaf, false, true, T::colQuantity, false, false};
    case T::evalFacing: return {Layout::kGroupAndLeaf, false, true, T::colQuantity, false, false};
    case T::evalLintels: return {Layout::kGroup, false, true, T::colLintelB, false, false};
    case T::evalCeiling6:
    case T::evalCeiling7:
    case T::evalCeiling8:
    case T::evalCeiling9: return {Layout::kGroup, false, true, T::colDefault, true, false};
    default: return {Layout::kFlat, false, true, T::colQuantity, false, false};  // 2-D concrete
  }
}

// The titles of the table's own columns: the item's ID and the numbers.
constexpr std::string_view kOwnTitles[] = {"ID", "Count", "Length", "Area"};
// What follows a key in its column's title where the key alone could be taken for another column's title.
constexpr std::string_view kKeyMark = " (key)";

// The title of a key's column. Titles name the columns wherever a table is matched to another (templates, joined
// evaluations), so a key never takes an own column's title: a key that is one, or that ends with the mark, is
// followed by the mark; every other key is its own title. So two columns never share a title.
std::string KeyTitle(const std::string& key) {
  const bool own = std::find(std::begin(kOwnTitles), std::end(kOwnTitles), key) != std::end(kOwnTitles);
  return own || key.ends_with(kKeyMark) ? key + std::string(kKeyMark) : key;
}

// The extended types that decide whether two ceiling pieces are equal, for the ID and the keys in order: every key
// from the sixth on takes the last, so that every key is compared.
constexpr T::QvColumnTypeEx kCeilingCompared[] = {T::colExCeiling100, T::colExCeiling101, T::colExCeiling102,
                                                  T::colExCeiling103, T::colExCeiling104, T::colExCeiling105,
                                                  T::colExCeiling107};
constexpr int kCeilingPieceKind = 100;

std::unique_ptr<CQvDatTableColumn> NumberColumn(unsigned int id, const char* title, T::QvCellType cellType,
                                                T::QvColumnUnit unit) {
  auto column = std::make_unique<CQvDatTableColumn>(id, 0);
  column->m_title = title;
  column->m_caption = title;
  column->m_cellType = cellType;
  column->m_sum = true;
  column->m_sumRowLabel = kSumRowLabel;
  if (unit != T::unitNone) {
    column->AddColumnUnits(unit);
    column->SetColumnBaseUnit(unit);
    column->SetColumnUnit(unit);
  }
  return column;
}

// The numbers of one entity: its count and its length or area in metres; a length marked for the additional length
// when the table's lengths take it.
void AddNumbers(CQvDatTableItem& row, const DrawingItem& item, unsigned int countID, unsigned int lengthID,
                unsigned int areaID, double unitsPerMetre, bool lengthAdded) {
  auto count = std::make_unique<CQvDatTableCell>(countID, T::cellInt);
  count->SetCellInt(1);
  row.AddCell(std::move(count));
  const auto measure = [&](unsigned int id, double value, bool added) {
    if (id == 0) return;
    auto cell = std::make_unique<CQvDatTableCell>(id, T::cellReal);
    cell->SetCellReal(value);
    cell->m_lenAdditional = added;
    row.AddCell(std::move(cell));
  };
  if (item.measure.kind == EntityMeasure::kLength) measure(lengthID, item.measure.value / unitsPerMetre, lengthAdded);
  if (item.measure.kind == EntityMeasure::kArea) {
    measure(areaID, item.measure.value / (unitsPerMetre * unitsPerMetre), false);
  }
}

std::unique_ptr<CQvDatTable> ItemTable(T::QvItemsEvaluateType type, const char* name,
                                       const std::vector<DrawingItem>& items, double unitsPerMetre) {
  const TypeRules rules = RulesOf(type);
  auto table = std::make_unique<CQvDatTable>(name);
  table->m_title = kTableTitle;
  if (rules.ceiling) table->m_kindFilter = kCeilingPieceKind;
  // The items' keys, in the order they first come; the ID's column is the table's own.
  std::vector<std::string> keys;
  bool lengths = false;
  bool areas = false;
  for (const DrawingItem& item : items) {
    for (const auto& [key, value] : item.values) {
      bool known = false;
      for (const std::string& existing : keys) known = known || existing == key;
      if (!known) keys.push_back(key);
    }
    lengths = lengths || item.measure.kind == EntityMeasure::kLength;
    areas = areas || item.measure.kind == EntityMeasure::kArea;
  }
  // The ID's column (ID 1) and the keys' (ID 2 on).
  const auto keyColumnID = [](std::size_t key) { return static_cast<unsigned int>(key + 2); };
  for (std::size_t i = 0; i <= keys.size(); ++i) {
    auto column = std::make_unique<CQvDatTableColumn>(static_cast<unsigned int>(i + 1), 0);
    column->m_title = i == 0 ? std::string(kOwnTitles[0]) : KeyTitle(keys[i - 1]);
    column->m_caption = i == 0 ? column->m_title : keys[i - 1];
    if (i == 0 && rules.idFilters) column->m_columnTypeEx = T::colExFilter;
    if (rules.ceiling) column->m_columnTypeEx = kCeilingCompared[std::min(i, std::size(kCeilingCompared) - 1)];
    table->AddColumn(std::move(column));
  }
  unsigned int nextID = keyColumnID(keys.size());
  const unsigned int countID = nextID++;
  auto count = NumberColumn(countID, kOwnTitles[1].data(), T::cellInt, T::unitNone);
  count->m_columnType = T::colCount;
  if (rules.ceiling) count->m_columnTypeEx = T::colExCeiling106;
  table->AddColumn(std::move(count));
  unsigned int lengthID = 0;
  unsigned int areaID = 0;
  for (auto [wanted, id, title, unit] : {std::tuple{lengths, &lengthID, kOwnTitles[2].data(), T::unitMetre},
                                         std::tuple{areas, &areaID, kOwnTitles[3].data(), T::unitSquareMetre}}) {
    if (!wanted || !rules.measures) continue;
    *id = nextID++;
    auto column = NumberColumn(*id, title, T::cellReal, unit);
    column->m_columnType = rules.measureType;
    if (rules.ceiling) column->m_columnTypeEx = T::colExCeiling108;
    table->AddColumn(std::move(column));
  }

  std::unique_ptr<CQvDatTableItem> group;
  if (rules.layout == Layout::kGroup || rules.layout == Layout::kGroupAndLeaf) {
    group = std::make_unique<CQvDatTableItem>();
  }
  for (const DrawingItem& item : items) {
    auto row = std::make_unique<CQvDatTableItem>();
    if (rules.ceiling) row->m_kind = kCeilingPieceKind;
    auto id = std::make_unique<CQvDatTableCell>(1u, T::cellText);
    id->SetCellStr(item.id.c_str());
    row->AddCell(std::move(id));
    for (const auto& [key, value] : item.values) {
      for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != key || row->GetCellFromID(keyColumnID(i)) != nullptr) continue;
        auto cell = std::make_unique<CQvDatTableCell>(keyColumnID(i), T::cellText);
        cell->SetCellStr(value.c_str());
        row->AddCell(std::move(cell));
      }
    }
    if (rules.layout == Layout::kLeaf || rules.layout == Layout::kGroupAndLeaf) {
      auto leaf = std::make_unique<CQvDatTableItem>();
      AddNumbers(*leaf, item, countID, lengthID, areaID, unitsPerMetre, rules.lengthAdded);
      row->AddSubItem(std::move(leaf));
    } else {
      AddNumbers(*row, item, countID, lengthID, areaID, unitsPerMetre, rules.lengthAdded);
    }
    if (group != nullptr) {
      group->AddSubItem(std::move(row));
    } else {
      table->AddItem(std::move(row));
    }
  }
  if (group != nullptr) table->AddItem(std::move(group));
  return table;
}

struct EvaluationDelete {
  void operator()(CQvDatItemsEvaluate* evaluation) const { DelItemsEvaluate(evaluation); }
};

}  // namespace

void EvaluateDrawingItems(QvDatTableType::QvItemsEvaluateType type, const char* professionCode, const char* tableName,
                          const TableModuleCallbacks& callbacks, char database) {
  Export2D* host = GetHostExports();
  if (host == nullptr || host->Select == nullptr || host->EntNext == nullptr) return;
  HWND owner = host->HostWindow != nullptr ? host->HostWindow() : nullptr;
  const int picked = host->Select("Select items to evaluate:", 2, 0, 0);
  if (picked == kNothingPicked) {
    MessageBoxA(owner, "Nothing was selected.", kMessageTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  if (picked != kHostOk || host->Select(nullptr, 0, 3, 0) != kHostOk) return;
  bool any = false;
  std::vector<DrawingItem> items = PickedItems(*host, database, any);
  if (!any) {
    MessageBoxA(owner, "The selection holds no items to evaluate.", kMessageTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  if (items.empty()) {
    const std::string text = "The selection holds no items of the " + DatabaseName(database) + ".";
    MessageBoxA(owner, text.c_str(), kMessageTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  TellUnmeasured(owner, items);
  const std::string settings = SettingsFolder();
  std::unique_ptr<CQvDatItemsEvaluate, EvaluationDelete> evaluation(
      NewItemsEvaluate(type, professionCode, kRegistryPath, kListRegistryPath, settings.c_str(), settings.c_str(),
                       settings.c_str()));
  if (evaluation == nullptr) return;
  const double unitsPerMetre = host->UnitsPerMetre != nullptr ? host->UnitsPerMetre() : kUnitsPerMetre;
  CQvDatItemsEvaluate::m_dwgUnits = unitsPerMetre > 0 ? unitsPerMetre : kUnitsPerMetre;
  CQvDatItemsEvaluate::m_QorVztRoundingT = kDuctRounding;
  CQvDatItemsEvaluate::m_tabQorVztFilterArray.RemoveAll();
  for (UINT size : kDuctSizes) CQvDatItemsEvaluate::m_tabQorVztFilterArray.Add(size);
  CQvDatItemsEvaluate::CallAcadTableStyleDlgB = callbacks.tableStyleDialog;
  CQvDatItemsEvaluate::SetAcadTableStyleActualB = callbacks.currentTableStyle;
  CQvDatItemsEvaluate::CallBackHelp = callbacks.help;
  evaluation->m_messageTitle = kMessageTitle;
  evaluation->m_dialogTitle = kMessageTitle;
  evaluation->m_cadVersion = kCadVersion;
  evaluation->m_exportKind = QvDatTableType::exportText;
  evaluation->AddTable(ItemTable(type, tableName, items, CQvDatItemsEvaluate::m_dwgUnits));
  // The table holds the items now: what was read of them goes before the dialog works on it.
  std::vector<DrawingItem>().swap(items);
  evaluation->m_tabManager.m_name = kTableTitle;  // the table's name when the room dialogs join the evaluations
  evaluation->LoadInital();
  evaluation->RunDialog(owner);
}

}  // namespace qor::outside
