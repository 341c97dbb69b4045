/*
 * Shows and edits the index data of one record through the controls of a property page. Load keeps
 * the document, then either has LoadRecord fill the controls and the m_loaded members, or has
 * Store hand each loaded value with the one now shown to m_storedFields. IsModified compares the
 * same pairs, and Stored makes the shown values the loaded ones. m_currentId stands apart from
 * these: it is the text the ID edit is held to, and OnIdEditUpdate puts it back after an edit that
 * is not accepted.
 */
#include "index_page.h"

#include <cctype>
#include <optional>

#include "bstr_text.h"
#include "icon_chooser_dlg.h"
#include "manager_app.h"
#include "page_views.h"
#include "stored_fields.h"
#include "win/icon.h"

namespace {

constexpr UINT IDS_CHECK_CAPTION = 61265;
constexpr UINT IDS_ID_REFUSED = 61254;
constexpr int kDefaultItemType = 129;
constexpr char kSeparator = '-';
constexpr std::size_t kIdLength = 12;

// Item database field numbers (GetFieldInfo).
constexpr int kFieldItemId = 2;
constexpr int kFieldName = 3;
constexpr int kFieldOwnerCode = 4;

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(char c) { return IsUpper(c) || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string WindowText(const CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return static_cast<LPCTSTR>(text);
}

// An owner code as the database hands it out: up to 4 bytes, padded with zero bytes.
std::string TakeOwnerCode(BSTR code) {
  std::string bytes = qor::manager::TakeBstr(code);
  // Without a zero byte find gives npos, and substr then keeps the whole text.
  return bytes.substr(0, bytes.find('\0'));
}

int AddOwnerCode(const ItemOwnerCodeEntry* entry, void* list) {
  if (entry->code != nullptr) static_cast<CComboBox*>(list)->AddString(entry->code);
  return 1;
}

int AddType(const ItemCodeEntry* entry, void* list) {
  auto* types = static_cast<CComboBox*>(list);
  const int index = types->AddString(entry->code != nullptr ? entry->code : "");
  // The number travels with the row, so SelectedType does not depend on the row's position or
  // text. It goes in as unsigned and is cast back to int there, which brings a negative number
  // back unchanged.
  if (index >= 0) types->SetItemData(index, static_cast<DWORD_PTR>(static_cast<unsigned>(entry->number)));
  return 1;
}

}  // namespace

IMPLEMENT_DYNAMIC(CPPIndex, CPropertyPage)

BEGIN_MESSAGE_MAP(CPPIndex, CPropertyPage)
  ON_BN_CLICKED(CPPIndex::kIconButton, &CPPIndex::OnIconButton)
  ON_EN_UPDATE(CPPIndex::kIdEdit, &CPPIndex::OnIdEditUpdate)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

CPPIndex::CPPIndex() : CPropertyPage(IDD) {}

CPPIndex::~CPPIndex() {
  if (m_iconImage != nullptr) ::DestroyIcon(m_iconImage);
}

void CPPIndex::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kIconButton, m_iconButton);
  DDX_Control(pDX, kIdEdit, m_idEdit);
  DDX_Control(pDX, kTypeList, m_typeList);
  DDX_Control(pDX, kNameEdit, m_nameEdit);
  DDX_Control(pDX, kOwnerCodeList, m_ownerCodeList);
}

BOOL CPPIndex::OnHelpInfo(HELPINFO* info) {
  qor::manager::PageBusy busy(m_pDocument);
  return HelpOnWindow(info);
}

void CPPIndex::OnOK() {
  qor::manager::PageBusy busy(m_pDocument);
  CPropertyPage::OnOK();
}

bool CPPIndex::AcceptsIdCharacter(int caret, char c, char databaseLetter, int userNumber) {
  switch (caret) {
    case 1: return Upper(c) == Upper(databaseLetter);
    case 2:
    case 3: return IsLetter(c);
    case 4:
    case 5:
    case 6:
    case 7: return IsDigit(c) && userNumber == 0;
    case 8: return c == kSeparator;
    case 9:
    case 10:
    case 11:
    case 12: return IsDigit(c);
    default: return false;  // 0: nothing stands before the caret; past the ID: nothing to overtype
  }
}

bool CPPIndex::HasIdForm(const std::string& id) {
  if (id.size() != kIdLength) return false;
  for (std::size_t i = 0; i < kIdLength; ++i) {
    const char c = id[i];
    // Index 7 takes any character here, although AcceptsIdCharacter lets only '-' be typed there:
    // "ABC1234-5678" and "ABC1234/5678" both have the form.
    const bool fits = i < 3 ? IsUpper(c) : i == 7 ? true : IsDigit(c);
    if (!fits) return false;
  }
  return true;
}

CString CPPIndex::Name() const { return CString(WindowText(m_nameEdit).c_str()); }

std::string CPPIndex::OwnerCodeText() const { return WindowText(m_ownerCodeList); }

int CPPIndex::SelectedType() const {
  const int selected = m_typeList.GetCurSel();
  return selected < 0 ? -1 : static_cast<int>(m_typeList.GetItemData(selected));
}

void CPPIndex::FillLists(ItemRecordset& database) {
  m_ownerCodeList.ResetContent();
  database.EnumerateTypes(&AddOwnerCode, &m_ownerCodeList);
  if (const ItemFieldInfo* field = database.GetFieldInfo(kFieldOwnerCode)) m_ownerCodeList.LimitText(field->maxLength);
  if (const ItemFieldInfo* field = database.GetFieldInfo(kFieldName)) m_nameEdit.LimitText(field->maxLength);
  // One character more than the field holds: OnIdEditUpdate sees a typed character as a text one
  // longer than the current ID, so a full ID must still let one in. A field of 12 gives a limit of
  // 13.
  if (const ItemFieldInfo* field = database.GetFieldInfo(kFieldItemId)) m_idEdit.LimitText(field->maxLength + 1);
  m_typeList.ResetContent();
  database.EnumerateCodeList("TYPE", &AddType, &m_typeList, 0);
  m_refillLists = 0;
}

void CPPIndex::SetIconImage(int icon) {
  HMODULE module = m_pDocument != nullptr && m_pDocument->m_pDatabase != nullptr
                       ? m_pDocument->m_pDatabase->GetResourceModule()
                       : nullptr;
  HICON image = static_cast<HICON>(
      ::LoadImageA(module, MAKEINTRESOURCE(static_cast<WORD>(icon)), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  m_iconButton.SetIcon(image);
  // The button already has the new image, so the old one is destroyed only after it is no longer
  // in use there.
  if (m_iconImage != nullptr) ::DestroyIcon(m_iconImage);
  m_iconImage = image;
}

bool CPPIndex::LoadRecord(ItemRecordset& database) {
  if (m_refillLists) FillLists(database);
  BSTR text = nullptr;
  int failed = database.GetOwnerCode(&text);
  std::string ownerCode = TakeOwnerCode(text);
  if (failed != 0) return false;
  m_loadedOwnerCode = ownerCode;
  m_ownerCodeList.SetWindowText(ownerCode.c_str());
  text = nullptr;
  failed = database.GetName(&text);
  std::string name = qor::manager::TakeBstr(text);
  if (failed != 0) return false;
  m_loadedName = name;
  m_nameEdit.SetWindowText(name.c_str());
  const bool item = m_pDocument->m_currentKind >= 0;
  m_idEdit.EnableWindow(item);
  m_typeList.EnableWindow(item);
  int icon = 0;
  if (database.GetIcon(&icon) != 0) return false;
  m_loadedIcon = m_icon = icon;
  SetIconImage(icon);

  if (!item) {
    // Cleared before the edit is emptied, for the same reason as the order of m_currentId and
    // SetWindowText for an item below.
    m_currentId.clear();
    m_loadedId.clear();
    m_idEdit.SetWindowText("");
    m_typeList.SetCurSel(-1);
    return true;
  }
  text = nullptr;
  failed = database.GetItemId(&text);
  m_loadedId = qor::manager::TakeBstr(text);
  if (failed != 0) return false;
  std::string id = m_loadedId;
  if (!HasIdForm(id)) {
    const char letter = m_pDocument->m_databaseCode[0];
    BSTR made = nullptr;
    // The first try keeps as much of the old ID as fits, at most 12 characters, as the prefix. If
    // the database refuses that, the database letter alone is tried, and a failure there fails the
    // load. Without a letter the old ID stays in the edit as it is.
    if (database.NewItemId(m_loadedId.substr(0, kIdLength).c_str(), &made, m_pDocument->m_idSeries, kSeparator) == 0) {
      id = qor::manager::TakeBstr(made);
    } else if (letter != '\0') {
      ::SysFreeString(made);
      made = nullptr;
      const char prefix[2] = {letter, '\0'};
      failed = database.NewItemId(prefix, &made, m_pDocument->m_idSeries, kSeparator);
      id = qor::manager::TakeBstr(made);
      if (failed != 0) return false;
    } else {
      ::SysFreeString(made);
    }
  }
  // Must be set before the text: SetWindowText makes the edit send EN_UPDATE, and OnIdEditUpdate
  // would put the previous record's ID back if m_currentId still held it.
  m_currentId = id;
  m_idEdit.SetWindowText(id.c_str());

  int type = 0;
  if (database.GetType(&type) != 0) return false;
  m_loadedType = type;
  int selected = -1;
  // Looks for the stored type first, then for type 129, and falls back to the first row.
  // m_loadedType keeps the stored number, so a type missing from the list shows as a change: with
  // 77 stored and 129 selected, IsModified gives TRUE.
  for (int i = m_typeList.GetCount() - 1; i >= 0 && selected < 0; --i) {
    if (static_cast<int>(m_typeList.GetItemData(i)) == type) selected = i;
  }
  for (int i = 0; i < m_typeList.GetCount() && selected < 0; ++i) {
    if (static_cast<int>(m_typeList.GetItemData(i)) == kDefaultItemType) selected = i;
  }
  m_typeList.SetCurSel(selected < 0 ? 0 : selected);
  return true;
}

// Runs the fields in a fixed order and stops at the first one that fails, so fields before it may
// already be written when this returns false. The values shown are read from the controls at the
// time of the call.
bool CPPIndex::Store(ItemRecordset& database) {
  using qor::manager::ReadNumber;
  using qor::manager::ReadText;
  using qor::manager::WriteNumber;
  using qor::manager::WriteText;
  m_storedFields.Begin();
  // Stays true when the ID is unchanged, because writeId then need not run; only a refusal by
  // CheckItemId clears it.
  m_idWritten = true;
  const bool item = m_pDocument->m_currentKind >= 0;
  const auto readOwnerCode = [&database]() -> std::optional<std::string> {
    BSTR text = nullptr;
    const int failed = database.GetOwnerCode(&text);
    std::string code = TakeOwnerCode(text);
    if (failed != 0) return std::nullopt;
    return code;
  };
  const auto writeOwnerCode = [&](const std::string& code) {
    if (database.SetOwnerCode(code.c_str()) != 0) return false;
    // A group's new owner code is handed down to its records, or the store fails.
    return item || database.PropagateOwnerCode(m_pDocument->m_currentRecord, code.c_str()) == 0;
  };
  if (!m_storedFields.Store(m_loadedOwnerCode, OwnerCodeText(), readOwnerCode, writeOwnerCode) ||
      !m_storedFields.Store(m_loadedName, WindowText(m_nameEdit), ReadText(database, &ItemRecordset::GetName),
                            WriteText(database, &ItemRecordset::SetName)) ||
      !m_storedFields.Store(m_loadedIcon, m_icon, ReadNumber(database, &ItemRecordset::GetIcon),
                            WriteNumber(database, &ItemRecordset::SetIcon))) {
    return false;
  }
  if (!item) return true;
  const auto writeId = [&](const std::string& id) {
    m_idWritten = database.CheckItemId(id.c_str(), m_pDocument->m_currentRecord) != 0;
    if (!m_idWritten) return true;  // the rest is stored all the same; Stored() tells
    return database.SetItemId(id.c_str()) == 0;
  };
  return m_storedFields.Store(m_loadedId, WindowText(m_idEdit), ReadText(database, &ItemRecordset::GetItemId),
                              writeId) &&
         m_storedFields.Store(m_loadedType, SelectedType(), ReadNumber(database, &ItemRecordset::GetType),
                              WriteNumber(database, &ItemRecordset::SetType));
}

BOOL CPPIndex::Load(DbDoc* document, int load, int /*force*/) {
  qor::manager::PageBusy busy(document);
  // Set before the branch below, since LoadRecord and Store read the kind, the record number and
  // the ID series through m_pDocument.
  m_pDocument = document;
  if (document == nullptr) return TRUE;
  if (document->m_pDatabase == nullptr) return FALSE;
  return load != 0 ? LoadRecord(*document->m_pDatabase) : Store(*document->m_pDatabase);
}

BOOL CPPIndex::IsModified() {
  if (OwnerCodeText() != m_loadedOwnerCode || WindowText(m_nameEdit) != m_loadedName || m_icon != m_loadedIcon) {
    return TRUE;
  }
  // The enabled ID edit marks an item. For a group these two must not be compared: the type list
  // has no selection, so SelectedType gives -1, while m_loadedType still holds the number of the
  // last item loaded.
  return m_idEdit.IsWindowEnabled() && (WindowText(m_idEdit) != m_loadedId || SelectedType() != m_loadedType);
}

void CPPIndex::Stored() {
  m_loadedOwnerCode = OwnerCodeText();
  m_loadedName = WindowText(m_nameEdit);
  m_loadedIcon = m_icon;
  if (!m_idEdit.IsWindowEnabled()) return;
  m_loadedType = SelectedType();
  // A refused ID was not written: the stored one stays the loaded one.
  if (m_idWritten) {
    m_loadedId = WindowText(m_idEdit);
  } else {
    // m_loadedId is left alone, so the refused text in the edit still differs from it and
    // IsModified goes on reporting a change.
    ShowManagerMessage(IDS_CHECK_CAPTION, IDS_ID_REFUSED, MB_ICONEXCLAMATION);
  }
}

void CPPIndex::OnIconButton() {
  qor::manager::PageBusy busy(m_pDocument);
  IconChooserDlg chooser(this);
  chooser.m_pDocument = m_pDocument;
  chooser.m_icon = m_icon;
  if (chooser.DoModal() != IDOK || chooser.m_icon == m_icon) return;
  // Only the page changes here. The record gets the icon with the next Store, and until then
  // IsModified sees it differ from m_loadedIcon.
  m_icon = chooser.m_icon;
  SetIconImage(m_icon);
}

void CPPIndex::OnIdEditUpdate() {
  qor::manager::PageBusy busy(m_pDocument);
  int start = 0, end = 0;
  m_idEdit.GetSel(start, end);
  const std::string text = WindowText(m_idEdit);
  // One character more than the current ID means one was typed, and it stands just before the
  // caret. Typing x after the A of "ABC0001-0001" gives "AxBC0001-0001" with the caret at 2; X is
  // a letter, so it replaces the B and the ID becomes "AXC0001-0001". A deletion or a longer paste
  // fails this test and leaves m_currentId as it was.
  if (text.size() == m_currentId.size() + 1 && start >= 1 && static_cast<std::size_t>(start) <= text.size()) {
    const char c = Upper(text[static_cast<std::size_t>(start - 1)]);
    const char letter = m_pDocument != nullptr ? m_pDocument->m_databaseCode[0] : '\0';
    // Without a document the user counts as 1, which closes places 4 to 7 to typing.
    const int user = m_pDocument != nullptr ? m_pDocument->m_userNumber : 1;
    if (AcceptsIdCharacter(start, c, letter, user) && static_cast<std::size_t>(start - 1) < m_currentId.size()) {
      m_currentId[static_cast<std::size_t>(start - 1)] = c;
    }
  }
  // Also true after an accepted character, since the edit then holds the inserted form.
  // SetWindowText sends EN_UPDATE again, but that inner call finds the texts equal and ends here.
  // The caret is put back because setting the text moves it.
  if (text != m_currentId) {
    m_idEdit.SetRedraw(FALSE);
    m_idEdit.SetWindowText(m_currentId.c_str());
    m_idEdit.SetRedraw(TRUE);
    m_idEdit.SetSel(start, end);
    m_idEdit.Invalidate();
  }
}
