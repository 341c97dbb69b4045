/*
 * Carries a record between the document's database and the pages through a fixed row of slots,
 * where each page set is the first kPagesOfSet entries of that row. SyncItem sends a load to Load,
 * which may first rebuild the tabs with ChangeSet, and a store to Store, which asks the pages,
 * then perhaps the user, and then writes inside a transaction. Both paths end in the slots'
 * loadOrStore calls, told apart by the load argument. m_pageSet ties the tabs to the slots: a
 * slot's number is also its tab's place, so the two must change together.
 */
#include "item_property_sheet.h"

#include "manager_app.h"
#include "manager_ids.h"
#include "refusal_words.h"
#include "waiting_database.h"

namespace {

constexpr UINT IDS_CAPTION_ITEM = 61222;
constexpr UINT IDS_CAPTION_GROUP = 61223;
constexpr UINT IDS_CAPTION_NOTHING = 61224;
constexpr UINT IDS_STORE_QUESTION = 61243;
constexpr UINT IDS_STORE_CAPTION = 61266;
constexpr int kRecordTable = 3;  // a group's or an item's record with all its fields

// Indexed by PageSet, so the order must stay item, group, nothing.
constexpr UINT kCaptions[] = {IDS_CAPTION_ITEM, IDS_CAPTION_GROUP, IDS_CAPTION_NOTHING};

}  // namespace

IMPLEMENT_DYNAMIC(CPSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CPSheet, CPropertySheet)
  ON_WM_SHOWWINDOW()
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

CPSheet::CPSheet(CWnd* frame, CWnd* notify)
    : CPropertySheet(IDS_CAPTION_NOTHING, frame),
      m_slots{{
          {&m_module, [this](DbDoc* d, int load) { return m_module.Load(d, load, 0); }, {}, {}, nullptr},
          {&m_index, [this](DbDoc* d, int load) { return m_index.Load(d, load, 0); },
           [this] { return m_index.IsModified(); }, [this] { m_index.Stored(); }, &m_index.Fields()},
          {&m_items, [this](DbDoc* d, int load) { return m_items.Load(d, load, 0); },
           [this] { return m_items.IsModified(); }, [this] { m_items.Stored(); }, &m_items.Fields()},
          {&m_properties, [this](DbDoc* d, int load) { return m_properties.Load(d, load, 0); },
           [this] { return m_properties.IsModified(); }, [this] { m_properties.Stored(); }, &m_properties.Fields()},
          {&m_comment, [this](DbDoc* d, int load) { return m_comment.Load(d, load, 0); },
           [this] { return m_comment.IsModified(); }, [this] { m_comment.Stored(); }, &m_comment.Fields()},
          {&m_products, [this](DbDoc* d, int load) { return m_products.Load(d, load, 0); }, {}, {}, nullptr},
          {&m_other, [this](DbDoc* d, int load) { return m_other.Load(d, load, 0); },
           [this] { return m_other.IsModified(); }, [this] { m_other.Stored(); }, nullptr},
      }},
      m_pNotify(notify) {
  // m_pageSet starts as kNothingSet, whose single page is this one. The two must agree, because
  // ChangeSet works out what to add and remove from m_pageSet alone.
  AddPage(&m_module);
}

void CPSheet::PostNcDestroy() {
  CPropertySheet::PostNcDestroy();
  // The sheet has to be allocated with new, and nothing may use it once its window is gone.
  delete this;
}

void CPSheet::OnShowWindow(BOOL bShow, UINT nStatus) {
  CPropertySheet::OnShowWindow(bShow, nStatus);
  // One row of tabs that never takes the keyboard focus.
  auto* tabs = reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL));
  if (tabs == nullptr) return;
  const LONG_PTR style = ::GetWindowLongPtrA(tabs, GWL_STYLE);
  ::SetWindowLongPtrA(tabs, GWL_STYLE, (style & ~static_cast<LONG_PTR>(TCS_MULTILINE | WS_TABSTOP)) | TCS_FOCUSNEVER);
}

BOOL CPSheet::OnHelpInfo(HELPINFO* info) { return HelpOnWindow(info); }

// Record 0 means nothing is current, whatever the kind says. Otherwise a negative kind is a group,
// and 0 or more is an item.
CPSheet::PageSet CPSheet::WantedSet(const DbDoc& document) {
  if (document.m_currentRecord == 0) return kNothingSet;
  return document.m_currentKind < 0 ? kGroupSet : kItemSet;
}

// Only the tail of the row changes. From item to group, present is 7 and count is 2, so slots 6
// down to 2 are removed; on the way back slots 2 to 6 are added. The pages both sets share keep
// their windows.
void CPSheet::ChangeSet(PageSet wanted) {
  const int present = kPagesOfSet[m_pageSet];
  const int count = kPagesOfSet[wanted];
  // The active page stays in the sheet.
  if (GetActiveIndex() >= count) SetActivePage(count - 1);
  if (CWnd* frame = GetParent()) {
    CString caption;
    caption.LoadString(kCaptions[wanted]);
    frame->SetWindowText(caption);
  }
  // Making or removing pages can move the focus, so it is put back at the end. The window that had
  // it may have gone with a removed page, hence the IsWindow test there.
  const HWND focus = ::GetFocus();
  // Removed from the end, so the slots still in the sheet keep their tab places throughout.
  for (int n = present - 1; n >= count; --n) RemovePage(m_slots[n].page);
  for (int n = present; n < count; ++n) {
    CPropertyPage* page = m_slots[n].page;
    page->m_psp.dwFlags |= PSP_PREMATURE;
    if (page == &m_index) m_index.m_refillLists = 1;
    AddPage(page);
  }
  if (focus != nullptr && ::IsWindow(focus)) ::SetFocus(focus);
  m_pageSet = wanted;
}

bool CPSheet::LoadOrStorePages(DbDoc* document, int load) {
  for (int n = 0; n < kPagesOfSet[m_pageSet]; ++n) {
    if (!m_slots[n].loadOrStore(document, load)) return false;
  }
  return true;
}

// The buffer starts zeroed, so without a tab control the title is an empty string.
CString CPSheet::PageTitle(int index) {
  char text[128] = {};
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  auto* tabs = reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL));
  if (tabs != nullptr) ::SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return CString(text);
}

// Asking is not free of effects: the definitions page ends an open cell edit and copies its grid
// into its tables before it answers.
bool CPSheet::AnyPageModified() {
  for (int n = 0; n < kPagesOfSet[m_pageSet]; ++n) {
    if (m_slots[n].modified && m_slots[n].modified()) return true;
  }
  return false;
}

void CPSheet::PagesStored() {
  for (int n = 0; n < kPagesOfSet[m_pageSet]; ++n) {
    if (m_slots[n].stored) m_slots[n].stored();
  }
}

int CPSheet::SyncItem(DbDoc* document, int load) {
  if (document == nullptr || document->m_pDatabase == nullptr) return 0;
  return load != 0 ? Load(document) : Store(document);
}

// Returns 0 whether or not the load worked; a failure shows only in the frame being hidden.
int CPSheet::Load(DbDoc* document) {
  const PageSet wanted = WantedSet(*document);
  if (wanted != m_pageSet) ChangeSet(wanted);
  bool loaded = true;
  // The pages read from the database's current record, so it must be reached before they load. The
  // nothing set has no record to go to, but its module page is still loaded.
  if (m_pageSet != kNothingSet) loaded = document->m_pDatabase->GoToRecord(document->m_currentRecord) == 0;
  if (loaded) loaded = LoadOrStorePages(document, 1);
  if (!loaded) {
    if (CWnd* frame = GetParent()) frame->ShowWindow(SW_HIDE);
  }
  return 0;
}

// The order of the tests matters: the user is asked last, so a read-only database or an unmodified
// record never brings up the question.
int CPSheet::Store(DbDoc* document) {
  if (document->m_readOnly) return 1;
  if (document->m_currentRecord == 0 || m_pageSet == kNothingSet) return 0;
  if (!AnyPageModified()) return 0;
  if (document->m_askBeforeStore) {
    const int answer = ShowManagerMessage(IDS_STORE_CAPTION, IDS_STORE_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return -1;
    // After No the pages are left alone: their edits stay in them, unstored, until the next load
    // replaces them.
    if (answer != IDYES) return 0;
  }
  // A store the database refuses, or one that meets a field another program stored since it was loaded, is rolled
  // back and told with its reason; the pages keep the user's edits and the answer is -1, so the frame stays on the
  // record (Enter does not hide it, the selection does not move on). While another program holds the file the
  // store waits for it and is made again whole once the file is free (waiting_database.h); the user who stops
  // waiting keeps the edits too.
  StoreFailure failure;
  // The question has been answered by now, so no transaction stays open while the user thinks.
  const std::optional<int> result = qor::manager::ChangeInOneTransaction(
      *document->m_pDatabase, [&] { return StoreRecord(*document, failure); });
  // An empty result means the user stopped waiting. That was the user's own choice, so no message
  // follows.
  if (!result) return -1;
  if (*result != kItemDbOk) {
    TellNotStored(failure, *result);
    return -1;
  }
  // Done only after the commit, and before the tree is told: SendMessage returns when the handler
  // has finished, so the pages already count as unmodified while it runs.
  PagesStored();
  if (m_pNotify != nullptr && m_pNotify->GetSafeHwnd() != nullptr) m_pNotify->SendMessage(WM_COMMAND, kRefreshCommand);
  return 1;
}

int CPSheet::StoreRecord(DbDoc& document, StoreFailure& failure) {
  ItemRecordset& database = *document.m_pDatabase;
  // The transaction may run this again from the start, so what an earlier try noted is cleared and
  // only the last failure is reported.
  failure = StoreFailure{};
  int result = database.GoToRecord(document.m_currentRecord);
  if (result == kItemDbOk) result = database.Edit(kRecordTable);
  if (result != kItemDbOk) {
    failure.recordNotReached = true;
    return result;
  }
  for (int n = 0; n < kPagesOfSet[m_pageSet]; ++n) {
    if (!m_slots[n].loadOrStore(&document, 0)) {
      // The page number tells the failure apart later; the code returned for it is the same for
      // every page.
      failure.page = n;
      return kItemDbFailed;
    }
  }
  return database.Update(kRecordTable);
}

void CPSheet::TellNotStored(const StoreFailure& failure, int result) {
  CString format;
  CString reason;
  CString text;
  // The page is -1 when the failure was not a page's, and must not index the slots then. A slot
  // without fields cannot report a change made elsewhere and falls to the general message.
  const qor::manager::StoredFields* fields = failure.page >= 0 ? m_slots[failure.page].fields : nullptr;
  if (fields != nullptr && fields->ChangedElsewhere()) {
    format.LoadString(IDS_NOT_STORED_CHANGED);
    text.Format(format, PageTitle(failure.page).GetString());
  } else {
    if (failure.recordNotReached) {
      reason.LoadString(IDS_NOT_STORED_RECORD);
    } else if (failure.page >= 0) {
      format.LoadString(IDS_NOT_STORED_PAGE);
      reason.Format(format, PageTitle(failure.page).GetString());
    } else {
      // Neither the record nor a page failed, so the database's own code is the only reason left
      // to tell.
      reason = qor::manager::RefusalReason(result);
    }
    format.LoadString(IDS_NOT_STORED);
    text.Format(format, reason.GetString());
  }
  CString caption;
  caption.LoadString(IDS_MANAGER_CAPTION);
  CWnd* owner = AfxGetMainWnd();
  ::MessageBoxA(owner != nullptr ? owner->GetSafeHwnd() : nullptr, text, caption, MB_ICONHAND);
}
