/*
 * Fills a property page with three counters and a caption read through the document's open
 * database. Load remembers the document and puts off the reading while the page is hidden;
 * m_loaded tells whether the reading was done, and OnSetActive catches up by calling Load with
 * force set.
 */
#include "module_page.h"

#include <string>

#include "manager_app.h"
#include "page_views.h"
#include "win/ole.h"

namespace {

constexpr UINT IDS_FIRST_COUNTER = 61238;
constexpr UINT IDS_SECOND_COUNTER = 61239;
constexpr UINT IDS_THIRD_COUNTER = 61240;

// "%i %s": a counter and its label.
CString Counter(int value, UINT label) {
  CString text;
  text.LoadString(label);
  return CString((std::to_string(value) + " " + static_cast<LPCTSTR>(text)).c_str());
}

}  // namespace

IMPLEMENT_DYNAMIC(CPPModul, CPropertyPage)

BEGIN_MESSAGE_MAP(CPPModul, CPropertyPage)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

CPPModul::CPPModul() : CPropertyPage(IDD) {}

// Load writes through these members, so they must be attached to their controls before it fills
// the page.
void CPPModul::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kThird, m_third);
  DDX_Control(pDX, kCaption, m_caption);
  DDX_Control(pDX, kSecond, m_second);
  DDX_Control(pDX, kFirst, m_first);
}

BOOL CPPModul::OnHelpInfo(HELPINFO* info) {
  qor::manager::PageBusy busy(m_pDocument);
  return HelpOnWindow(info);
}

CString CPPModul::Text(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return text;
}

BOOL CPPModul::Load(DbDoc* document, int load, int force) {
  qor::manager::PageBusy busy(document);
  m_pDocument = document;
  if (load == 0) return TRUE;
  // Clearing m_loaded marks text from an earlier load as stale, so the next activation reads
  // again.
  if (!IsWindowVisible() && force == 0) {
    m_loaded = 0;
    return TRUE;
  }
  if (document == nullptr || document->m_pDatabase == nullptr) return FALSE;
  ItemRecordset& database = *document->m_pDatabase;
  int a = 0, b = 0, c = 0;
  // Groups have a negative kind: record 12 with kind -1 gets its own counts, while kind 3, or
  // record 0, gets those of the whole database.
  const bool group = document->m_currentRecord != 0 && document->m_currentKind < 0;
  const int failed = group ? database.GetModuleCounts(document->m_currentRecord, &a, &b, &c)
                           : database.GetDatabaseCounts(&a, &b, &c);
  if (failed != 0) return FALSE;
  m_loaded = 1;
  std::string caption;
  if (document->m_rootCaption != nullptr) {
    // The caption holds single-byte text inside a BSTR, so its length is taken in bytes, not wide
    // characters.
    caption.assign(reinterpret_cast<const char*>(document->m_rootCaption), SysStringByteLen(document->m_rootCaption));
  }
  m_caption.SetWindowText(caption.c_str());
  // With a = 10 and b = 3 the page shows 7, then 3.
  m_first.SetWindowText(Counter(a - b, IDS_FIRST_COUNTER));
  m_second.SetWindowText(Counter(b, IDS_SECOND_COUNTER));
  m_third.SetWindowText(Counter(c, IDS_THIRD_COUNTER));
  return TRUE;
}

// The inner block ends the PageBusy before the base class runs. Load makes a second one inside it,
// so the two nest.
BOOL CPPModul::OnSetActive() {
  {
    qor::manager::PageBusy busy(m_pDocument);
    if (m_loaded == 0 && m_pDocument != nullptr && !Load(m_pDocument, 1, 1)) return FALSE;
  }
  return CPropertyPage::OnSetActive();
}
