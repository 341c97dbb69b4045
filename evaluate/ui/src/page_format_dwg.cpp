/*
 * Edits the heights and colours of a drawing's text parts, a factor and a two-way switch, and
 * shows the name of the table style. LoadFromEvaluation fills the members and boxes from
 * m_evaluate; OnOK checks the numbers and writes them back to m_dwgOptions. Until then the
 * handlers leave the evaluation alone and report to m_owner. SetExportKind decides which controls
 * are enabled or visible, as the label 14097 serves two purposes depending on the target.
 */
#include "evaluate/ui/page_format_dwg.h"

#include "evaluate/number_text.h"
#include "evaluate/ui/page_messages.h"
#include "mfc/data_exchange.h"
#include "number_box.h"
#include "page_controls.h"
#include "win/control_button.h"
#include "win/control_combobox.h"

namespace qor::evaluate::ui {

namespace {

// Entry i of this table, of kColourBoxes and of kPartLabels belongs to m_parts[i]. The numbers do
// not run evenly: part 1 has the boxes 14053 and 14052, part 2 has 14044 and 14043, so they are
// looked up and not calculated.
constexpr int kHeightBoxes[CPageFormatDwg::kTextParts] = {14042, 14053, 14044, 14046, 14048, 14050};
constexpr int kColourBoxes[CPageFormatDwg::kTextParts] = {14041, 14052, 14043, 14045, 14047, 14049};
// Lowest and highest colour box. The span also holds height boxes such as 14042 and the factor
// 14051, so OnColourChanged has to look for the exact number and ignores the others.
constexpr int kFirstColourBox = 14041;
constexpr int kLastColourBox = 14052;
constexpr int kFactor = 14051;
constexpr int kFactorLabel = 14093;
// The labels of the text parts' rows, in the order of kHeightBoxes.
constexpr int kPartLabels[CPageFormatDwg::kTextParts] = {14087, 14088, 14089, 14090, 14091, 14092};
// The name of a height box: its row's label in the pattern.
constexpr UINT kStringHeightField = 99;
constexpr int kFirstSwitchRadio = 14108;
constexpr int kSecondSwitchRadio = 14109;
constexpr int kSwitchLabel = 14107;
constexpr int kTableStyleButton = 14098;
constexpr int kTableStyleLabel = 14097;
constexpr int kTableStyleName = 14099;

// Resource strings of the label 14097: for the table-object and other targets, for the drawing target.
constexpr UINT kStringTableStyle = 72;
constexpr UINT kStringDrawnTexts = 73;
constexpr int kFirstTableStyleVersion = 2005;

// A height as the box shows it.
CString HeightText(double height) {
  CString text;
  // A height of 2.5 becomes 2.500. DDX_CBString picks a list entry that begins with the text; the
  // entries of kHeights have one decimal, so none begins with three, and the box shows the stored
  // height itself.
  text.Format("%.3f", height);
  return text;
}

constexpr const char* kHeights[] = {"1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "5.0", "6.0", "7.0", "8.0", "9.0",
                                    "10.0", "12.0"};

}  // namespace

IMPLEMENT_DYNCREATE(CPageFormatDwg, CPropertyPage)

BEGIN_MESSAGE_MAP(CPageFormatDwg, CPropertyPage)
  ON_MESSAGE(kComboEntered, &CPageFormatDwg::OnHeightEntered)
  ON_BN_CLICKED(kFirstSwitchRadio, &CPageFormatDwg::OnSwitch)
  ON_BN_CLICKED(kSecondSwitchRadio, &CPageFormatDwg::OnSwitch)
  ON_BN_CLICKED(kTableStyleButton, &CPageFormatDwg::OnTableStyle)
  ON_CONTROL_RANGE(CBN_SELCHANGE, kFirstColourBox, kLastColourBox, &CPageFormatDwg::OnColourChanged)
END_MESSAGE_MAP()

CPageFormatDwg::CPageFormatDwg() : CPropertyPage(IDD) {}

CPageFormatDwg::~CPageFormatDwg() = default;

void CPageFormatDwg::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  for (int part = 0; part < kTextParts; ++part) {
    DDX_Control(pDX, kHeightBoxes[part], m_heightBoxes[part]);
    DDX_CBString(pDX, kHeightBoxes[part], m_heightTexts[part]);
    // Attaches the control alone. The colour is selected by SelectColour when loading and fetched
    // by GetSelectedColour in OnOK.
    DDX_Control(pDX, kColourBoxes[part], m_colourBoxes[part]);
  }
  DDX_Control(pDX, kFactor, m_factorEdit);
  DDX_Text(pDX, kFactor, m_factor);
  // Counts from the first radio button: 14108 gives 0 and 14109 gives 1, so the two must stay one
  // group in the dialog.
  DDX_Radio(pDX, kFirstSwitchRadio, m_switchChoice);
  DDX_Text(pDX, kTableStyleName, m_tableStyleName);
}

BOOL CPageFormatDwg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (m_evaluate == nullptr) return FALSE;
  // The colour lists have to be ready before LoadFromEvaluation selects the stored colours in
  // them.
  SetUpColourBoxes(m_images, m_colourBoxes);
  for (CEnterCombo& box : m_heightBoxes) {
    for (const char* height : kHeights) box.AddString(height);
  }
  LoadFromEvaluation();
  UpdateData(FALSE);
  return TRUE;
}

void CPageFormatDwg::LoadFromEvaluation() {
  if (m_evaluate == nullptr || m_hWnd == nullptr) return;
  const CQvDatOptionTabDwg& options = m_evaluate->m_dwgOptions;
  for (int part = 0; part < kTextParts; ++part) {
    // The result is kept for OnColourChanged, which hands it to TakeColourChoice at the next
    // choice.
    m_rememberedColour[part] = SelectColour(m_colourBoxes[part], options.m_parts[part].m_color);
    m_heightTexts[part] = HeightText(options.m_parts[part].m_height);
  }
  m_factor = DoubleToText(options.m_factor);
  m_switchChoice = options.m_switchC != 0 ? 1 : 0;
  m_tableStyleName = m_evaluate->m_tableStyleName.c_str();
  UpdateData(FALSE);
}

void CPageFormatDwg::OnOK() {
  // Cleared before the early return, so no refusal from an earlier call lingers.
  m_numberRefused = false;
  if (m_evaluate == nullptr) return;
  UpdateData(TRUE);
  CQvDatOptionTabDwg& options = m_evaluate->m_dwgOptions;
  const char* title = m_evaluate->m_messageTitle.c_str();
  // Writes the value only if its text is accepted. Otherwise the old number stays, the flag is set
  // and the remaining boxes are still read.
  const auto read = [&](const NumberBox& box, CString& text, double& value) {
    if (const auto number = ReadNumberBox(*this, title, box, text)) {
      value = *number;
    } else {
      m_numberRefused = true;
    }
  };
  read({kFactor, FieldName(*this, kFactorLabel), DoubleToText(options.m_factor), NumberRange::kAboveZero}, m_factor,
       options.m_factor);
  for (int part = 0; part < kTextParts; ++part) {
    CQvDatOptionEntDwg& entry = options.m_parts[part];
    entry.m_color = GetSelectedColour(m_colourBoxes[part]);
    read({kHeightBoxes[part], FieldName(*this, kPartLabels[part], kStringHeightField), HeightText(entry.m_height),
          NumberRange::kAboveZero},
         m_heightTexts[part], entry.m_height);
  }
  options.m_switchC = m_switchChoice == 0 ? 0 : 1;
  // The table style's name is not written back: this page only shows it, and choosing one is left
  // to the owner through OnTableStyle.
  CPropertyPage::OnOK();
}

void CPageFormatDwg::SetExportKind(QvDatTableType::QvTabExport kind) {
  const bool drawing = kind == QvDatTableType::exportDrawing;
  for (int part = 0; part < kTextParts; ++part) {
    EnableControls(*this, {kHeightBoxes[part], kColourBoxes[part]}, drawing);
  }
  EnableControls(*this, {14087, 14088, 14089, 14090, 14091, 14092, 14093, 14095, 14096, kFactor}, drawing);
  CString label;
  // One label serves both uses, so its text changes together with the controls shown and hidden
  // below.
  label.LoadString(drawing ? kStringDrawnTexts : kStringTableStyle);
  SetDlgItemText(kTableStyleLabel, label);
  ShowControls(*this, {kTableStyleButton, kTableStyleName}, !drawing);
  ShowControls(*this, {kSwitchLabel, kFirstSwitchRadio, kSecondSwitchRadio}, drawing);
  // The table style's button and name are hidden for this target, so the label alone needs
  // enabling and the version plays no part.
  if (drawing) {
    EnableControls(*this, {kTableStyleLabel}, true);
    return;
  }
  // With exportDrawingMode4, version 2004 leaves the table style controls visible but disabled,
  // and 2005 enables them. Without an evaluation they are disabled too.
  const bool tableStyle = kind == QvDatTableType::exportDrawingMode4 && m_evaluate != nullptr &&
                          m_evaluate->m_cadVersion >= kFirstTableStyleVersion;
  EnableControls(*this, {kTableStyleButton, kTableStyleLabel, kTableStyleName}, tableStyle);
}

// Reports only; OnOK fetches the typed height with UpdateData(TRUE).
LRESULT CPageFormatDwg::OnHeightEntered(WPARAM, LPARAM) {
  PostToOwner(m_owner, WM_EVAL_CHANGED);
  return 0;
}

void CPageFormatDwg::OnSwitch() { PostToOwner(m_owner, WM_EVAL_CHANGED); }

void CPageFormatDwg::OnColourChanged(UINT id) {
  for (int part = 0; part < kTextParts; ++part) {
    if (kColourBoxes[part] != static_cast<int>(id)) continue;
    TakeColourChoice(m_colourBoxes[part], m_rememberedColour[part], m_askOtherColour, this);
    PostToOwner(m_owner, WM_EVAL_CHANGED);
  }
}

void CPageFormatDwg::OnTableStyle() { PostToOwner(m_owner, WM_EVAL_TABLE_STYLE); }

}  // namespace qor::evaluate::ui
