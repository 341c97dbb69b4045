/*
 * Runs the dialog that describes an electric line as a table of entries, each an item with its
 * values and a count. On opening, the entries come from the line's item data or, without it, from
 * the last values in the ini file. The boxes show one entry, the one at m_current, so they are
 * stored back into it before another is shown, copied or moved. OK checks height and length,
 * remembers the boxes and writes each entry as count equal rows; reading folds equal neighbouring
 * rows into one entry again.
 */
#include "info/electric_line_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "host_api/decimal_text.h"
#include "host_api/host_interface.h"
#include "host_api/item_data_nodes.h"
#include "host_api/number_text.h"
#include "host_api/text_letters.h"
#include "info/context_help.h"
#include "info/entity_chain.h"
#include "info/info_module_app.h"
#include "info/item_data.h"
#include "info/line_data.h"
#include "info/line_dialog.h"
#include "info/module_context.h"
#include "info/texts.h"
#include "mfc/data_exchange.h"
#include "settings/reg_key_helper.h"
#include "win/codepage.h"
#include "win/profile.h"

IMPLEMENT_DYNAMIC(CQorLin2Dlg, CLineDescDlg)

BEGIN_MESSAGE_MAP(CQorLin2Dlg, CLineDescDlg)
  ON_WM_DESTROY()
  ON_LBN_SELCHANGE(CQorLin2Dlg::kEntryList, &CQorLin2Dlg::OnEntrySelChange)
  ON_BN_CLICKED(CQorLin2Dlg::kAddButton, &CQorLin2Dlg::OnAddButton)
  ON_BN_CLICKED(CQorLin2Dlg::kRemoveButton, &CQorLin2Dlg::OnRemoveButton)
  ON_BN_CLICKED(CQorLin2Dlg::kUpButton, &CQorLin2Dlg::OnUpButton)
  ON_BN_CLICKED(CQorLin2Dlg::kDownButton, &CQorLin2Dlg::OnDownButton)
  ON_CBN_SELCHANGE(CQorLin2Dlg::kItemBox, &CQorLin2Dlg::OnItemSelChange)
  ON_CBN_SELCHANGE(CQorLin2Dlg::kMaterialBox, &CQorLin2Dlg::OnMaterialSelChange)
  ON_BN_CLICKED(CQorLin2Dlg::kHelpButton, &CQorLin2Dlg::OnHelpButton)
  ON_CBN_KILLFOCUS(CQorLin2Dlg::kHeightBox, &CQorLin2Dlg::OnHeightKillFocus)
  ON_CBN_SETFOCUS(CQorLin2Dlg::kCountBox, &CQorLin2Dlg::OnCountSetFocus)
  ON_CBN_KILLFOCUS(CQorLin2Dlg::kCountBox, &CQorLin2Dlg::OnCountKillFocus)
END_MESSAGE_MAP()

namespace {

constexpr const char* kHistorySection = "LIN2";
constexpr const char* kRegistryKey = "CQorLin2Dlg";
constexpr UINT kHeightKey = 21;
constexpr UINT kLengthKey = 27;
constexpr int kRegistryHistoryCount = 4;
// The most characters each box of values 2 to 8 takes.
constexpr int kValueBoxLengths[7] = {15, 15, 15, 15, 255, 15, 127};
// The history prefixes and counts of the boxes of values 2 to 8.
constexpr const char* kValuePrefixes[7] = {"HIST2_", "HIST3_", "HIST4_", "HIST5_", "HIST6_", "HIST7_", "HIST8_"};
// Index i belongs to value i + 2, as in the two arrays above: the 20 at index 2 is for value 4,
// the dimension box.
constexpr int kValueHistoryCounts[7] = {6, 0, 20, 6, 6, 6, 6};

constexpr ControlHelpContext kHelpContexts[] = {
    {1000, 304}, {1023, 301}, {1052, 301}, {1053, 301}, {1054, 301}, {1055, 301}, {1056, 301}, {1057, 301},
    {1058, 301}, {1059, 301}, {1060, 301}, {1061, 301}, {1062, 301}, {1063, 301}, {1064, 301}, {1065, 301},
    {3016, 301}, {3017, 301}, {3018, 301}, {3019, 301}, {3024, 301}, {3020, 302}, {3021, 302}, {1066, 303},
    {3014, 303},
};

// A count the table takes: 1 to the most, as a whole number.
long CountValue(const std::string& text) {
  // Gives 0 for whatever is no plain run of digits, so "12" is 12 while "-3", "1.5" and "" are 0.
  // Callers therefore test for more than 0, and compare with kMaxCount themselves.
  if (text.empty() || text.size() > CableTableEntry::kCountLength) return 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
  }
  return std::strtol(text.c_str(), nullptr, 10);
}

// Builds a new reader at each call from the module's current path, with discipline 'E' when there
// is no application object.
LineDataFile ElectricData() {
  const CInfoModuleApp* app = CInfoModuleApp::Current();
  return LineDataFile(theModuleContext.linPath, app != nullptr ? app->m_discipline : 'E');
}

// Hands the layer over through the application object, cut to its fixed buffer; without that
// object the layer is dropped.
void SetShortText(const std::string& layer) {
  CInfoModuleApp* app = CInfoModuleApp::Current();
  if (app != nullptr) CopyCut(app->m_layer, sizeof app->m_layer, layer);
}

}  // namespace

// Values are numbered as the table's columns, 2 to 8, and lie at index n - 2, so value 8 is
// values[6]. Other numbers are ignored, and text over the limit is cut, which is why
// ReadCableTable checks the length first.
void CableTableEntry::SetValue(int n, const std::string& text) {
  if (n < 2 || n > 8) return;
  values[static_cast<std::size_t>(n - 2)] = CutText(text, n == 8 ? kLongValueLength : kValueLength);
}

// Leaves the count out, because ReadCableTable raises the count of an entry when the next row
// equals it.
bool CableTableEntry::SameRowAs(const CableTableEntry& other) const {
  return itemPosition == other.itemPosition && readId == other.readId && readName == other.readName &&
         values == other.values && underline == other.underline;
}

CQorLin2Dlg::CQorLin2Dlg(CWnd* parent)
    : CLineDescDlg({kTemplateId, kRegistryKey, static_cast<int>(CableTableEntry::kUnderlineLength), kHelpContexts,
                    std::size(kHelpContexts), kDialogContext},
                   parent) {}

// The order is a contract: box i holds value i + 2, matching CableTableEntry::values and the
// kValue arrays. Moving one box here would mix up stored values, histories and item data columns.
std::array<NumberCombo*, 7> CQorLin2Dlg::ValueBoxes() {
  return {&m_value2Box, &m_materialBox, &m_dimensionBox, &m_value5Box, &m_value6Box, &m_value7Box, &m_value8Box};
}

// Only the length display passes text; the other boxes are bound as controls and read directly. A
// change of m_lengthText thus needs UpdateData(FALSE) to show.
void CQorLin2Dlg::DoDataExchange(CDataExchange* pDX) {
  CLineDescDlg::DoDataExchange(pDX);
  DDX_Control(pDX, kEntryList, m_entryList);
  DDX_Control(pDX, kHeightBox, m_heightBox);
  DDX_Control(pDX, kValue8Box, m_value8Box);
  DDX_Control(pDX, kValue7Box, m_value7Box);
  DDX_Control(pDX, kValue6Box, m_value6Box);
  DDX_Control(pDX, kValue5Box, m_value5Box);
  DDX_Control(pDX, kDimensionBox, m_dimensionBox);
  DDX_Control(pDX, kMaterialBox, m_materialBox);
  DDX_Control(pDX, kValue2Box, m_value2Box);
  DDX_Control(pDX, kCountBox, m_countBox);
  DDX_Control(pDX, kItemBox, m_itemBox);
  DDX_Control(pDX, kValue9Box, m_value9Box);
  DDX_Control(pDX, kInsulationBox, m_insulationBox);
  DDX_Text(pDX, kLengthDisplay, m_lengthText);
  DDX_Control(pDX, kUnderlineBox, m_underlineBox);
}

// The buffer has one place more than the limit for the terminating null. With limit 15, the call
// gets 16 places and returns at most 15 characters; a longer stored value is cut.
std::string CQorLin2Dlg::LastValue(const char* key, const char* fallback, std::size_t limit) const {
  std::string value(limit + 1, '\0');
  const DWORD length = GetPrivateProfileStringA(m_lastValuesSection, key, fallback, value.data(),
                                                static_cast<DWORD>(value.size()), theModuleContext.iniPath.c_str());
  value.resize(length);
  return value;
}

// The order matters: the histories fill the item box first, since loading the item data looks up
// item names in that box.
BOOL CQorLin2Dlg::OnInitDialog() {
  CLineDescDlg::OnInitDialog();
  SetUpShared('E');

  // Units of 0 count as 1, which keeps the division below defined.
  const double units = theModuleContext.units != 0.0 ? theModuleContext.units : 1.0;
  m_lengthText = qor::FormatFixed(m_totalLength / units, 3).c_str();
  // A line without geometry has no length to measure, so the box for typing one takes the place of
  // the display.
  if (m_noGeometry) {
    m_value9Box.ShowWindow(SW_SHOW);
    GetDlgItem(kLengthDisplay)->ShowWindow(SW_HIDE);
  }

  std::array<NumberCombo*, 7> boxes = ValueBoxes();
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->maxLength = kValueBoxLengths[i];
  LoadHistories();

  // Existing item data fills the table; otherwise the table starts with one new entry.
  if (m_itemData != nullptr && *m_itemData) {
    LoadFromItemData();
    m_loadedFromData = true;
  } else {
    AddEntry();
    m_itemBox.AttachHistory(theModuleContext.iniPath.c_str(), kHistorySection, "HIST1_", 0);
    // A last item text the list does not hold leaves the new entry's item chosen.
    if (m_itemBox.GetCurSel() < 0 && m_current >= 0) {
      m_itemBox.SetCurSel(m_entries[static_cast<std::size_t>(m_current)]->itemPosition);
    }
    OnItemChange(1);
  }

  if (!m_entries.empty()) {
    // SetCurSel sends no selection message, so m_current has to be set by hand to stay in step
    // with the list.
    m_entryList.SetCurSel(0);
    m_current = 0;
  }
  UpdateButtons();
  // A new line that already has a layer gets the first item whose row names that layer. Only the
  // box changes here; the entry takes the choice over at the next StoreEntry.
  if (!m_loadedFromData && m_lineLayer != nullptr) {
    const LineDataFile data = ElectricData();
    for (int i = 0; i < m_itemBox.GetCount(); ++i) {
      // The item data of the box is the row number in the line data, not the position in the list.
      const LineRow row = data.ReadRow(static_cast<int>(m_itemBox.GetItemData(i)));
      if (row.fieldCount >= 3 && qor::host_api::SameNameInAnyCase(row.layer, m_lineLayer)) {
        m_itemBox.SetCurSel(i);
        OnItemChange(1);
        break;
      }
    }
  }

  FillLineList(m_insulationBox, ElectricData().NumberedTexts("INSUL_"));
  m_insulationBox.AttachHistory(theModuleContext.iniPath.c_str(), kHistorySection, "HISTINSUL_", 0);
  std::string insulation;
  // Set after the list and history are attached, so the line's own insulation wins over what the
  // box held before.
  if (m_itemData != nullptr && *m_itemData && ItemDataGetValue(m_itemData->get(), "IZ", insulation) == 1) {
    m_insulationBox.SetWindowText(insulation.c_str());
  }
  UpdateData(FALSE);
  // Without geometry the length box has the focus, whichever box the entries gave it meanwhile.
  if (!m_noGeometry) return TRUE;
  m_value9Box.SetFocus();
  // FALSE tells Windows that the focus is already set; TRUE would let it move the focus to the
  // default control.
  return FALSE;
}

// Fills the lists from the line data and attaches the ini histories. The material comes before the
// dimensions, because OnMaterialChange at the end needs a chosen material to add its dimensions.
void CQorLin2Dlg::LoadHistories() {
  const char* ini = theModuleContext.iniPath.c_str();
  const LineDataFile data = ElectricData();
  FillLineList(m_itemBox, data.ElectricItems());
  m_value2Box.AttachHistory(ini, kHistorySection, kValuePrefixes[0], kValueHistoryCounts[0]);
  FillLineList(m_materialBox, data.NumberedTexts("MAT"));
  std::array<NumberCombo*, 7> boxes = ValueBoxes();
  // Starts at 2, the dimension box: value 2 is attached above, and the material is attached
  // further down, after its list.
  for (std::size_t i = 2; i < boxes.size(); ++i) {
    boxes[i]->AttachHistory(ini, kHistorySection, kValuePrefixes[i], kValueHistoryCounts[i]);
  }
  FillLineList(m_insulationBox, data.NumberedTexts("INSUL_"));
  m_insulationBox.AttachHistory(ini, kHistorySection, "HISTINSUL_", 6);
  m_itemBox.AttachHistory(ini, kHistorySection, "HIST1_", 0);
  m_materialBox.AttachHistory(ini, kHistorySection, kValuePrefixes[1], kValueHistoryCounts[1]);
  OnMaterialChange();

  // Count and height keep their history in the registry, while the other boxes use the ini file.
  RegKeyHelper keys(theModuleContext.registryRoot.c_str());
  if (OpenHistoryKey(keys)) {
    m_countBox.LoadHistory(keys, "ComboNumber");
    m_heightBox.LoadHistory(keys, kHeightHistory);
    keys.Close();
    // A remembered height that is no number a drawing can hold ("inf" of an older dialog), or one longer than the
    // 127 characters read (cut, it would be another number), is none.
    m_heightBox.SetWindowText(StoredNumberText(LastValue("VAL11", "", 128), "", 127).c_str());
    std::string count = LastValue("VAL10", "1", CableTableEntry::kCountLength);
    // The fallback covers a missing key only; a stored empty text or 0 gets here, and the ini file
    // is corrected along with the box.
    if (count.empty() || count == "0") {
      count = "1";
      RememberValue("VAL10", "1");
    }
    m_countBox.SetWindowText(count.c_str());
    m_rememberedCount = count.c_str();
  }
  m_value9Box.AttachHistory(ini, kHistorySection, "HIST19_", 4);
}

// Adds up the counts of all entries but one. Counts 3, 2 and 5 with except 1 give 8; -1 matches no
// index and gives the full 10.
long CQorLin2Dlg::CountSum(int except) const {
  long sum = 0;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (static_cast<int>(i) != except) sum += std::strtol(m_entries[i]->count.c_str(), nullptr, 10);
  }
  return sum;
}

// Copies the boxes into an entry and has to run before m_current changes, or what was typed is
// lost or lands in the wrong entry. An index outside the table, such as -1 for no entry, does
// nothing. The item as read (readId, readName, readPosition) stays untouched.
void CQorLin2Dlg::StoreEntry(int index) {
  if (index < 0 || index >= static_cast<int>(m_entries.size())) return;
  CableTableEntry& entry = *m_entries[static_cast<std::size_t>(index)];
  entry.itemPosition = m_itemBox.GetCurSel();
  entry.count = CutText(ControlText(m_countBox), CableTableEntry::kCountLength);
  std::array<NumberCombo*, 7> boxes = ValueBoxes();
  for (int n = 2; n <= 8; ++n) entry.SetValue(n, ControlText(*boxes[static_cast<std::size_t>(n - 2)]));
  entry.underline = CutText(ControlText(m_underlineBox), CableTableEntry::kUnderlineLength);
}

// The reverse of StoreEntry, with the same rule that an index outside the table does nothing.
void CQorLin2Dlg::ShowEntry(int index) {
  if (index < 0 || index >= static_cast<int>(m_entries.size())) return;
  const CableTableEntry& entry = *m_entries[static_cast<std::size_t>(index)];
  // Position -1 clears the selection and the text, so the name as read has to be set afterwards.
  m_itemBox.SetCurSel(entry.itemPosition);
  // An item the box lacks shows as the line holds it.
  if (entry.itemPosition < 0) m_itemBox.SetWindowText(entry.readName.c_str());
  m_countBox.SetWindowText(entry.count.c_str());
  // Keeps the fallback of CheckCount in step, so that a bad count returns to this entry's count
  // and not to that of the entry shown before.
  m_rememberedCount = entry.count.c_str();
  std::array<NumberCombo*, 7> boxes = ValueBoxes();
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->SetWindowText(entry.values[i].c_str());
  m_underlineBox.AddToHistory(entry.underline.c_str(), false);
}

// Gives the boxes a defined state before loading, as ShowEntry changes nothing when the table
// turns out empty.
void CQorLin2Dlg::ClearEntryBoxes() {
  m_itemBox.SetCurSel(0);
  m_countBox.SetWindowText("1");
  m_rememberedCount = "1";
  for (NumberCombo* box : ValueBoxes()) box->SetWindowText("");
}

// Has to follow each change of the list or its selection. With three entries and the second
// selected, all three buttons work; with a single entry none does, and without a selection neither
// up nor down.
void CQorLin2Dlg::UpdateButtons() {
  const int selected = m_entryList.GetCurSel();
  const int count = m_entryList.GetCount();
  GetDlgItem(kUpButton)->EnableWindow(selected > 0);
  GetDlgItem(kDownButton)->EnableWindow(selected >= 0 && selected < count - 1);
  // Matches RemoveEntry, which keeps the last remaining entry.
  GetDlgItem(kRemoveButton)->EnableWindow(count > 1);
}

// Fills the first entry of a new line. An item that is no longer in the list becomes the first
// one, and a count that is no positive number becomes 1; the limit for the sum is left to
// AddEntry.
void CQorLin2Dlg::ReadLastValues(CableTableEntry& entry) {
  const std::string item = LastValue("VAL1", "", 255);
  const int position = item.empty() ? -1 : m_itemBox.FindStringExact(-1, item.c_str());
  entry.itemPosition = position >= 0 ? position : 0;
  for (int n = 2; n <= 8; ++n) {
    const std::string key = "VAL" + std::to_string(n);
    entry.SetValue(n, LastValue(key.c_str(), "", static_cast<std::size_t>(kValueBoxLengths[n - 2])));
  }
  const std::string count = LastValue("VAL10", "1", CableTableEntry::kCountLength);
  entry.count = CountValue(count) > 0 ? count : "1";
}

void CQorLin2Dlg::AddEntry() {
  // Stored first, so that the copy below takes what is in the boxes now.
  StoreEntry(m_current);
  // Even a count of 1 would pass the limit, so nothing is added.
  if (CountSum(-1) + 1 > kMaxCount) return;
  auto entry = std::make_unique<CableTableEntry>();
  // Without a current entry the last values serve as the model; otherwise the new entry is a copy
  // of the current one with count 1.
  if (m_current < 0) {
    ReadLastValues(*entry);
    if (CountSum(-1) + CountValue(entry->count) > kMaxCount) entry->count = "1";
  } else {
    *entry = *m_entries[static_cast<std::size_t>(m_current)];
    entry->count = "1";
  }
  m_entries.push_back(std::move(entry));
  const int index = m_entryList.AddString(std::to_string(m_entries.size()).c_str());
  // A row's index in the list is also the entry's index in m_entries, so the list box must keep
  // its rows in the order of adding.
  m_current = index;
  m_entryList.SetCurSel(index);
  UpdateButtons();
  ShowEntry(m_current);
  m_itemBox.SetFocus();
}

// Does not store the boxes, since they belong to the entry being removed. The last entry cannot be
// removed.
void CQorLin2Dlg::RemoveEntry() {
  const int selected = m_entryList.GetCurSel();
  if (selected < 0 || selected >= static_cast<int>(m_entries.size()) || m_entries.size() < 2) return;
  m_entries.erase(m_entries.begin() + selected);
  // The list loses its last row, whichever entry went: from rows 1, 2, 3 without the second entry,
  // rows 1 and 2 remain, and row 2 now stands for the former third entry.
  m_entryList.DeleteString(static_cast<UINT>(m_entryList.GetCount() - 1));
  // The entry that moved up is selected next, or the new last one: removing index 2 of three gives
  // min(2, 1) = 1.
  const int now = std::min(selected, static_cast<int>(m_entries.size()) - 1);
  m_entryList.SetCurSel(now);
  m_current = now;
  UpdateButtons();
  ShowEntry(m_current);
  m_entryList.SetFocus();
}

// Swaps the selected entry with its neighbour; step is -1 or 1. Taking the row out and putting it
// back at the target equals the swap in m_entries only for neighbours, so a larger step would set
// list and table apart.
void CQorLin2Dlg::MoveEntry(int step) {
  const int selected = m_entryList.GetCurSel();
  const int target = selected + step;
  if (selected < 0 || target < 0 || target >= static_cast<int>(m_entries.size())) return;
  StoreEntry(m_current);
  CString text;
  m_entryList.GetText(selected, text);
  m_entryList.DeleteString(static_cast<UINT>(selected));
  m_entryList.InsertString(target, text);
  std::swap(m_entries[static_cast<std::size_t>(selected)], m_entries[static_cast<std::size_t>(target)]);
  // The boxes need no refresh: they still show the same entry, which only has a new index.
  m_current = target;
  m_entryList.SetCurSel(target);
  UpdateButtons();
  m_entryList.SetFocus();
}

void CQorLin2Dlg::SelectEntry() {
  // The old entry is stored while m_current still points to it; only then may the index follow the
  // list.
  StoreEntry(m_current);
  m_current = m_entryList.GetCurSel();
  ShowEntry(m_current);
  UpdateButtons();
}

// Returns the row number of the chosen item, or -1 when the text matches no list item. With
// keepValues 0 the row's material and dimension replace those in the boxes; any other value leaves
// the boxes alone.
int CQorLin2Dlg::OnItemChange(int keepValues) {
  const int selected = m_itemBox.GetCurSel();
  if (selected < 0) return -1;
  const int rowNumber = static_cast<int>(m_itemBox.GetItemData(selected));
  const LineRow row = ElectricData().ReadRow(rowNumber);
  // Short rows change only what they hold: four fields set the material and leave the dimension,
  // five set both.
  if (row.fieldCount > 3 && keepValues == 0) {
    m_materialBox.SetWindowText(row.material.c_str());
    if (row.fieldCount > 4) m_dimensionBox.SetWindowText(row.dimension.c_str());
  }
  return rowNumber;
}

// Swaps the dimensions offered for those of the chosen material. Item data 1 marks the dimensions
// added here, so the next change removes them and leaves the history texts, whose item data is 0.
// A typed material without a selection keeps the list as it is.
void CQorLin2Dlg::OnMaterialChange() {
  const int material = m_materialBox.GetCurSel();
  if (material < 0) return;
  // Runs from the end, because deleting a row shifts those after it.
  for (int i = m_dimensionBox.GetCount() - 1; i >= 0; --i) {
    if (m_dimensionBox.GetItemData(i) != 0) m_dimensionBox.DeleteString(static_cast<UINT>(i));
  }
  for (const LineListEntry& entry : ElectricData().MaterialDimensions(material)) {
    const int index = m_dimensionBox.AddString(entry.text.c_str());
    if (index >= 0) m_dimensionBox.SetItemData(index, 1);
  }
}

// Accepts the typed count only if it is positive and fits beside the other entries; otherwise the
// last good text returns. If the others sum to kMaxCount - 2, then 2 is taken and 3 is put back.
void CQorLin2Dlg::CheckCount() {
  const std::string text = ControlText(m_countBox);
  const long count = CountValue(text);
  if (count > 0 && count + CountSum(m_current) <= kMaxCount) {
    m_rememberedCount = text.c_str();
  } else {
    m_countBox.SetWindowText(m_rememberedCount);
  }
}

// Reads the table from the QOR_DATA section. The first string is the marker, such as "E@3x10" for
// 3 rows of 10 columns, followed by the cells row by row: id, name, values 2 to 8, underline. An
// absent table gives no entries and no fault; one that cannot be kept in full gives a fault and no
// entries.
CableTableRead ReadCableTable(const resbuf_16* itemData, const std::function<int(const char*)>& itemPosition,
                          long maxCount) {
  CableTableRead table;
  const resbuf_16* node = itemData;
  if (ResbufFindApp(node, "QOR_DATA") != 1) return table;
  node = node->next;
  while (node != nullptr && node->code != 1001 && node->code != 1000) node = node->next;
  if (node == nullptr || node->code != 1000 || node->value.text == nullptr) return table;
  table.marker = node->value.text;
  node = node->next;
  // A table's marker begins with the letter E; another first string is no table.
  const TableMarker marker = table.marker.starts_with("E") ? ReadTableMarker(table.marker) : TableMarker();
  if (marker.kind == TableMarker::kUnreadable) {
    table.fault = CableTableFault::kMarker;
    return table;
  }
  if (marker.kind == TableMarker::kNone || marker.cells() == 0) return table;
  // An entry has room for ten columns only; fewer are accepted, and the fields without a column
  // keep their defaults.
  if (marker.columns > 10) {
    table.fault = CableTableFault::kWide;
    return table;
  }
  std::unique_ptr<CableTableEntry> record;
  std::size_t cell = 0;
  // Code 1001 opens the section of another application, so the cells end there. Nodes that are no
  // strings are skipped without counting as cells.
  for (; cell < marker.cells() && node != nullptr && node->code != 1001; node = node->next) {
    if (node->code != 1000) continue;
    // Cell 23 of a ten-column table is column 3 of the third row.
    const std::size_t column = cell % marker.columns;
    const std::string text = node->value.text != nullptr ? node->value.text : "";
    // SetValue would cut a long text, and OK would then write the cut text back. The whole table
    // is refused instead; id and name may have any length.
    const bool fits = column < 2 ||
                      (column <= 8 && text.size() <= CableTableEntry::ValueLength(static_cast<int>(column))) ||
                      (column == 9 && text.size() <= CableTableEntry::kUnderlineLength);
    if (!fits) {
      table.fault = CableTableFault::kLong;
      table.entries.clear();
      return table;
    }
    if (column == 0) {
      record = std::make_unique<CableTableEntry>();
      record->readId = text;
      record->readPosition = -1;
    }
    if (column == 1) {
      record->readName = text;
      // Both positions start out equal; StoreEntry later changes only itemPosition, which leaves
      // the position as read for comparison.
      record->itemPosition = record->readPosition = itemPosition(text.c_str());
    }
    if (column >= 2 && column <= 8) record->SetValue(static_cast<int>(column), text);
    if (column == 9) record->underline = text;
    if (column == marker.columns - 1) {
      // Rows equal to the last entry are that entry written count times; any other row is an entry of its own.
      if (!table.entries.empty() && table.entries.back()->SameRowAs(*record) &&
          CountValue(table.entries.back()->count) < maxCount) {
        // Only the last entry is compared, so rows A, A, B, A give three entries and the order of
        // the rows survives. An entry already at maxCount is not raised further; the row starts a
        // new one.
        table.entries.back()->count = std::to_string(CountValue(table.entries.back()->count) + 1);
      } else {
        table.entries.push_back(std::move(record));
      }
      record.reset();
    }
    ++cell;
  }
  // The section ended before the marker's number of cells was reached; the rows read so far are
  // dropped rather than shown as the whole table.
  if (cell < marker.cells()) {
    table.fault = CableTableFault::kShort;
    table.entries.clear();
  }
  return table;
}

// Replaces the entries and list rows with those of the item data. The item box must be filled
// already, since each item name is looked up there; a name it lacks gives -1, and ShowEntry then
// shows the name as read.
bool CQorLin2Dlg::LoadFromItemData() {
  ClearEntryBoxes();
  if (m_itemData == nullptr || !*m_itemData) return false;
  const resbuf_16* node = m_itemData->get();
  if (ResbufFindApp(node, "QOR_DATA") != 1) return false;
  CableTableRead table = ReadCableTable(
      m_itemData->get(), [this](const char* text) { return m_itemBox.FindStringExact(-1, text); }, kMaxCount);
  m_entries = std::move(table.entries);
  // Kept for BuildItemData, which writes nothing over a table that could not be read.
  m_tableFault = table.fault;
  m_entryList.ResetContent();
  for (std::size_t i = 0; i < m_entries.size(); ++i) m_entryList.AddString(std::to_string(i + 1).c_str());
  // The height and the length in metres, kept as read for OK while the user leaves them as shown.
  // One that is no number a drawing can use is read as missing, and told.
  auto show = [&](CComboBox& box, UINT key, std::string& asRead, std::string& shown) {
    const ItemNumber stored = StoredLength(static_cast<const char*>(ResourceText(key)), m_itemData, m_hWnd);
    asRead = stored.usable() ? stored.text : "";
    // The stored number is a thousandth of the unit shown: 2500 is formatted from 2.5.
    shown = stored.usable() ? theModuleContext.FormatLength(stored.value * 0.001, 1) : "0";
    box.SetWindowText(shown.c_str());
  };
  show(m_heightBox, kHeightKey, m_heightAsRead, m_heightShown);
  show(m_value9Box, kLengthKey, m_lengthAsRead, m_lengthShown);
  // With an empty table -1 clears the list selection and makes StoreEntry and ShowEntry do
  // nothing.
  m_current = m_entries.empty() ? -1 : 0;
  m_entryList.SetCurSel(m_current);
  UpdateButtons();
  ShowEntry(m_current);
  m_itemBox.SetFocus();
  return true;
}

// Builds a whole new chain and puts it in place only at the end, so each early return leaves the
// item data as it was. m_built is set only once the chain has been replaced.
void CQorLin2Dlg::BuildItemData() {
  StoreEntry(m_current);
  // After a read fault the entries are empty, and writing them would wipe out the table still in
  // the item data.
  if (m_itemData == nullptr || m_tableFault != CableTableFault::kNone) return;
  // A height or length that cannot be written leaves the item data as it was.
  const bool lengthShown = (m_value9Box.GetStyle() & WS_VISIBLE) != 0;
  const std::optional<std::string> height = LengthForItemData(m_heightBox, m_heightAsRead, m_heightShown, nullptr);
  const std::optional<std::string> length =
      lengthShown ? LengthForItemData(m_value9Box, m_lengthAsRead, m_lengthShown, nullptr) : std::string();
  if (!height || !length) return;
  long total = 0;
  // The marker counts rows, not entries: counts 2 and 1 give "E@3x10".
  for (const auto& entry : m_entries) total += CountValue(entry->count);
  char marker[32];
  std::snprintf(marker, sizeof marker, "E@%ldx10", total);

  ResbufChain chain(ResbufNewString(1001, "QOR_DATA"));
  resbuf_16* tail = chain.get();
  // Once a node cannot be created, tail is null and later calls do nothing, so a single check
  // before the chain is handed over is enough.
  auto append = [&tail](const char* text) {
    if (tail == nullptr) return;
    tail->next = ResbufNewString(1000, text);
    tail = tail->next;
  };
  append(marker);
  const LineDataFile data = ElectricData();
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    const CableTableEntry& entry = *m_entries[i];
    const int position = entry.itemPosition;
    const int rowNumber = position >= 0 && position < m_itemBox.GetCount()
                              ? static_cast<int>(m_itemBox.GetItemData(position))
                              : -1;
    const LineRow row = data.ReadRow(rowNumber);
    // An item the line data lacks leaves the line on its own layer.
    SetShortText(rowNumber >= 0 ? row.layer : std::string(m_lineLayer != nullptr ? m_lineLayer : ""));
    CString name;
    if (position >= 0 && position < m_itemBox.GetCount()) m_itemBox.GetLBText(position, name);
    // An item left as read keeps its id and name from the line, even if the line data no longer
    // has it.
    const bool asRead = entry.KeepsReadItem();
    const long count = CountValue(entry.count);
    for (long n = 0; n < count; ++n) {
      // Each row needs exactly ten strings to match the "x10" of the marker: id, name, seven
      // values and the underline. A string more or less would shift the columns of the rows that
      // follow.
      append(asRead ? entry.readId.c_str() : row.id.c_str());
      append(asRead ? entry.readName.c_str() : static_cast<const char*>(name));
      for (const std::string& value : entry.values) append(value.c_str());
      append(entry.underline.c_str());
    }
    // Only a single entry with count 1 ends with the layer of its own row; a higher count or a
    // second entry sets the common electric layer instead.
    if (!(i == 0 && count == 1)) SetShortText(LineDataFile::ElectricLayer(theModuleContext.linPath));
    if (count == 1 && m_entries.size() == 1) m_letLayer = 0;
  }
  // Name and value pairs follow the table. ReadCableTable stops at the marker's number of cells
  // and so never takes them for cells.
  append(ResourceText(kHeightKey));
  append(height->c_str());
  append("IZ");
  append(ControlText(m_insulationBox).c_str());
  // The length is written only when its box is visible, and the _TYPE value tells the two cases
  // apart.
  if (lengthShown) {
    append(ResourceText(kLengthKey));
    append(length->c_str());
    append("_TYPE");
    append("197");
  } else {
    append("_TYPE");
    append("128");
  }
  if (tail == nullptr) return;  // out of memory: the item data stays as it was
  *m_itemData = std::move(chain);
  m_built = true;
}

void CQorLin2Dlg::RememberValue(const char* key, const std::string& value) const {
  // The dialog runs within its command's settings batch: a value not kept makes the batch's commit fail, which the
  // command tells as it ends; this run goes on with what was typed.
  static_cast<void>(
      WritePrivateProfileStringA(m_lastValuesSection, key, value.c_str(), theModuleContext.iniPath.c_str()));
}

// Remembers the boxes, hence only the entry shown at OK; the first entry of the next new line
// starts from it. ReadLastValues and LoadHistories read the same keys, so the names must stay
// alike.
void CQorLin2Dlg::SaveLastValues() {
  RememberValue("VAL1", ControlText(m_itemBox));
  std::array<NumberCombo*, 7> boxes = ValueBoxes();
  for (int n = 2; n <= 8; ++n) {
    RememberValue(("VAL" + std::to_string(n)).c_str(), ControlText(*boxes[static_cast<std::size_t>(n - 2)]));
  }
  RememberValue("VAL10", ControlText(m_countBox));
  RememberValue("VAL11", ControlText(m_heightBox));
}

void CQorLin2Dlg::OnOK() {
  // Both numbers are checked before anything is saved; if one cannot be used, the dialog stays
  // open and no setting has changed.
  if (!LengthForItemData(m_heightBox, m_heightAsRead, m_heightShown, m_hWnd)) return;
  if ((m_value9Box.GetStyle() & WS_VISIBLE) != 0 &&
      !LengthForItemData(m_value9Box, m_lengthAsRead, m_lengthShown, m_hWnd)) {
    return;
  }
  SaveUnderlineHistory();
  SaveLastValues();
  BuildItemData();
  EndDialog(IDOK);
}

void CQorLin2Dlg::OnDestroy() {
  CLineDescDlg::OnDestroy();
  // The child controls still exist during WM_DESTROY. The dimensions of the material are taken out
  // first, leaving only texts with item data 0 in the box.
  for (int i = m_dimensionBox.GetCount() - 1; i >= 0; --i) {
    if (m_dimensionBox.GetItemData(i) != 0) m_dimensionBox.DeleteString(static_cast<UINT>(i));
  }
  RegKeyHelper keys(theModuleContext.registryRoot.c_str());
  if (OpenHistoryKey(keys)) {
    // A history list is a convenience: one not kept loses no result.
    static_cast<void>(m_heightBox.SaveHistory(keys, kHeightHistory, kRegistryHistoryCount));
    static_cast<void>(m_countBox.SaveHistory(keys, "ComboNumber", kRegistryHistoryCount));
    keys.Close();
  }
  m_entries.clear();
}

BOOL CQorLin2Dlg::PreTranslateMessage(MSG* pMsg) {
  // Ctrl+Enter in the height or count box finishes the input as leaving the box would, then moves
  // to the next control. TRUE ends the handling, so the message does not reach the base class.
  if (pMsg->message == WM_CTRL_ENTER && (pMsg->hwnd == m_heightBox.m_hWnd || pMsg->hwnd == m_countBox.m_hWnd)) {
    if (pMsg->hwnd == m_heightBox.m_hWnd) {
      FormatLineHeight(m_heightBox);
    } else {
      CheckCount();
    }
    SendMessage(WM_NEXTDLGCTL, 0, 0);
    return TRUE;
  }
  return CLineDescDlg::PreTranslateMessage(pMsg);
}

void CQorLin2Dlg::OnEntrySelChange() { SelectEntry(); }
void CQorLin2Dlg::OnAddButton() { AddEntry(); }
void CQorLin2Dlg::OnRemoveButton() { RemoveEntry(); }
void CQorLin2Dlg::OnUpButton() { MoveEntry(-1); }
void CQorLin2Dlg::OnDownButton() { MoveEntry(1); }
// A choice made by the user passes 0, so the item's material and dimension replace those in the
// boxes.
void CQorLin2Dlg::OnItemSelChange() { OnItemChange(0); }
void CQorLin2Dlg::OnMaterialSelChange() { OnMaterialChange(); }
// Notes the text before editing starts, which is what CheckCount puts back if the new count is not
// accepted.
void CQorLin2Dlg::OnCountSetFocus() { m_countBox.GetWindowText(m_rememberedCount); }
void CQorLin2Dlg::OnCountKillFocus() { CheckCount(); }
