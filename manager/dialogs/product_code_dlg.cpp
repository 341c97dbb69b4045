/*
 * Fills the boxes from one code list entry, or leaves them empty for a new one, and on OK takes
 * the typed values through a chain of checks before storing them. OnOK first copies code and
 * number into m_code and m_number; the search with FindClash and the write in Store both work from
 * these copies, so they must be set by then. A refusal or a failed store returns without ending
 * the dialog, which leaves the typed text in place for another try. The rule on negative numbers
 * is applied when the number box is set up and again at OK.
 */
#include "product_code_dlg.h"

#include <cstring>
#include <string>

#include "bstr_text.h"
#include "db_doc.h"
#include "dialog_icon.h"
#include "manager_app.h"
#include "manager_ids.h"
#include "mfc/data_exchange.h"
#include "refusal_words.h"
#include "typed_number.h"
#include "waiting_database.h"
#include "win/message_box.h"

namespace {

constexpr UINT kTemplate = 143;
constexpr int kCodeBox = 1030;
constexpr int kNumberBox = 1053;
constexpr int kNameBox = 1045;
constexpr const char* kProductList = "PROD";

constexpr UINT kStoreCaption = 61263;
constexpr UINT kRightsCaption = 61264;
constexpr UINT kCheckCaption = 61265;
constexpr UINT kFillInText = 61229;
constexpr UINT kNegativeText = 61231;
constexpr UINT kStoreFailedText = 61235;

std::string TextOf(const CWnd& box) {
  CString text;
  box.GetWindowText(text);
  return static_cast<LPCTSTR>(text);
}

// What the clash search compares with.
struct ClashSearch {
  int entry;
  // Points at the dialog's m_code, which outlives the enumeration call that uses it.
  const std::string* code;
  int number;
};

}  // namespace

IMPLEMENT_DYNAMIC(ProductCodeDlg, CDialog)

BEGIN_MESSAGE_MAP(ProductCodeDlg, CDialog)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

ProductCodeDlg::ProductCodeDlg(CWnd* pParentWnd) : CDialog(MAKEINTRESOURCEA(kTemplate), pParentWnd) {
  m_numberBox.m_options = qor::manager::kNumericSignedInteger;
}

void ProductCodeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kCodeBox, m_codeBox);
  DDX_Control(pDX, kNumberBox, m_numberBox);
  DDX_Control(pDX, kNameBox, m_nameBox);
}

BOOL ProductCodeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_pDocument == nullptr || m_pDocument->m_pDatabase == nullptr) return FALSE;
  ItemRecordset* database = m_pDocument->m_pDatabase;
  const bool administrator = m_pDocument->m_userNumber == 0;
  // Replaces the options set in the constructor, now that the user number is known.
  m_numberBox.m_options = qor::manager::kNumericInteger | (administrator ? qor::manager::kNumericNegative : 0u);
  qor::manager::SetManagerDialogIcon(*this);
  if (m_pDocument->m_readOnly) GetDlgItem(IDOK)->EnableWindow(FALSE);
  // A new entry has nothing to read, so the boxes stay empty.
  if (m_entry == 0) return TRUE;
  BSTR code = nullptr;
  BSTR name = nullptr;
  int number = 0;
  bool read = database->GoToCodeRecord(m_entry) == 0 && database->GetCodeText(&code) == 0 &&
              database->GetCodeNumber(&number) == 0 && database->GetCodeName(&name) == 0;
  // Both texts are taken before the result is tested, so one fetched ahead of a later failure is
  // dealt with as well.
  const std::string codeText = qor::manager::TakeBstr(code);
  const std::string nameText = qor::manager::TakeBstr(name);
  if (!read) return FALSE;
  // Another user sees the negative number but cannot change it; OnOK refuses to store it for such
  // a user.
  if (!administrator && number < 0) m_numberBox.SetReadOnly(TRUE);
  m_codeBox.SetWindowText(codeText.c_str());
  m_nameBox.SetWindowText(nameText.c_str());
  m_numberBox.SetWindowText(std::to_string(number).c_str());
  return TRUE;
}

int ProductCodeDlg::FindClash(const ItemCodeEntry* entry, void* self) {
  const auto* search = static_cast<const ClashSearch*>(self);
  // The entry being edited may keep its own code and number, so it is passed over.
  if (entry->id == search->entry) return 1;
  const bool sameCode = entry->code != nullptr && *search->code == entry->code;
  // The condition covers both tests: either match alone gives 0. With code "A" and number 5
  // searched, an entry "A"/9 stops the search, and so does "B"/5.
  return sameCode || entry->number == search->number ? 0 : 1;
}

// Each step runs only while result is 0, so Update is reached only after every field was accepted.
// An existing entry must be made current before Edit; for a new one AddNew takes the place of
// both.
int ProductCodeDlg::Store(const std::string& name) {
  ItemRecordset* database = m_pDocument->m_pDatabase;
  int result = m_entry != 0 ? database->GoToCodeRecord(m_entry) : database->AddNew(kItemTableCodeLists);
  if (result == 0 && m_entry != 0) result = database->Edit(kItemTableCodeLists);
  if (result == 0) result = database->SetCodeList(kProductList);
  if (result == 0) result = database->SetCodeText(m_code.c_str());
  if (result == 0) result = database->SetCodeNumber(m_number);
  if (result == 0) result = database->SetCodeName(name.c_str());
  if (result == 0) result = database->Update(kItemTableCodeLists);
  return result;
}

void ProductCodeDlg::OnOK() {
  if (m_pDocument == nullptr || m_pDocument->m_pDatabase == nullptr) return;
  m_code = TextOf(m_codeBox);
  const std::string numberText = TextOf(m_numberBox);
  // The number is stored as typed or not at all: a text the box let pass that is no whole decimal number (a base
  // prefix, a value beyond an int) is told. An empty one is told below, with an empty code.
  const std::optional<int> number = numberText.empty() ? 0 : qor::manager::WholeNumberOf(numberText);
  if (!number) {
    CString format;
    format.LoadString(IDS_NUMBER_NOT_WHOLE);
    CString text;
    text.Format(format, numberText.c_str());
    CString caption;
    caption.LoadString(kCheckCaption);
    ::MessageBoxA(GetSafeHwnd(), text, caption, MB_ICONEXCLAMATION);
    return;
  }
  // An empty text arrives here as 0, passes the rights test and is refused by the check after it.
  m_number = *number;
  if (m_number < 0 && m_pDocument->m_userNumber != 0) {
    ShowManagerMessage(kRightsCaption, kNegativeText, MB_ICONASTERISK);
    return;
  }
  if (m_code.empty() || numberText.empty()) {
    ShowManagerMessage(kCheckCaption, kFillInText, MB_ICONASTERISK);
    return;
  }
  // The user who stops waiting for a file another program holds keeps the dialog with the entry as typed, and the
  // database as it was.
  ClashSearch search{m_entry, &m_code, m_number};
  const int searched = m_pDocument->m_pDatabase->EnumerateCodeList(kProductList, &FindClash, &search, 0);
  if (qor::manager::StoppedWaiting(searched)) return;
  // FindClash ended the search, so another entry holds the code or the number; the notice is the
  // same as for an empty box.
  if (searched == kItemDbStopped) {
    ShowManagerMessage(kCheckCaption, kFillInText, MB_ICONASTERISK);
    return;
  }
  if (const int stored = Store(TextOf(m_nameBox)); stored != kItemDbOk) {
    if (!qor::manager::StoppedWaiting(stored)) {
      qor::manager::ShowManagerRefusal(kStoreCaption, kStoreFailedText, stored, MB_ICONHAND);
    }
    return;
  }
  EndDialog(IDOK);
}

BOOL ProductCodeDlg::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }
