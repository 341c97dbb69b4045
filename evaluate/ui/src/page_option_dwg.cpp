/*
 * Edits the layout options of an export: sheet size, row counts, the use, colour and weight of the
 * line parts, and a number whose meaning changes with the target. LoadFromEvaluation brings the
 * stored options into the members and controls; OnOK checks them and writes them back. In between,
 * the handlers keep members and enabled controls in step and report to m_owner. Enabling depends
 * on the export kind and on members such as m_use and m_sheetChoice, so these must be current when
 * SetExportKind runs.
 */
#include "evaluate/ui/page_option_dwg.h"

#include <optional>
#include <string_view>

#include "combo_entries.h"
#include "evaluate/ui/line_weight_box.h"
#include "evaluate/ui/page_messages.h"
#include "host_api/decimal_text.h"
#include "mfc/data_exchange.h"
#include "number_box.h"
#include "page_controls.h"
#include "win/control_button.h"
#include "win/control_combobox.h"

namespace qor::evaluate::ui {

namespace {

using Kind = QvDatTableType::QvTabExport;

// The line parts 6 to 10: drawn, colour and line-weight controls.
constexpr int kUseBoxes[CPageOptionDwg::kLineParts] = {14028, 14029, 14043, 14045, 14049};
// Entry i of kUseBoxes, kColourBoxes and kWeightBoxes is one line part, stored in
// m_parts[kFirstLinePart + i]. The colour numbers must ascend, because the message map uses the
// first and the last as the ends of a range.
constexpr int kColourBoxes[CPageOptionDwg::kLineParts] = {14039, 14040, 14044, 14046, 14050};
constexpr int kWeightBoxes[CPageOptionDwg::kLineParts] = {14059, 14023, 14024, 14025, 14026};
// The last line part stands apart: its controls are enabled only while none of the line parts
// before it is used.
constexpr int kLastPart = CPageOptionDwg::kLineParts - 1;

constexpr int kFirstSheetRadio = 14030;
constexpr int kLastStandardSheetRadio = 14033;
constexpr int kCustomSheetRadio = 14034;
// The radio buttons 14030 to 14034 give the choices 0 to 4. Choices 0 to 3 stand for the paper
// formats 1 to 4, and the custom choice 4 for paper format 0.
constexpr int kCustomChoice = 4;
constexpr int kSheetSize = 14035;
constexpr int kSwitchA = 14027;
constexpr int kValueA = 14036;
constexpr int kValueB = 14037;
constexpr int kValueC = 14038;
constexpr int kValueBoxes[] = {kValueA, kValueB, kValueC};
constexpr int kValueLabels[] = {14087, 14088, 14089};
constexpr int kSwitchB = 14052;
constexpr int kWordLabel = 14080;
constexpr int kFirstWordRadio = 14081;
constexpr int kSecondWordRadio = 14082;
constexpr int kNumberLabel = 14079;
constexpr int kNumber = 14078;
constexpr int kFlag = 14109;
constexpr int kNumberCLabel = 14110;
constexpr int kNumberC = 14083;
constexpr int kNumberDLabel = 14086;
constexpr int kNumberD = 14077;
constexpr int kTableStyleButton = 14098;
constexpr int kTableStyleLabel = 14097;
constexpr int kTableStyleName = 14099;

// Resource strings of the number's label: any other target, spreadsheets, drawings.
constexpr UINT kStringNumberOther = 32;
constexpr UINT kStringNumberSpreadsheet = 33;
constexpr UINT kStringNumberDrawing = 35;
// The name of the custom sheet size box, and the refusal of a text that is no width and height.
constexpr UINT kStringSheetField = 115;
constexpr UINT kStringNotASheetSize = 116;

// Lower limit that OnOK puts on m_dwgNumberD.
constexpr double kLeastNumberD = 0.2;
constexpr int kFirstTableStyleVersion = 2005;

bool IsSpreadsheet(Kind kind) { return kind == QvDatTableType::exportExcel || kind == QvDatTableType::exportOpenOffice; }
// Both drawing targets share the sheet, row and scale settings. The line parts and number D belong
// to exportDrawing alone, which SetExportKind tests separately.
bool IsDrawing(Kind kind) {
  return kind == QvDatTableType::exportDrawing || kind == QvDatTableType::exportDrawingMode4;
}

CString SheetText(double width, double height) {
  CString text;
  // Rounds to whole numbers: 420 by 297 gives 420x297, the form that ReadSheetSize takes apart
  // again.
  text.Format("%.0fx%.0f", width, height);
  return text;
}

// Widens with the sign, so a negative value such as -3 survives as entry data; OnOK goes back
// through INT_PTR and gets -3 again.
DWORD_PTR DataOf(int value) { return static_cast<DWORD_PTR>(static_cast<INT_PTR>(value)); }

}  // namespace

// In the message map the use boxes of the first four line parts lead to OnLinePartUse, since they
// decide whether the last part is enabled. The last part's own box affects no other control and
// only has its state read.
IMPLEMENT_DYNCREATE(CPageOptionDwg, CPropertyPage)

BEGIN_MESSAGE_MAP(CPageOptionDwg, CPropertyPage)
  ON_CONTROL_RANGE(BN_CLICKED, kFirstSheetRadio, kLastStandardSheetRadio, &CPageOptionDwg::OnStandardSheet)
  ON_BN_CLICKED(kCustomSheetRadio, &CPageOptionDwg::OnCustomSheet)
  ON_BN_CLICKED(kSwitchA, &CPageOptionDwg::OnSwitchA)
  ON_BN_CLICKED(kUseBoxes[0], &CPageOptionDwg::OnLinePartUse)
  ON_BN_CLICKED(kUseBoxes[1], &CPageOptionDwg::OnLinePartUse)
  ON_BN_CLICKED(kUseBoxes[2], &CPageOptionDwg::OnLinePartUse)
  ON_BN_CLICKED(kUseBoxes[3], &CPageOptionDwg::OnLinePartUse)
  ON_BN_CLICKED(kUseBoxes[kLastPart], &CPageOptionDwg::OnExchangeOnly)
  ON_BN_CLICKED(kSwitchB, &CPageOptionDwg::OnExchangeOnly)
  ON_BN_CLICKED(kFlag, &CPageOptionDwg::OnFlag)
  ON_BN_CLICKED(kFirstWordRadio, &CPageOptionDwg::OnWordChoice)
  ON_BN_CLICKED(kSecondWordRadio, &CPageOptionDwg::OnWordChoice)
  ON_BN_CLICKED(kTableStyleButton, &CPageOptionDwg::OnTableStyle)
  ON_MESSAGE(kComboEntered, &CPageOptionDwg::OnWeightEntered)
  ON_MESSAGE(kNumberEntered, &CPageOptionDwg::OnNumberEntered)
  ON_CONTROL_RANGE(CBN_SELCHANGE, kColourBoxes[0], kColourBoxes[kLastPart], &CPageOptionDwg::OnColourChanged)
END_MESSAGE_MAP()

CPageOptionDwg::CPageOptionDwg() : CPropertyPage(IDD) { m_numberEdit.m_commitMessage = kNumberEntered; }

CPageOptionDwg::~CPageOptionDwg() = default;

void CPageOptionDwg::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  for (int part = 0; part < kLineParts; ++part) {
    DDX_Control(pDX, kColourBoxes[part], m_colourBoxes[part]);
    DDX_Control(pDX, kWeightBoxes[part], m_weightBoxes[part]);
    DDX_Check(pDX, kUseBoxes[part], m_use[part]);
  }
  DDX_Control(pDX, kSheetSize, m_sheetSizeEdit);
  DDX_Control(pDX, kValueA, m_valueEdits[0]);
  DDX_Control(pDX, kValueB, m_valueEdits[1]);
  DDX_Control(pDX, kValueC, m_valueEdits[2]);
  DDX_Control(pDX, kNumber, m_numberEdit);
  DDX_Control(pDX, kNumberC, m_numberCEdit);
  DDX_Control(pDX, kNumberD, m_numberDEdit);
  // Counts from 14030. A value of -1 leaves the buttons all unset, as for a stored format outside
  // 0 to 4.
  DDX_Radio(pDX, kFirstSheetRadio, m_sheetChoice);
  DDX_Text(pDX, kSheetSize, m_sheetSize);
  DDX_Check(pDX, kSwitchA, m_switchA);
  for (int i = 0; i < 3; ++i) DDX_Text(pDX, kValueBoxes[i], m_valueTexts[i]);
  DDX_Check(pDX, kSwitchB, m_switchB);
  DDX_Radio(pDX, kFirstWordRadio, m_wordChoice);
  // The label is exchanged like a text box, so the wording that SetExportKind puts into
  // m_numberLabel reaches the dialog with the next UpdateData(FALSE).
  DDX_Text(pDX, kNumberLabel, m_numberLabel);
  DDX_Text(pDX, kNumber, m_numberText);
  DDX_Check(pDX, kFlag, m_flag);
  DDX_Text(pDX, kNumberC, m_numberCText);
  DDX_Text(pDX, kNumberD, m_numberDText);
  DDX_Text(pDX, kTableStyleName, m_tableStyleName);
}

BOOL CPageOptionDwg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (m_evaluate == nullptr) return FALSE;
  // Colour and weight lists are filled first, because LoadFromEvaluation selects entries in them.
  SetUpColourBoxes(m_images, m_colourBoxes);
  for (CEnterCombo& box : m_weightBoxes) FillLineWeightBox(box);
  LoadFromEvaluation();
  UpdateData(FALSE);
  return TRUE;
}

void CPageOptionDwg::LoadFromEvaluation() {
  if (m_evaluate == nullptr || m_hWnd == nullptr) return;
  const CQvDatOptionTabDwg& options = m_evaluate->m_dwgOptions;
  m_switchA = options.m_switchA ? 1 : 0;
  for (int part = 0; part < kLineParts; ++part) m_use[part] = options.m_parts[kFirstLinePart + part].m_use ? 1 : 0;
  m_switchB = options.m_switchB ? 1 : 0;
  m_tableStyleName = m_evaluate->m_tableStyleName.c_str();
  // Enabling follows the stored options alone here. SetExportKind sets the same controls by target
  // as well, and the later of the two calls wins.
  EnableValues(m_switchA == 1);

  const int format = options.m_paperFormat;
  // Format 0 gives choice 4, format 3 gives 2 and format 9 gives -1. With -1, OnOK leaves the
  // stored format as it is.
  m_sheetChoice = format == 0 ? kCustomChoice : (format >= 1 && format <= 4 ? format - 1 : -1);
  if (format == 0) {
    m_sheetWidth = options.m_paperWidth;
    m_sheetHeight = options.m_paperHeight;
  } else {
    SizeFromFormat(format);
  }
  EnableControls(*this, {kSheetSize}, format == 0);
  m_sheetSize = SheetText(m_sheetWidth, m_sheetHeight);

  m_valueTexts[1] = NumberText(options.m_valueB);
  m_valueTexts[2] = NumberText(options.m_valueC);
  m_valueTexts[0] = NumberText(options.m_valueA);
  for (int part = 0; part < kLineParts; ++part) {
    const CQvDatOptionEntDwg& entry = options.m_parts[kFirstLinePart + part];
    m_rememberedColour[part] = SelectColour(m_colourBoxes[part], entry.m_color);
    SelectEntryWithData(m_weightBoxes[part], DataOf(entry.m_lineWeight));
  }
  EnableLastPart(!AnyOfFirstPartsUsed());

  // Drawing and spreadsheet numbers are held apart, so a change of target does not mix a scale
  // with a count of rows. The single box shows the one that fits m_exportKind.
  m_drawingValue = m_evaluate->m_dwgNumberA;
  m_spreadsheetValue = m_evaluate->m_dwgNumberB;
  m_flag = m_evaluate->m_dwgFlag ? 1 : 0;
  m_numberCText = NumberText(m_evaluate->m_dwgNumberC);
  // For a target that is neither drawing nor spreadsheet, such as Word, m_numberText is left
  // alone.
  if (IsDrawing(m_exportKind)) m_numberText = NumberText(m_drawingValue);
  if (IsSpreadsheet(m_exportKind)) m_numberText = NumberText(m_spreadsheetValue);
  m_numberDText = NumberText(m_evaluate->m_dwgNumberD);
  // The Word choice shows what is stored, so that applying the page keeps it.
  m_wordChoice = m_evaluate->m_dwgSwitch != 0 ? 1 : 0;
  UpdateData(FALSE);
}

void CPageOptionDwg::OnOK() {
  m_numberRefused = false;
  if (m_evaluate == nullptr) return;
  UpdateData(TRUE);
  // Stores an accepted number and otherwise keeps the old one and sets the flag, so one refused
  // box does not stop the others from being read.
  const auto read = [this](const NumberBox& box, CString& text, double& value) {
    if (const auto number = ReadNumberBox(*this, m_evaluate->m_messageTitle.c_str(), box, text)) {
      value = *number;
    } else {
      m_numberRefused = true;
    }
  };
  CQvDatOptionTabDwg& options = m_evaluate->m_dwgOptions;
  options.m_switchA = m_switchA == 1;
  options.m_switchB = m_switchB == 1;
  for (int part = 0; part < kLineParts; ++part) options.m_parts[kFirstLinePart + part].m_use = m_use[part] == 1;

  // Choice 2 stores format 3, for example. A choice of -1 matches neither test and keeps the
  // stored format.
  if (m_sheetChoice >= 0 && m_sheetChoice < kCustomChoice) options.m_paperFormat = m_sheetChoice + 1;
  if (m_sheetChoice == kCustomChoice) options.m_paperFormat = 0;
  m_evaluate->m_dwgSwitch = m_wordChoice != 0 ? 1 : 0;
  // Has to run before the size is stored: ReadSheetSize replaces m_sheetWidth and m_sheetHeight
  // only if the text is good, so after a refusal the last good size is stored.
  if (options.m_paperFormat == 0 && !ReadSheetSize()) m_numberRefused = true;
  options.m_paperWidth = m_sheetWidth;
  options.m_paperHeight = m_sheetHeight;

  // The pointers let one loop check and store all three values; index i picks the box, label, text
  // and target together.
  double* const values[] = {&options.m_valueA, &options.m_valueB, &options.m_valueC};
  for (int i : {1, 2, 0}) {
    // The rows of the first and of each next part, and the gap between two parts.
    const NumberRange range = i == 2 ? NumberRange::kZeroOrMore : NumberRange::kOneOrMore;
    read({kValueBoxes[i], FieldName(*this, kValueLabels[i]), NumberText(*values[i]), range}, m_valueTexts[i],
         *values[i]);
  }
  for (int part = 0; part < kLineParts; ++part) {
    CQvDatOptionEntDwg& entry = options.m_parts[kFirstLinePart + part];
    entry.m_color = GetSelectedColour(m_colourBoxes[part]);
    // Without a selection GetCurSel gives -1, and the stored line weight stays.
    const int selected = m_weightBoxes[part].GetCurSel();
    if (selected >= 0) entry.m_lineWeight = static_cast<int>(static_cast<INT_PTR>(m_weightBoxes[part].GetItemData(selected)));
  }
  // Taken from the two members and not from m_numberText: a number typed in the box counts once
  // OnNumberEntered has accepted it.
  m_evaluate->m_dwgNumberA = m_drawingValue;
  m_evaluate->m_dwgNumberB = m_spreadsheetValue;
  read({kNumberC, FieldName(*this, kNumberCLabel), NumberText(m_evaluate->m_dwgNumberC)}, m_numberCText,
       m_evaluate->m_dwgNumberC);
  m_evaluate->m_dwgFlag = m_flag == 1;
  // Read into a local, so the limit applies before anything is stored. An accepted 0.1 becomes
  // 0.2, and so does a stored 0.1 when the new text is refused.
  double numberD = m_evaluate->m_dwgNumberD;
  read({kNumberD, FieldName(*this, kNumberDLabel), NumberText(numberD)}, m_numberDText, numberD);
  if (numberD < kLeastNumberD) {
    numberD = kLeastNumberD;
    m_numberDText = NumberText(numberD);
  }
  m_evaluate->m_dwgNumberD = numberD;
  CPropertyPage::OnOK();
}

// Splits m_sheetSize at the first x: for 420x297 split is 3, Left(3) gives 420 and Mid(4) gives
// 297. A text without an x, such as 420, or with a zero side, such as 0x297, is refused with a
// message, and the members keep the last good size.
bool CPageOptionDwg::ReadSheetSize() {
  // Width, the letter x, height: each a number as the other boxes take it.
  const int split = m_sheetSize.FindOneOf("xX");
  // The view points into text, and the temporaries from Left and Mid live until the call has
  // ended. The result is a number of its own, so nothing refers to them afterwards.
  const auto number = [](const CString& text) {
    return ReadTypedNumber(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
  };
  const std::optional<double> width = split >= 0 ? number(m_sheetSize.Left(split)) : std::nullopt;
  const std::optional<double> height = split >= 0 ? number(m_sheetSize.Mid(split + 1)) : std::nullopt;
  // A sheet has a width and a height.
  if (width && height && *width > 0 && *height > 0) {
    m_sheetWidth = *width;
    m_sheetHeight = *height;
    return true;
  }
  CString field;
  field.LoadString(kStringSheetField);
  CString format;
  format.LoadString(kStringNotASheetSize);
  CString message;
  message.Format(format, field.GetString(), m_sheetSize.GetString());
  RefuseBoxText(*this, m_evaluate->m_messageTitle.c_str(), {kSheetSize, field, SheetText(m_sheetWidth, m_sheetHeight)},
                m_sheetSize, message);
  return false;
}

// Enables the controls that apply to the target and picks its number and label. It works from the
// members, so a handler calls UpdateData(TRUE) before it. Number and label change in the members
// alone; the dialog shows them at the next UpdateData(FALSE).
void CPageOptionDwg::SetExportKind(QvDatTableType::QvTabExport kind) {
  m_exportKind = kind;
  // Relies on the order of the enum, with exportExcel as the lower and exportOpenOffice as the
  // upper end. For a kind outside them the number, the flag and the Word choice keep their state.
  const bool known = kind >= QvDatTableType::exportExcel && kind <= QvDatTableType::exportOpenOffice;
  const bool spreadsheet = IsSpreadsheet(kind);
  const bool drawingLike = IsDrawing(kind);
  const bool drawing = kind == QvDatTableType::exportDrawing;
  if (known) {
    EnableControls(*this, {kWordLabel, kFirstWordRadio, kSecondWordRadio}, kind == QvDatTableType::exportWord);
    EnableControls(*this, {kNumberLabel, kNumber}, spreadsheet || drawingLike);
    UINT label = kStringNumberOther;
    // Stays 1 for targets without a number of their own, such as Word, whose box is disabled.
    double number = 1.0;
    if (spreadsheet) {
      label = kStringNumberSpreadsheet;
      number = m_spreadsheetValue;
    } else if (drawingLike) {
      label = kStringNumberDrawing;
      number = m_drawingValue;
    }
    m_numberText = NumberText(number);
    m_numberLabel.LoadString(label);
    EnableControls(*this, {kFlag}, spreadsheet || drawingLike);
    // Number C needs both a spreadsheet target and the flag, which is why OnFlag runs this method
    // again with the same kind.
    EnableControls(*this, {kNumberCLabel, kNumberC}, spreadsheet && m_flag == 1);
    EnableControls(*this, {kNumberDLabel, kNumberD}, drawing);
  }
  for (int part = 0; part < kLastPart; ++part) {
    EnableControls(*this, {kUseBoxes[part], kColourBoxes[part], kWeightBoxes[part]}, drawing);
  }
  EnableLastPart(drawing && !AnyOfFirstPartsUsed());
  EnableControls(*this, {kSwitchA, kSwitchB, kFirstSheetRadio, 14031, 14032, kLastStandardSheetRadio, kCustomSheetRadio},
                 drawingLike);
  // With a standard sheet the size follows from the format, so it is shown but cannot be typed.
  EnableControls(*this, {kSheetSize}, drawingLike && m_sheetChoice == kCustomChoice);
  EnableValues(drawingLike && m_switchA == 1);
  const bool tableStyle = kind == QvDatTableType::exportDrawingMode4 && m_evaluate != nullptr &&
                          m_evaluate->m_cadVersion >= kFirstTableStyleVersion;
  EnableControls(*this, {kTableStyleButton, kTableStyleLabel, kTableStyleName}, tableStyle);
}

// The first exchange fetches the new choice: choice 1 loads the size of format 2. The second shows
// its text in place of any custom size typed before.
void CPageOptionDwg::OnStandardSheet(UINT) {
  UpdateData(TRUE);
  if (m_sheetChoice >= 0 && m_sheetChoice < kCustomChoice) SizeFromFormat(m_sheetChoice + 1);
  m_sheetSize = SheetText(m_sheetWidth, m_sheetHeight);
  EnableControls(*this, {kSheetSize}, false);
  UpdateData(FALSE);
  Changed();
}

// The size text is kept, so typing starts from the size shown last; OnOK takes the new text apart.
void CPageOptionDwg::OnCustomSheet() {
  UpdateData(TRUE);
  EnableControls(*this, {kSheetSize}, true);
  UpdateData(FALSE);
  Changed();
}

void CPageOptionDwg::OnSwitchA() {
  UpdateData(TRUE);
  EnableValues(m_switchA == 1);
  Changed();
}

void CPageOptionDwg::OnLinePartUse() {
  // The exchange must come first, because AnyOfFirstPartsUsed looks at m_use and not at the boxes.
  UpdateData(TRUE);
  EnableLastPart(!AnyOfFirstPartsUsed());
  Changed();
}

void CPageOptionDwg::OnExchangeOnly() {
  UpdateData(TRUE);
  Changed();
}

void CPageOptionDwg::OnFlag() {
  UpdateData(TRUE);
  SetExportKind(m_exportKind);
  Changed();
}

// No exchange is needed to report; OnOK reads the radio buttons itself.
void CPageOptionDwg::OnWordChoice() { Changed(); }

LRESULT CPageOptionDwg::OnWeightEntered(WPARAM, LPARAM) {
  UpdateData(TRUE);
  Changed();
  return 0;
}

// Runs on the commit message that the constructor gives to m_numberEdit. The text goes to
// m_drawingValue or m_spreadsheetValue depending on the target, and a refused text leaves that
// number unchanged.
LRESULT CPageOptionDwg::OnNumberEntered(WPARAM, LPARAM) {
  UpdateData(TRUE);
  double* const value = IsDrawing(m_exportKind) ? &m_drawingValue
                        : IsSpreadsheet(m_exportKind) ? &m_spreadsheetValue
                                                      : nullptr;
  // With other targets there is no number to store, so the text is not checked.
  if (value != nullptr && m_evaluate != nullptr) {
    // The drawing's scale, or the spreadsheet's rows per sheet.
    const NumberBox box{kNumber, FieldName(*this, kNumberLabel), NumberText(*value),
                        IsDrawing(m_exportKind) ? NumberRange::kAboveZero : NumberRange::kOneOrMore};
    const auto number = ReadNumberBox(*this, m_evaluate->m_messageTitle.c_str(), box, m_numberText);
    if (number) *value = *number;
  }
  // Read again, so that the members match what the box holds after the check.
  UpdateData(TRUE);
  Changed();
  return 0;
}

void CPageOptionDwg::OnColourChanged(UINT id) {
  for (int part = 0; part < kLineParts; ++part) {
    // The range of the message map also spans use boxes such as 14043, so the exact number is
    // looked up.
    if (kColourBoxes[part] != static_cast<int>(id)) continue;
    TakeColourChoice(m_colourBoxes[part], m_rememberedColour[part], m_askOtherColour, this);
    Changed();
  }
}

// The owner deals with the table style; a new name appears here when LoadFromEvaluation runs.
void CPageOptionDwg::OnTableStyle() { PostToOwner(m_owner, WM_EVAL_TABLE_STYLE); }

void CPageOptionDwg::EnableValues(bool enable) {
  EnableControls(*this, {kValueA, kValueC, kValueB, kValueLabels[0], kValueLabels[1], kValueLabels[2]}, enable);
}

void CPageOptionDwg::EnableLastPart(bool enable) {
  EnableControls(*this, {kUseBoxes[kLastPart], kColourBoxes[kLastPart], kWeightBoxes[kLastPart]}, enable);
}

// Needs m_use to be current. Uses of 0, 0, 1, 0, 0 give true, while 0, 0, 0, 0, 1 give false,
// since the last part does not count.
bool CPageOptionDwg::AnyOfFirstPartsUsed() const {
  for (int part = 0; part < kLastPart; ++part) {
    if (m_use[part] == 1) return true;
  }
  return false;
}

void CPageOptionDwg::SizeFromFormat(int format) {
  const std::optional<QvSheetSize> size = StandardSheetSize(format);
  // For a format without a standard size the previous width and height stay.
  if (!size) return;
  m_sheetWidth = size->width;
  m_sheetHeight = size->height;
}

void CPageOptionDwg::Changed() { PostToOwner(m_owner, WM_EVAL_CHANGED); }

}  // namespace qor::evaluate::ui
