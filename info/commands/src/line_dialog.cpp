/*
 * Runs the dialog that describes a line by item, material, unit, dimension, insulation, height and
 * branch. OnInitDialog fills the boxes from the data file and the saved histories, then puts the
 * values of the existing item data over them. The unit decides which dimensions are offered, so
 * the unit box is always settled before the dimension list is built. OnOK checks the height first,
 * saves the histories and lets BuildItemData replace the item data as a whole or leave it as it
 * was. `m_rowChosen` is set only after such a replacement.
 */
#include "info/line_dialog.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "controls/combo_list.h"
#include "host_api/host_interface.h"
#include "host_api/number_text.h"
#include "host_api/text_letters.h"
#include "info/context_help.h"
#include "info/entity_chain.h"
#include "info/info_module_app.h"
#include "info/item_data.h"
#include "info/item_number.h"
#include "info/module_context.h"
#include "info/texts.h"
#include "info/typed_number.h"
#include "mfc/data_exchange.h"
#include "settings/reg_key_helper.h"
#include "win/codepage.h"
#include "win/metrics.h"

IMPLEMENT_DYNAMIC(CQorLin1Dlg, CLineDescDlg)

BEGIN_MESSAGE_MAP(CQorLin1Dlg, CLineDescDlg)
  ON_CBN_SELCHANGE(CQorLin1Dlg::kUnitBox, &CQorLin1Dlg::OnUnitChange)
  ON_BN_CLICKED(CQorLin1Dlg::kHelpButton, &CQorLin1Dlg::OnHelpButton)
  ON_CBN_KILLFOCUS(CQorLin1Dlg::kHeightBox, &CQorLin1Dlg::OnHeightKillFocus)
  ON_CBN_DROPDOWN(CQorLin1Dlg::kBranchBox, &CQorLin1Dlg::OnBranchDropDown)
  ON_CBN_DROPDOWN(CQorLin1Dlg::kUnitBox, &CQorLin1Dlg::OnUnitDropDown)
END_MESSAGE_MAP()

namespace {

constexpr const char* kHistorySection = "LIN1";
// The discipline without the module's application object.
constexpr char kNoDiscipline = 'X';
constexpr const char* kUnderlineKey = "_UNDERLINE_DESC";
constexpr UINT kNoDimension = 20;
constexpr UINT kHeightKey = 21;
constexpr UINT kDimensionKey = 22;
constexpr UINT kMaterialKey = 23;
constexpr UINT kNameKey = 26;

constexpr ControlHelpContext kHelpContexts[] = {
    {1008, 60}, {3001, 60}, {3003, 61}, {3004, 61}, {3005, 62}, {3006, 62},
    {3009, 63}, {5021, 63}, {3007, 64}, {3008, 64}, {3011, 65}, {3012, 65},
};

// Gives the text of the selected list entry, not what stands in the edit field; with nothing
// selected it is empty.
CString SelectedText(const CComboBox& box) {
  CString text;
  const int selected = box.GetCurSel();
  if (selected >= 0) box.GetLBText(selected, text);
  return text;
}

}  // namespace

CQorLin1Dlg::CQorLin1Dlg(CWnd* parent)
    : CLineDescDlg({kTemplateId, "CQorLin1Dlg", -1, kHelpContexts, std::size(kHelpContexts), kDialogContext}, parent) {}

char CQorLin1Dlg::Discipline() const {
  const CInfoModuleApp* app = CInfoModuleApp::Current();
  return app != nullptr ? app->m_discipline : kNoDiscipline;
}

// The object is made anew for each use and its methods read the file on every call, so a change to
// the file shows the next time a list is filled.
LineDataFile CQorLin1Dlg::DataFile() const { return LineDataFile(theModuleContext.linPath, Discipline()); }

// `value` may be used only when this returns true. A null pointer and an empty chain both count as
// a value that is not there.
bool CQorLin1Dlg::ItemValue(const char* key, std::string& value) const {
  return m_itemData != nullptr && *m_itemData && ItemDataGetValue(m_itemData->get(), key, value) == 1;
}

void CQorLin1Dlg::DoDataExchange(CDataExchange* pDX) {
  CLineDescDlg::DoDataExchange(pDX);
  DDX_Control(pDX, kInsulationBox, m_insulationBox);
  DDX_Control(pDX, kBranchBox, m_branchBox);
  DDX_Control(pDX, kHeightBox, m_heightBox);
  DDX_Control(pDX, kUnitBox, m_unitBox);
  DDX_Control(pDX, kDimensionBox, m_dimensionBox);
  DDX_Control(pDX, kMaterialBox, m_materialBox);
  DDX_Control(pDX, kItemBox, m_itemBox);
  DDX_Text(pDX, kLengthText, m_lengthText);
  DDX_Control(pDX, kUnderlineBox, m_underlineBox);
}

BOOL CQorLin1Dlg::OnInitDialog() {
  // Units of zero would divide by zero, so the length is then taken as it is. A total of 12500
  // with units of 1000 gives 12.5.
  const double units = theModuleContext.units != 0.0 ? theModuleContext.units : 1.0;
  m_lengthText = qor::FormatFixed(m_totalLength / units, 3).c_str();
  // The base class moves `m_lengthText` into its control and attaches the box members through
  // DoDataExchange. The text therefore has to be ready before this call, and the boxes can be used
  // only after it.
  CLineDescDlg::OnInitDialog();
  SetUpShared(kNoDiscipline);
  const std::string ini = theModuleContext.iniPath;
  const LineDataFile data = DataFile();
  std::string value;

  if (ItemValue(kUnderlineKey, value)) m_underlineBox.AddToHistory(value.c_str(), false);

  // The boxes below follow the same order: FillLineList empties the box and so comes first, then
  // the history is attached, and the stored value is set last so that it has the final word.
  FillLineList(m_itemBox, data.LineItems());
  m_itemBox.AttachHistory(ini.c_str(), kHistorySection, "HIST1_", 0);
  // SelectString takes the first entry that begins with the stored text, in any case of letters,
  // and leaves the selection alone when there is none.
  if (ItemValue(ResourceText(kNameKey), value)) m_itemBox.SelectString(-1, value.c_str());

  FillLineList(m_materialBox, data.NumberedTexts("MAT"));
  m_materialBox.AttachHistory(ini.c_str(), kHistorySection, "HIST2_", 0);
  if (ItemValue(ResourceText(kMaterialKey), value)) m_materialBox.SelectString(-1, value.c_str());

  FillLineList(m_unitBox, data.NumberedTexts("MJ"));
  m_unitBox.AttachHistory(ini.c_str(), kHistorySection, "HIST4_", 0);
  FillLineList(m_insulationBox, data.NumberedTexts("INSUL_"));
  m_insulationBox.AttachHistory(ini.c_str(), kHistorySection, "HISTINSUL_", 0);
  if (ItemValue("_MJ", value)) m_unitBox.SelectString(-1, value.c_str());
  // Set as window text rather than selected, so an insulation that is not in the list is still
  // shown.
  if (ItemValue("IZ", value)) m_insulationBox.SetWindowText(value.c_str());

  // Read only now that the stored unit has been selected, because this position is the column
  // UnitDimensions takes from the DIM rows. It is -1 when no unit is selected, and the list then
  // offers just the "no dimension" text.
  const int unitPosition = m_unitBox.GetCurSel();
  if (CInfoModuleApp* app = CInfoModuleApp::Current()) app->m_lineState = unitPosition;
  FillLineList(m_dimensionBox, data.UnitDimensions(unitPosition, static_cast<LPCSTR>(ResourceText(kNoDimension))));
  m_dimensionBox.AttachHistory(ini.c_str(), kHistorySection, "HIST3_", 0);
  if (ItemValue(ResourceText(kDimensionKey), value)) m_dimensionBox.SetWindowText(value.c_str());

  RegKeyHelper keys(theModuleContext.registryRoot.c_str());
  if (OpenHistoryKey(keys)) {
    m_heightBox.LoadHistory(keys, kHeightHistory);
    keys.Close();
  }
  // A stored height that is no number (millimetres) a drawing can use is read as missing, and told.
  const std::string heightKey = static_cast<const char*>(ResourceText(kHeightKey));
  if (const ItemNumber height = StoredLength(heightKey, m_itemData, m_hWnd); height.usable()) {
    // The stored text and its shown form are kept as a pair; LengthForItemData compares the box
    // with them to recognise a height the user has not touched. A stored 2750 is shown as "2.750".
    m_heightAsRead = height.text;
    m_heightShown = theModuleContext.FormatLength(height.value * 0.001, 1);
    m_heightBox.SetWindowText(m_heightShown.c_str());
  }

  m_branchBox.AttachHistory(ini.c_str(), kHistorySection, "HIST6_", kBranchHistoryCount);
  if (ItemValue("_BRANCH", value)) m_branchBox.SetWindowText(value.c_str());

  // A given layer goes before the item name in the item data, which is why this search runs last.
  // The first row on that layer is selected; without a match the earlier selection stays.
  if (m_lineLayer != nullptr) {
    for (int i = 0; i < m_itemBox.GetCount(); ++i) {
      const LineRow row = data.ReadRow(static_cast<int>(m_itemBox.GetItemData(i)));
      // With fewer than three fields the row names no layer, and its empty text must not count as
      // a match.
      if (row.fieldCount >= 3 && qor::host_api::SameNameInAnyCase(row.layer, m_lineLayer)) {
        m_itemBox.SetCurSel(i);
        break;
      }
    }
  }
  return TRUE;
}

void CQorLin1Dlg::OnUnitChange() {
  const int unitPosition = m_unitBox.GetCurSel();
  if (CInfoModuleApp* app = CInfoModuleApp::Current()) app->m_lineState = unitPosition;
  // The new unit reads another column of the DIM rows. Refilling also clears the box, so a
  // dimension chosen for the former unit does not carry over.
  FillLineList(m_dimensionBox,
               DataFile().UnitDimensions(unitPosition, static_cast<LPCSTR>(ResourceText(kNoDimension))));
}

BOOL CQorLin1Dlg::PreTranslateMessage(MSG* pMsg) {
  // Enter in the height box accepts the number and moves to the next control. Returning TRUE ends
  // the handling of the message here.
  if (pMsg->message == WM_CTRL_ENTER && pMsg->hwnd == m_heightBox.m_hWnd) {
    FormatLineHeight(m_heightBox);
    SendMessage(WM_NEXTDLGCTL, 0, 0);
    return TRUE;
  }
  return CLineDescDlg::PreTranslateMessage(pMsg);
}


// Pixels for the widest entry, the borders, the scroll bar and a margin of 18. With an entry of
// 200, a border of 1 and a scroll bar of 17 that is 200 + 5 + 17 + 18 = 240.
int CQorLin1Dlg::DroppedListWidth(CComboBox& box) {
  return qor::controls::WidestEntryWidth(box) + 5 * GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXVSCROLL) +
         18;
}

void CQorLin1Dlg::OnBranchDropDown() { m_branchBox.SetDroppedWidth(static_cast<UINT>(DroppedListWidth(m_branchBox))); }

void CQorLin1Dlg::OnUnitDropDown() { m_unitBox.SetDroppedWidth(static_cast<UINT>(DroppedListWidth(m_unitBox))); }

void CQorLin1Dlg::OnOK() {
  // Checked before anything is saved: a refused height has been reported in this window, and the
  // dialog stays open with nothing changed.
  if (!LengthForItemData(m_heightBox, m_heightAsRead, m_heightShown, m_hWnd)) return;
  RegKeyHelper keys(theModuleContext.registryRoot.c_str());
  if (OpenHistoryKey(keys)) {
    // A history list is a convenience: one not kept loses no result.
    static_cast<void>(m_heightBox.SaveHistory(keys, kHeightHistory, kHeightHistoryCount));
    keys.Close();
  }
  SaveUnderlineHistory();
  // This may leave the item data unchanged, for instance when no item is selected, and the dialog
  // still closes with IDOK. The caller has to look at `m_rowChosen` to know whether a description
  // was built.
  BuildItemData();
  EndDialog(IDOK);
}

void CQorLin1Dlg::BuildItemData() {
  const int selected = m_itemBox.GetCurSel();
  if (selected < 0 || m_itemData == nullptr) return;
  // The list holds only names, so the row is read again through the key stored with the entry. A
  // row that can no longer be read ends the method before anything is changed.
  const std::string rowText = DataFile().Row(static_cast<int>(m_itemBox.GetItemData(selected)));
  if (rowText.empty()) return;
  const LineRow row = LineDataFile::SplitRow(rowText);
  if (CInfoModuleApp* app = CInfoModuleApp::Current()) {
    CopyCut(app->m_itemId, sizeof app->m_itemId, row.id);
    CopyCut(app->m_layer, sizeof app->m_layer, row.layer);
  }

  // No window is passed because OnOK has already reported a height it refuses.
  const std::optional<std::string> height = LengthForItemData(m_heightBox, m_heightAsRead, m_heightShown, nullptr);
  if (!height) return;  // a height that cannot be written: the item data stays as it was
  const std::string& millimetres = *height;

  // The elements are CString objects that copy their text, so the temporary strings behind c_str()
  // may go at the end of each entry.
  const CString pairs[][2] = {
      {ResourceText(kNameKey), row.name.c_str()},
      {ResourceText(kMaterialKey), SelectedText(m_materialBox)},
      {"_MJ", SelectedText(m_unitBox)},
      {"IZ", ControlText(m_insulationBox).c_str()},
      {ResourceText(kDimensionKey), ControlText(m_dimensionBox).c_str()},
      {"_TYPE", "128"},
      {ResourceText(kHeightKey), millimetres.c_str()},
      {"_BRANCH", ControlText(m_branchBox).c_str()},
  };
  // The chain starts with the application name (1001), followed by strings (1000): first the row's
  // id, then key and value in turn. A pair must never be split, or every later value would be read
  // as a key.
  ResbufChain chain(ResbufNewString(1001, "QOR_DATA"));
  resbuf_16* tail = chain.get();
  // After a failed allocation `tail` is null and the remaining calls do nothing, so the single
  // test at the end covers them all. The unfinished chain is still owned by `chain` and goes with
  // it.
  auto append = [&tail](const char* text) {
    if (tail == nullptr) return;
    tail->next = ResbufNewString(1000, text);
    tail = tail->next;
  };
  append(row.id.c_str());
  for (const auto& pair : pairs) {
    append(pair[0]);
    append(pair[1]);
  }
  const std::string underline = ControlText(m_underlineBox);
  // Unlike the pairs above, which are written even with an empty value, this key is present only
  // when there is a text.
  if (!underline.empty()) {
    append(kUnderlineKey);
    append(underline.c_str());
  }
  if (tail == nullptr) return;  // out of memory: the item data stays as it was
  *m_itemData = std::move(chain);
  m_rowChosen = true;
}
