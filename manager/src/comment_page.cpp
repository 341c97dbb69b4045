/*
 * Moves a record's comment between the database and the page's edit box. Load reads the comment
 * into the box when its load argument is nonzero and stores the box's text when it is 0. The text
 * as loaded is kept beside the box, and IsModified compares the two.
 */
#include "comment_page.h"

#include "bstr_text.h"
#include "manager_app.h"
#include "page_views.h"

IMPLEMENT_DYNAMIC(CPPComnt, CPropertyPage)

BEGIN_MESSAGE_MAP(CPPComnt, CPropertyPage)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

CPPComnt::CPPComnt() : CPropertyPage(IDD) {}

void CPPComnt::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kComment, m_comment);
}

BOOL CPPComnt::OnHelpInfo(HELPINFO* info) {
  qor::manager::PageBusy busy(m_pDocument);
  return HelpOnWindow(info);
}

std::string CPPComnt::EditText() const {
  CString text;
  m_comment.GetWindowText(text);
  return static_cast<LPCTSTR>(text);
}

BOOL CPPComnt::Load(DbDoc* document, int load, int /*force*/) {
  qor::manager::PageBusy busy(document);
  m_pDocument = document;
  // A null document succeeds with nothing to load or store, while a document without a database is
  // a failure.
  if (document == nullptr) return TRUE;
  if (document->m_pDatabase == nullptr) return FALSE;
  ItemRecordset& database = *document->m_pDatabase;
  if (load == 0) {
    const std::string comment = EditText();
    m_storedFields.Begin();
    if (!m_storedFields.Store(m_loadedComment, comment, qor::manager::ReadText(database, &ItemRecordset::GetComment),
                              qor::manager::WriteText(database, &ItemRecordset::SetComment))) {
      return FALSE;
    }
    m_writtenComment = comment;
    return TRUE;
  }
  // The box takes no more than the database stores.
  if (const ItemFieldInfo* field = database.GetFieldInfo(kItemFieldComment)) m_comment.LimitText(field->maxLength);
  BSTR comment = nullptr;
  const int failed = database.GetComment(&comment);
  // Taken before the result is tested, so the string is freed on the failing path too.
  std::string text = qor::manager::TakeBstr(comment);
  if (failed != 0) return FALSE;
  // Reached only after a successful read; a failed one leaves the loaded text and the box's text
  // as they were.
  m_loadedComment = std::move(text);
  m_comment.SetWindowText(m_loadedComment.c_str());
  return TRUE;
}

BOOL CPPComnt::IsModified() { return EditText() != m_loadedComment; }

// Makes the text of the last store the one to compare with; until this call an edited page still
// counts as modified, even though Load has written it.
void CPPComnt::Stored() { m_loadedComment = m_writtenComment; }
