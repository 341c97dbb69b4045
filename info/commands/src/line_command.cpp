#include "info/line_command.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "host_api/host_binding.h"
#include "info/electric_line_dialog.h"
#include "info/entity_chain.h"
#include "info/info_module_app.h"
#include "info/item_data.h"
#include "info/item_number.h"
#include "info/line_dialog.h"
#include "info/line_writer.h"
#include "info/module_context.h"
#include "info/module_messages.h"
#include "info/setting_number.h"
#include "info/settings_not_written.h"
#include "info/texts.h"
#include "mfc/string.h"
#include "mfc/wnd.h"
#include "win/message_box.h"
#include "win/ole.h"
#include "win/profile.h"

namespace {

constexpr UINT kCaption = 1;
constexpr UINT kNotAPolyline = 3;
constexpr UINT kOtherDiscipline = 50;
constexpr UINT kRouteSegmentQuestion = 96;
constexpr UINT kSeveralItemsQuestion = 98;
// A cable table that cannot be read whole, by its fault (CableTableFault from kMarker on: a marker without rows and
// columns, fewer strings than it announces, more columns than the dialog holds, a value longer than its box), each
// naming the line and the marker.
constexpr UINT kCableTableFaults[] = {400, 401, 402, 403};
static_assert(std::size(kCableTableFaults) == static_cast<std::size_t>(CableTableFault::kLong));
constexpr int kNoGeometryType = 197;

void CloseBinaryBatch(int code) {
  if (theModuleContext.DXF_EOF_BIN != nullptr) theModuleContext.DXF_EOF_BIN(code);
}

bool AskYesNoBox(HWND owner, UINT textId, UINT icon) {
  CString text;
  CString caption;
  text.LoadString(textId);
  caption.LoadString(kCaption);
  return MessageBoxA(owner, text, caption, MB_YESNO | icon) == IDYES;
}

// Route segments written by the route module carry these three keys.
bool IsRouteSegment(const resbuf_16* data) {
  std::string value;
  return ItemDataGetValue(data, "_SPEED", value) == 1 && ItemDataGetValue(data, "_TEMPORARY", value) == 1 &&
         ItemDataGetValue(data, "_DENSITY", value) == 1;
}

// The picked entity's own records: the host's header node (group -1) left out.
const resbuf_16* EntityRecords(const resbuf_16* picked) {
  return picked != nullptr && picked->code == -1 ? picked->next : picked;
}

void CopyItemId(CInfoModuleApp& app, const std::string& id) {
  const std::size_t length = std::min(id.size(), sizeof app.m_itemId - 1);
  std::memcpy(app.m_itemId, id.data(), length);
  app.m_itemId[length] = '\0';
}

// The message text `format` with its "%s" filled by the texts in order.
std::string WithTexts(std::string format, std::initializer_list<std::string_view> texts) {
  std::size_t at = 0;
  for (std::string_view text : texts) {
    at = format.find("%s", at);
    if (at == std::string::npos) break;
    format.replace(at, 2, text);
    at += text.size();
  }
  return format;
}

// Whether the electric line's cable table (in `data`, its item data) can be read whole; else it is told, naming the
// line by its handle: the line is left as it is rather than written back without what could not be read.
bool CableTableReadable(HWND owner, const std::string& handle, const resbuf_16* data) {
  const CableTableRead table = ReadCableTable(data, [](const char*) { return -1; }, CQorLin2Dlg::kMaxCount);
  if (table.fault == CableTableFault::kNone) return true;
  const UINT message = kCableTableFaults[static_cast<int>(table.fault) - static_cast<int>(CableTableFault::kMarker)];
  const std::string text = WithTexts(static_cast<const char*>(ResourceText(message)), {handle, table.marker});
  ShowMessage(owner, text.c_str(), nullptr, 1);
  return false;
}

// Ends the use of the command's database however the command ends.
class DatabaseUse {
 public:
  explicit DatabaseUse(ItemRecordset* database) : database_(database) {}
  ~DatabaseUse() {
    if (database_ != nullptr) database_->Release();
  }
  DatabaseUse(const DatabaseUse&) = delete;
  DatabaseUse& operator=(const DatabaseUse&) = delete;

 private:
  ItemRecordset* database_;
};

// The command within its settings batch (DescribeLines).
int DescribeLinesBatched(HWND owner, ItemRecordset* database, int units, double scale, int cancelClose) {
  theModuleContext.ownerWindow = owner;
  theModuleContext.units = units;
  theModuleContext.scale = scale;
  const DatabaseUse use(database);
  CInfoModuleApp* app = CInfoModuleApp::Current();
  const auto next = theModuleContext.alt_entnext;
  if (database == nullptr || app == nullptr || next == nullptr) return -1;

  char code[4] = {};
  BSTR caption = nullptr;
  int icon = -1;
  database->GetDatabaseDefaults(code, &caption, &icon);
  if (caption != nullptr) SysFreeString(caption);
  const char letter = code[0];
  app->m_discipline = letter;

  const resbuf_16* first = next(1);
  double totalLength = 0.0;
  int items = 0;
  for (const resbuf_16* picked = next(1); picked != nullptr; picked = next(0)) {
    totalLength += PolylineLength(picked);
    std::string handle, layer, id;
    ResbufChain geometry, data;
    if (ReadLineItem(picked, letter, handle, layer, id, geometry, data) == 0 && data) ++items;
  }
  if (items > 1 && !AskYesNoBox(owner, kSeveralItemsQuestion, MB_ICONWARNING)) {
    CloseBinaryBatch(-1);
    return 0;
  }

  std::string handle, layer, id;
  ResbufChain geometry, data;
  // The line's type; one that is no number is read as missing, and told.
  std::string type;
  const bool found = ItemDataGetValue(first, "_TYPE", type) == 1;
  const ItemNumber typeNumber = ReadItemWhole(found, type);
  if (typeNumber.state == ItemNumber::kUnusable) TellUnusableValues(owner, UnusableItemValue(first, "_TYPE", type));
  if ((letter == 'E' || letter == 'e') && typeNumber.Or(0) == kNoGeometryType) {
    ReadLineItem(first, letter, handle, layer, id, geometry, data);
    CopyItemId(*app, id);
    if (!CableTableReadable(owner, handle, data.get())) {
      CloseBinaryBatch(0);
      return 0;
    }
    RunElectricLineDialog(owner, handle.c_str(), layer.c_str(), nullptr, data, totalLength, cancelClose);
    return 1;
  }
  const int kind = ReadLineItem(first, letter, handle, layer, id, geometry, data);
  CopyItemId(*app, id);
  if (kind != 0) {
    if (kind == 2) {
      ErrorBox(kCaption, kOtherDiscipline, letter, {});
    } else {
      ErrorBox(kCaption, kNotAPolyline, {}, {});
    }
    CloseBinaryBatch(0);
    return 0;
  }
  if ((letter == 'E' || letter == 'e') && !CableTableReadable(owner, handle, data.get())) {
    CloseBinaryBatch(0);
    return 0;
  }
  if (IsRouteSegment(data.get()) && !AskYesNoBox(owner, kRouteSegmentQuestion, MB_ICONQUESTION)) {
    CloseBinaryBatch(-1);
    return -1;
  }
  if (letter == 'E' || letter == 'e') {
    RunElectricLineDialog(owner, handle.c_str(), layer.c_str(), &geometry, data, totalLength, cancelClose);
  } else {
    RunLineDialog(owner, handle.c_str(), layer.c_str(), geometry, data, totalLength, cancelClose);
  }
  return 1;
}

}  // namespace

int DescribeLines(HWND owner, ItemRecordset* database, int units, double scale, int cancelClose) {
  // The command's dialogs read and write dozens of values of the module's settings files: each file is read once
  // and written once, when the command ends (win/settings_batch.h).
  qor::win::SettingsWriteBatch settings;
  const int result = DescribeLinesBatched(owner, database, units, scale, cancelClose);
  CommitCommandSettings(settings, owner);
  return result;
}

namespace {

// How the rewritten lines get their layer, linetype and colour.
enum class LineLayer {
  kChosen,  // the chosen row's layer (the application object's), by layer
  kOwn,     // each line's own layer, linetype and colour
  kOwnLayer,  // each line's own layer, by layer
};

// Rewrites the picked lines of the discipline with copies of the template; every other picked entity is written
// back unchanged. The walk starts again at the first picked entity after the end the command's walk reached.
void RewriteLines(const resbuf_16* templateData, LineLayer rule) {
  const ModuleContext& host = theModuleContext;
  const CInfoModuleApp* app = CInfoModuleApp::Current();
  if (host.alt_entnext == nullptr || app == nullptr) return;
  const Export2D* record = GetHostExports();
  const bool lt = record != nullptr && record->IsLT != 0;
  bool binaryOpen = false;
  if (host.DXF_HEADER != nullptr) host.DXF_HEADER();
  for (const resbuf_16* picked = host.alt_entnext(0); picked != nullptr; picked = host.alt_entnext(0)) {
    std::string handle, layer, id;
    ResbufChain geometry, scratch;
    if (ReadLineItem(picked, app->m_discipline, handle, layer, id, geometry, scratch) != 0) {
      if (lt && !binaryOpen && host.DXF_HEADER_BIN != nullptr) {
        host.DXF_HEADER_BIN();
        binaryOpen = true;
      }
      if (host.alt_entmake_bin != nullptr) host.alt_entmake_bin(EntityRecords(picked), 0);
      continue;
    }
    ResbufChain data = CopyChain(templateData);
    std::optional<double> linetypeScale;
    if (const resbuf_16* node = ResbufFindInEntity(EntityRecords(picked), 48)) linetypeScale = node->value.real;
    std::string linetype = "BYLAYER";
    int colour = 256;
    if (rule == LineLayer::kOwn) {
      if (const resbuf_16* node = ResbufFindInEntity(EntityRecords(picked), 6)) linetype = node->value.text;
      if (const resbuf_16* node = ResbufFindInEntity(EntityRecords(picked), 62)) colour = node->value.int16;
    }
    const std::string target = rule == LineLayer::kChosen ? std::string(app->m_layer) : layer;
    WritePolyline2d(handle.c_str(), target.c_str(), linetype.c_str(), colour, geometry, data, linetypeScale);
  }
  if (binaryOpen) CloseBinaryBatch(1);
  if (host.DXF_EOF != nullptr) host.DXF_EOF(1);
}

// Runs the line dialog on the first line's layer, the item data and the total length; a cancelled dialog opens and
// closes an empty binary batch.
template <class LineDialog>
bool Confirmed(LineDialog& dialog, const char* layer, ResbufChain& data, double totalLength, int cancelClose) {
  dialog.m_lineLayer = layer;
  dialog.m_itemData = &data;
  dialog.m_totalLength = totalLength;
  if (dialog.DoModal() == IDOK) return true;
  if (theModuleContext.DXF_HEADER_BIN != nullptr) theModuleContext.DXF_HEADER_BIN();
  CloseBinaryBatch(cancelClose);
  return false;
}

}  // namespace

int RunLineDialog(HWND owner, const char*, const char* layer, ResbufChain& geometry, ResbufChain& data,
                  double totalLength, int cancelClose) {
  geometry.reset();
  CQorLin1Dlg dialog(CWnd::FromHandle(owner));
  if (!Confirmed(dialog, layer, data, totalLength, cancelClose)) return 0;
  RewriteLines(data.get(), dialog.m_rowChosen ? LineLayer::kChosen : LineLayer::kOwnLayer);
  data.reset();
  return 1;
}

int RunElectricLineDialog(HWND owner, const char*, const char* layer, ResbufChain* geometry, ResbufChain& data,
                          double totalLength, int cancelClose) {
  CQorLin2Dlg dialog(CWnd::FromHandle(owner));
  dialog.m_noGeometry = geometry == nullptr;
  dialog.m_letLayer = WholeSetting("DESC", "LET_LAYER", 0, theModuleContext.iniPath);
  if (!Confirmed(dialog, layer, data, totalLength, cancelClose)) return 0;
  if (geometry == nullptr) {
    Export2D* record = GetHostExports();
    const auto next = theModuleContext.alt_entnext;
    if (record == nullptr || record->BeginChanges == nullptr || record->EntMake == nullptr ||
        record->EndChanges == nullptr || next == nullptr) {
      return 1;
    }
    record->BeginChanges();
    bool first = true;
    for (const resbuf_16* picked = next(1); picked != nullptr; picked = next(0)) {
      if (!first) {
        record->EntMake(EntityRecords(picked), 0);
        continue;
      }
      first = false;
      ResbufChain copy = CopyChain(EntityRecords(picked));
      if (!copy) continue;
      ItemDataRemove(copy.get());
      ResbufChainEnd(copy.get())->next = data.release();
      record->EntMake(copy.get(), 0);
    }
    record->EndChanges(1);
    return 1;
  }
  geometry->reset();
  const LineLayer rule = dialog.m_letLayer != 0 ? LineLayer::kOwn : dialog.m_built ? LineLayer::kChosen
                                                                                   : LineLayer::kOwnLayer;
  RewriteLines(data.get(), rule);
  data.reset();
  return 1;
}
