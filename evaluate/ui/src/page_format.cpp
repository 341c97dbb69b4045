/*
 * Edits the size, bold and italic of several fonts, plus the decimal separator and the letter
 * case, all held in the evaluation behind m_evaluate. LoadFromEvaluation copies the stored values
 * into the page's members, and UpdateData(FALSE) carries them to the controls; OnOK goes the other
 * way and checks the texts before it stores them. m_evaluate has to be set before the dialog is
 * created, because OnInitDialog fills the lists and loads the values only with it. Until OnOK the
 * evaluation stays as it is: the handlers just report WM_EVAL_CHANGED to m_owner.
 */
#include "evaluate/ui/page_format.h"

#include "combo_entries.h"
#include "evaluate/number_text.h"
#include "evaluate/ui/page_messages.h"
#include "mfc/data_exchange.h"
#include "number_box.h"
#include "page_controls.h"
#include "win/control_button.h"

namespace qor::evaluate::ui {

namespace {

// Row i: size box 14022 + 3i, bold box 14023 + 3i, italic box 14024 + 3i, label 14087 + i.
constexpr int kFirstSizeBox = 14022;
constexpr int kFirstLabel = 14087;
constexpr int kSeparatorBox = 14076;
constexpr int kCaseBox = 14112;
// A character that can stand between a number's whole part and its decimals.
bool UsableSeparator(char c) { return !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != ' ' && c != '\t'; }
constexpr UINT kStringNoSeparator = 1281;
constexpr UINT kStringSeparatorField = 1282;
// With seven rows this is 14022 + 21 - 1 = 14042, the italic box of the last row. The range from
// kFirstSizeBox also spans the size boxes, but BN_CLICKED is a button notification, so combo boxes
// do not set off OnStyleClicked.
constexpr int kLastStyleBox = kFirstSizeBox + 3 * CPageFormat::kFontRows - 1;

int SizeBox(int row) { return kFirstSizeBox + 3 * row; }
int BoldBox(int row) { return SizeBox(row) + 1; }
int ItalicBox(int row) { return SizeBox(row) + 2; }

// Ties each row of controls to the font it edits. Loading and storing both go through this table,
// so its order must match the rows of the dialog: row 2 is Title, with size box 14028 and label
// 14089.
constexpr CQvDatFont CQvDatOptionFont::* kRowFonts[CPageFormat::kFontRows] = {
    &CQvDatOptionFont::PageHeader, &CQvDatOptionFont::ProjectData, &CQvDatOptionFont::Title,
    &CQvDatOptionFont::Content,    &CQvDatOptionFont::Total,       &CQvDatOptionFont::PageFooter,
    &CQvDatOptionFont::ColumnName,
};

// Suggestions for the lists: a typed size that is missing here, such as 13, is stored too if
// ReadNumberBox accepts it.
constexpr const char* kSizes[] = {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36",
                                  "48", "72"};

// Resource strings of the letter cases, in the order of QvCharCaseType.
constexpr UINT kStringCaseFirst = 85;
// The name of a size box: its row's label in the pattern.
constexpr UINT kStringSizeField = 98;
constexpr int kCaseCount = 4;

}  // namespace

IMPLEMENT_DYNCREATE(CPageFormat, CPropertyPage)

BEGIN_MESSAGE_MAP(CPageFormat, CPropertyPage)
  ON_MESSAGE(kComboEntered, &CPageFormat::OnSizeEntered)
  ON_CONTROL_RANGE(BN_CLICKED, kFirstSizeBox, kLastStyleBox, &CPageFormat::OnStyleClicked)
  ON_CBN_SELCHANGE(kSeparatorBox, &CPageFormat::OnSelectionChanged)
  ON_CBN_SELCHANGE(kCaseBox, &CPageFormat::OnSelectionChanged)
END_MESSAGE_MAP()

CPageFormat::CPageFormat() : CPropertyPage(IDD) {}

CPageFormat::~CPageFormat() = default;

void CPageFormat::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  for (int row = 0; row < kFontRows; ++row) {
    DDX_Control(pDX, SizeBox(row), m_sizeBoxes[row]);
    // Shown exactly as stored: a prefix match would show a stored 2 as the list's 20.
    DDX_CBStringExact(pDX, SizeBox(row), m_sizeTexts[row]);
    DDX_Check(pDX, BoldBox(row), m_bold[row]);
    DDX_Check(pDX, ItalicBox(row), m_italic[row]);
  }
  DDX_Control(pDX, kSeparatorBox, m_separatorBox);
  DDX_CBString(pDX, kSeparatorBox, m_separator);
  DDX_Control(pDX, kCaseBox, m_caseBox);
}

BOOL CPageFormat::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The base call has already run DoDataExchange, which attaches the box members to their
  // controls; the AddString calls below rely on that.
  if (m_evaluate == nullptr) return FALSE;
  for (CEnterCombo& box : m_sizeBoxes) {
    for (const char* size : kSizes) box.AddString(size);
  }
  for (int kind = 0; kind < kCaseCount; ++kind) {
    CString text;
    // String number and entry data both follow the kind: kind 2 gets string 87 and data 2. Loading
    // and storing go by the data, not by the place in the list.
    text.LoadString(kStringCaseFirst + static_cast<UINT>(kind));
    AddEntryWithData(m_caseBox, text, static_cast<DWORD_PTR>(kind));
  }
  LoadFromEvaluation();
  UpdateData(FALSE);
  return TRUE;
}

void CPageFormat::LoadFromEvaluation() {
  // UpdateData needs a window, so a call before the page is created does nothing; OnInitDialog
  // loads the values later.
  if (m_evaluate == nullptr || m_hWnd == nullptr) return;
  for (int row = 0; row < kFontRows; ++row) {
    const CQvDatFont& font = m_evaluate->m_fonts.*kRowFonts[row];
    m_sizeTexts[row] = DoubleToText(font.m_size);
    m_bold[row] = font.m_bold ? 1 : 0;
    m_italic[row] = font.m_italic ? 1 : 0;
  }
  m_separator = CString(m_evaluate->m_decimalSeparator, 1);
  // DoDataExchange attaches the case box but exchanges no value for it, so the selection is set
  // here and read directly in OnOK.
  SelectEntryWithData(m_caseBox, static_cast<DWORD_PTR>(m_evaluate->m_charCaseType));
  UpdateData(FALSE);
}

void CPageFormat::OnOK() {
  // Cleared first, so that the flag describes this call alone.
  m_numberRefused = false;
  if (m_evaluate == nullptr) return;
  UpdateData(TRUE);
  for (int row = 0; row < kFontRows; ++row) {
    CQvDatFont& font = m_evaluate->m_fonts.*kRowFonts[row];
    // A refused text leaves font.m_size as it was. The loop still stores this row's bold and
    // italic and goes on to the other rows.
    const NumberBox box{SizeBox(row), FieldName(*this, kFirstLabel + row, kStringSizeField), DoubleToText(font.m_size),
                        NumberRange::kAboveZero};
    if (const auto size = ReadNumberBox(*this, m_evaluate->m_messageTitle.c_str(), box, m_sizeTexts[row])) {
      font.m_size = *size;
    } else {
      m_numberRefused = true;
    }
    font.m_bold = m_bold[row] == 1;
    font.m_italic = m_italic[row] == 1;
  }
  // The separator of the decimals is the first character of the box's text (an emptied box keeps the point): any
  // but a digit, a sign or a blank, with which a number would read as another (2.50 m written 2050).
  const char separator = m_separator.IsEmpty() ? '.' : m_separator[0];
  // The text ",x" gives a comma and is accepted; "5" is refused and the stored separator stays.
  if (!UsableSeparator(separator)) {
    CString format, field;
    format.LoadString(kStringNoSeparator);
    field.LoadString(kStringSeparatorField);
    CString message;
    message.Format(format, field.GetString(), m_separator.GetString());
    const NumberBox box{kSeparatorBox, CString(), CString(m_evaluate->m_decimalSeparator, 1)};
    RefuseBoxText(*this, m_evaluate->m_messageTitle.c_str(), box, m_separator, message);
    m_numberRefused = true;
  } else {
    m_evaluate->m_decimalSeparator = separator;
  }
  const int selected = m_caseBox.GetCurSel();
  // GetCurSel gives -1 when nothing is selected; the stored case type is then kept.
  if (selected >= 0) {
    m_evaluate->m_charCaseType = static_cast<QvDatTableType::QvCharCaseType>(m_caseBox.GetItemData(selected));
  }
  // Reached after a refusal too: the accepted values are stored by now, and the caller learns of
  // the rest from m_numberRefused.
  CPropertyPage::OnOK();
}

// The font rows and their labels are enabled for the three office targets and disabled otherwise.
// The separator and the letter case do not depend on the target.
void CPageFormat::SetExportKind(QvDatTableType::QvTabExport kind) {
  const bool office = kind == QvDatTableType::exportExcel || kind == QvDatTableType::exportWord ||
                      kind == QvDatTableType::exportOpenOffice;
  for (int row = 0; row < kFontRows; ++row) {
    EnableControls(*this, {SizeBox(row), BoldBox(row), ItalicBox(row), kFirstLabel + row}, office);
  }
}

// The typed size is not fetched here; OnOK reads it with its own UpdateData(TRUE).
LRESULT CPageFormat::OnSizeEntered(WPARAM, LPARAM) {
  PostToOwner(m_owner, WM_EVAL_CHANGED);
  return 0;
}

void CPageFormat::OnStyleClicked(UINT) {
  UpdateData(TRUE);
  PostToOwner(m_owner, WM_EVAL_CHANGED);
}

void CPageFormat::OnSelectionChanged() {
  UpdateData(TRUE);
  PostToOwner(m_owner, WM_EVAL_CHANGED);
}

}  // namespace qor::evaluate::ui
