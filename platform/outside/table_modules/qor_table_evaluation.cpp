// The evaluation of the drawing's items (see qor_table_evaluation.h).
#include "qor_table_evaluation.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "evaluate/items_evaluate.h"
#include "evaluate/table.h"
#include "scene/host_binding.h"
#include "win/message_box.h"
#include "win/module.h"

namespace qor::outside {
namespace {

constexpr const char* kMessageTitle = "Evaluation";
constexpr const char* kRegistryPath = "Software\\Qor\\Tabs\\";
constexpr const char* kListRegistryPath = "Software\\Qor\\Tabs\\List\\";
constexpr int kCadVersion = 2005;
// The host's answer to a pick that took nothing (a cancelled pick answers otherwise).
constexpr int kNothingPicked = kHostError;
// Stands in when the host export UnitsPerMetre is absent.
constexpr int kUnitsPerMetre = 1000;
// The duct share's rounding and the standard sizes rectangular ducts are raised to.
constexpr double kDuctRounding = 0.05;
constexpr UINT kDuctSizes[] = {100, 125, 160, 200, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000};

// One picked entity as read from its extended data. The values keep the order of the strings, and
// a key may occur twice here; ItemTable settles which one counts.
struct DrawingItem {
  std::string id;
  std::vector<std::pair<std::string, std::string>> values;
};

// The "QOR_DATA" strings of an entity's chain; false when it has none.
bool ReadItem(const resbuf_16* chain, DrawingItem& item) {
  // Looks for the group 1001 node that names the application, since the chain may hold other
  // groups and other applications' data before it.
  const resbuf_16* node = chain;
  while (node != nullptr && !(node->code == 1001 && node->value.text != nullptr &&
                              std::strcmp(node->value.text, "QOR_DATA") == 0)) {
    node = node->next;
  }
  if (node == nullptr) return false;
  std::vector<std::string> texts;
  // The block ends at the next application name (1001), at a group 0 or at the chain's end, so
  // strings of another application are not taken in.
  for (node = node->next; node != nullptr && node->code != 1001 && node->code != 0; node = node->next) {
    // A null text is kept as an empty string; dropping it would shift each later key onto the
    // wrong value.
    if (node->code == 1000) texts.emplace_back(node->value.text != nullptr ? node->value.text : "");
  }
  if (texts.empty()) return false;
  item.id = texts[0];
  // A last key without a value is left out: with the texts "7", "W", "100", "H" the ID is 7 and W
  // is 100, and the loop ends at i = 3 because 4 < 4 fails.
  for (std::size_t i = 1; i + 1 < texts.size(); i += 2) item.values.emplace_back(texts[i], texts[i + 1]);
  return true;
}

std::vector<DrawingItem> PickedItems(Export2D& host) {
  std::vector<DrawingItem> items;
  // EntNext takes 1 to start the walk and 0 to go on; entities that ReadItem turns down are
  // skipped.
  for (const resbuf_16* chain = host.EntNext(1); chain != nullptr; chain = host.EntNext(0)) {
    DrawingItem item;
    if (ReadItem(chain, item)) items.push_back(std::move(item));
  }
  return items;
}

// The host's profile path, ending in a separator so that a file name can be appended, or an empty
// string when the host does not give one.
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

// Builds the table in two passes, because the columns must be known before cells can refer to them
// by ID.
std::unique_ptr<CQvDatTable> ItemTable(const char* name, const std::vector<DrawingItem>& items) {
  auto table = std::make_unique<CQvDatTable>(name);
  table->m_title = "Items of the drawing";
  // The position in this list fixes the column ID, which is the index plus 1. Items with the keys
  // W, H and then H, L give ID, W, H, L as columns 1 to 4.
  std::vector<std::string> keys = {"ID"};
  for (const DrawingItem& item : items) {
    for (const auto& [key, value] : item.values) {
      bool known = false;
      for (const std::string& existing : keys) known = known || existing == key;
      if (!known) keys.push_back(key);
    }
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    auto column = std::make_unique<CQvDatTableColumn>(static_cast<unsigned int>(i + 1), 0);
    column->m_title = keys[i];
    column->m_caption = keys[i];
    table->AddColumn(std::move(column));
  }
  for (const DrawingItem& item : items) {
    auto row = std::make_unique<CQvDatTableItem>();
    auto id = std::make_unique<CQvDatTableCell>(1u, QvDatTableType::cellText);
    id->SetCellStr(item.id.c_str());
    row->AddCell(std::move(id));
    for (const auto& [key, value] : item.values) {
      // Starts at 1, so a value whose key is itself "ID" gets no cell and column 1 keeps the
      // item's own ID.
      for (std::size_t i = 1; i < keys.size(); ++i) {
        // When an item repeats a key, the first value stays and later ones are passed over.
        if (keys[i] != key || row->GetCellFromID(static_cast<unsigned int>(i + 1)) != nullptr) continue;
        auto cell = std::make_unique<CQvDatTableCell>(static_cast<unsigned int>(i + 1), QvDatTableType::cellText);
        cell->SetCellStr(value.c_str());
        row->AddCell(std::move(cell));
      }
    }
    table->AddItem(std::move(row));
  }
  return table;
}

// Hands the evaluation back to the library's own delete function, the counterpart of
// NewItemsEvaluate, instead of using plain delete.
struct EvaluationDelete {
  void operator()(CQvDatItemsEvaluate* evaluation) const { DelItemsEvaluate(evaluation); }
};

}  // namespace

void EvaluateDrawingItems(QvDatTableType::QvItemsEvaluateType type, const char* professionCode, const char* tableName,
                          const TableModuleCallbacks& callbacks) {
  Export2D* host = GetHostExports();
  // Select and EntNext are required; HostWindow and UnitsPerMetre are optional and have fallbacks
  // below.
  if (host == nullptr || host->Select == nullptr || host->EntNext == nullptr) return;
  HWND owner = host->HostWindow != nullptr ? host->HostWindow() : nullptr;
  const int picked = host->Select("Select items to evaluate:", 2, 0, 0);
  if (picked == kNothingPicked) {
    MessageBoxA(owner, "Nothing was selected.", kMessageTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  // Any other answer, such as a cancelled pick, ends the command without a message.
  if (picked != kHostOk || host->Select(nullptr, 0, 3, 0) != kHostOk) return;
  const std::vector<DrawingItem> items = PickedItems(*host);
  if (items.empty()) {
    MessageBoxA(owner, "The selection holds no items to evaluate.", kMessageTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  // Declared before the evaluation and so destroyed after it, which keeps the pointers passed
  // below valid for the evaluation's whole life.
  const std::string settings = SettingsFolder();
  std::unique_ptr<CQvDatItemsEvaluate, EvaluationDelete> evaluation(
      NewItemsEvaluate(type, professionCode, kRegistryPath, kListRegistryPath, settings.c_str(), settings.c_str(),
                       settings.c_str()));
  if (evaluation == nullptr) return;
  CQvDatItemsEvaluate::m_dwgUnits = host->UnitsPerMetre != nullptr ? host->UnitsPerMetre() : kUnitsPerMetre;
  CQvDatItemsEvaluate::m_QorVztRoundingT = kDuctRounding;
  // These members are static and outlast a single evaluation, so the list is emptied first;
  // otherwise a second command would add the 14 sizes again.
  CQvDatItemsEvaluate::m_tabQorVztFilterArray.RemoveAll();
  for (UINT size : kDuctSizes) CQvDatItemsEvaluate::m_tabQorVztFilterArray.Add(size);
  CQvDatItemsEvaluate::CallAcadTableStyleDlgB = callbacks.tableStyleDialog;
  CQvDatItemsEvaluate::SetAcadTableStyleActualB = callbacks.currentTableStyle;
  CQvDatItemsEvaluate::CallBackHelp = callbacks.help;
  evaluation->m_messageTitle = kMessageTitle;
  evaluation->m_dialogTitle = kMessageTitle;
  evaluation->m_cadVersion = kCadVersion;
  evaluation->m_exportKind = QvDatTableType::exportText;
  evaluation->AddTable(ItemTable(tableName, items));
  evaluation->LoadInital();
  evaluation->RunDialog(owner);
}

}  // namespace qor::outside
