/*
 * Shows an item's property text as a grid, one row for each "PROP" entry and then one for each
 * extra line, and writes the value column back as one text. A load builds the rows and keeps the
 * text as read in m_loadedText. A store joins the values and hands them to m_storedFields, but
 * only notes the result in m_writtenText and m_cutWritten. Stored() must follow a successful
 * store: it makes the written text the new base, and until then IsModified still compares with the
 * old one.
 */
#include "properties_page.h"

#include <utility>

#include "bstr_text.h"
#include "manager_app.h"
#include "page_views.h"
#include "property_text.h"

namespace {

constexpr UINT IDS_PROPERTY_NAME = 61219;
constexpr UINT IDS_PROPERTY_VALUE = 61220;
constexpr UINT IDS_EXTRA_PROPERTY = 61221;
constexpr UINT IDS_VALUES_CUT_CAPTION = 61265;
constexpr UINT IDS_VALUES_CUT = 32836;

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CPPProps, CPropertyPage)

BEGIN_MESSAGE_MAP(CPPProps, CPropertyPage)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

CPPProps::CPPProps() : CPropertyPage(IDD) {}

void CPPProps::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kGrid, m_grid);
}

BOOL CPPProps::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_grid.InsertColumn(0, IDS_PROPERTY_NAME, 100, kGridText);
  m_grid.InsertColumn(1, IDS_PROPERTY_VALUE, 200, kGridCombo);
  m_grid.SetExtendedStyle(m_grid.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  return TRUE;
}

BOOL CPPProps::OnHelpInfo(HELPINFO* info) { return HelpOnWindow(info); }

// Adds only the name. The value follows in Load, which needs the number of rows before it can
// split the text.
int CPPProps::AddPropertyRow(const ItemCodeEntry* entry, void* page) {
  auto& grid = static_cast<CPPProps*>(page)->m_grid;
  grid.InsertItem(grid.GetItemCount(), entry->code != nullptr ? entry->code : "");
  return 1;
}

// A value is tied to its property by row position alone, so the rows must keep the order in which
// Load added them.
std::vector<std::string> CPPProps::RowValues() const {
  std::vector<std::string> values;
  const int rows = m_grid.GetItemCount();
  values.reserve(static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) values.emplace_back(static_cast<LPCTSTR>(m_grid.GetItemText(row, 1)));
  return values;
}

BOOL CPPProps::Load(DbDoc* document, int load, int /*force*/) {
  qor::manager::PageBusy busy(document);
  m_pDocument = document;
  if (document == nullptr || document->m_pDatabase == nullptr) return FALSE;
  ItemRecordset& database = *document->m_pDatabase;
  if (load == 0) {
    const qor::manager::PropertyText written = qor::manager::WritePropertyText(RowValues(), true);
    m_storedFields.Begin();
    if (!m_storedFields.Store(m_loadedText, written.text,
                              qor::manager::ReadText(database, &ItemRecordset::GetProperties),
                              qor::manager::WriteText(database, &ItemRecordset::SetProperties))) {
      return FALSE;
    }
    // Noted only after a successful store, so a failed try leaves nothing new for Stored() to
    // adopt.
    m_writtenText = written.text;
    m_cutWritten = written.cut;
    return TRUE;
  }
  // An open cell edit is ended before the row under it is deleted.
  m_grid.EndEdit(FALSE);
  m_grid.DeleteAllItems();
  if (database.EnumerateCodeList("PROP", &AddPropertyRow, this, 1) != 0) return FALSE;
  BSTR text = nullptr;
  // The text is freed even when the call fails, in case it was set; freeing null does nothing.
  if (database.GetProperties(&text) != 0) {
    ::SysFreeString(text);
    return FALSE;
  }
  m_loadedText = qor::manager::TakeBstr(text);
  // Counted before the extra rows are added, so it covers the "PROP" rows only.
  const int properties = m_grid.GetItemCount();
  const qor::manager::PropertyValues values =
      qor::manager::ReadPropertyText(m_loadedText, static_cast<size_t>(properties));
  for (int row = 0; row < properties; ++row) {
    m_grid.SetItemText(row, 1, values.values[static_cast<size_t>(row)].c_str());
  }
  // The extra rows all carry this one label, as no "PROP" entry names them.
  const CString extra = LoadText(IDS_EXTRA_PROPERTY);
  for (const std::string& line : values.extras) {
    const int row = m_grid.InsertItem(m_grid.GetItemCount(), extra);
    m_grid.SetItemText(row, 1, line.c_str());
  }
  return TRUE;
}

BOOL CPPProps::IsModified() const {
  // Compared as text, not cell by cell, so a stored text that the writer would lay out differently
  // counts as modified.
  return qor::manager::WritePropertyText(RowValues(), false).text != m_loadedText;
}

void CPPProps::Stored() {
  // The grid shows what was written, so a cut value is no change of its own.
  const std::vector<std::string> values = RowValues();
  for (int row = 0; row < m_grid.GetItemCount(); ++row) {
    if (values[static_cast<size_t>(row)].size() > qor::manager::kMaxPropertyValue) {
      // A value one character over kMaxPropertyValue loses its last character here. Left whole, it
      // would differ from the written text and IsModified would answer true right after the store.
      m_grid.SetItemText(row, 1, values[static_cast<size_t>(row)].substr(0, qor::manager::kMaxPropertyValue).c_str());
    }
  }
  m_loadedText = m_writtenText;
  // Told once the text is stored, however many times the store was tried.
  if (std::exchange(m_cutWritten, false)) ShowManagerMessage(IDS_VALUES_CUT_CAPTION, IDS_VALUES_CUT, MB_ICONINFORMATION);
}
