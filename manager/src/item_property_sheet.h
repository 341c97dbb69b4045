// CPSheet: the property sheet of the item property frame (item_property_frame.h), a child of the frame. It shows the
// document's current record in one of three page sets and writes the user's edits back:
//
//   set            pages, in tab order                                                  frame caption
//   0 item         module, index, definitions, properties, comment, products, other      string 61222
//   1 group        module, index                                                        string 61223
//   2 nothing      module                                                               string 61224
//
// SyncItem(document, 1) loads: it moves to the set of the current record (keeping the active page in the sheet:
// the index page when going to the group set, the module page when going to the nothing set), captions the frame,
// and loads the set's pages in tab order; a page that fails, or a record that cannot be reached, hides the frame
// (no message). Pages joining the sheet are made at once (PSP_PREMATURE), so a store reads every page of the set
// even when it was never shown; the index page joining refills its lists at its next load.
//
// SyncItem(document, 0) stores: 1 when stored or when the database is read-only (nothing written, nothing asked),
// 0 when nothing was stored (nothing current, nothing modified, the user answered No), -1 when the user answered
// Cancel or the database refused the store (nothing stored, nothing discarded). With the document's ask flag the
// user is asked first (caption 61266, text 61243, Yes / No / Cancel). The record is written in one transaction:
// GoToRecord, Edit (3), every page of the set in tab order, Update (3). A page writes only the fields the user
// changed, and refuses to write one that another program (a second manager on the same database) stored since the
// page loaded it (stored_fields.h). The first failure rolls the store back, tells the user why (string 61282 with
// the reason: the record not reached, the page whose values were not taken, or the database's error on writing;
// string 61293 naming the page when the record was changed elsewhere) and the pages keep the user's edits. While
// another program holds the file, the store waits for it and is made again whole once it is free
// (waiting_database.h: ChangeInOneTransaction); a user who stops waiting keeps the edits (-1). Once committed, the
// values written become the pages' loaded values (an unchanged record is not asked about again), a page tells
// then, once, what it could not store as the user gave it (a value cut, an ID refused), and the tree is told
// (WM_COMMAND 32783 to the notify window) to show the record's new name and icon.
//
// The sheet deletes itself when its window is destroyed (PostNcDestroy).
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "comment_page.h"
#include "db_doc.h"
#include "index_page.h"
#include "items_page.h"
#include "mfc/property_sheet.h"
#include "module_page.h"
#include "other_page.h"
#include "products_page.h"
#include "properties_page.h"
#include "stored_fields.h"

class CPSheet : public CPropertySheet {
  DECLARE_DYNAMIC(CPSheet)

 public:
  enum PageSet { kItemSet = 0, kGroupSet = 1, kNothingSet = 2 };
  static constexpr UINT kRefreshCommand = 32783;

  // Caption string 61224, the frame as parent; only the module page. `notify` gets WM_COMMAND 32783 after a
  // committed store (borrowed; may be null).
  CPSheet(CWnd* frame, CWnd* notify);

  int SyncItem(DbDoc* document, int load);
  int GetPageSet() const { return m_pageSet; }

  CPPModul m_module;
  CPPIndex m_index;
  CPPItems m_items;
  CPPProps m_properties;
  CPPComnt m_comment;
  CPPProds m_products;
  CPPOther m_other;

 protected:
  void PostNcDestroy() override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  // A page with its operations. The sets are the first 7, 2 and 1 of the pages in tab order.
  struct Slot {
    CPropertyPage* page;
    std::function<BOOL(DbDoc*, int load)> loadOrStore;
    std::function<BOOL()> modified;  // empty: never modified (nothing to store, or stored at once)
    std::function<void()> stored;    // empty: nothing loaded to replace
    const qor::manager::StoredFields* fields;  // what its last store found; null: it stores nothing it loaded
  };
  static constexpr int kPagesOfSet[] = {7, 2, 1};

  static PageSet WantedSet(const DbDoc& document);
  // Moves to the wanted set: the active page kept in the sheet, the caption, the pages removed or added.
  void ChangeSet(PageSet wanted);
  // Each of the set's pages: load-or-store in tab order, stopping at the first failure; false on a failure.
  bool LoadOrStorePages(DbDoc* document, int load);
  bool AnyPageModified();
  // The text of the tab of the page at that place of the sheet.
  CString PageTitle(int index);
  void PagesStored();
  int Load(DbDoc* document);
  int Store(DbDoc* document);
  // Why a try of the store failed.
  struct StoreFailure {
    bool recordNotReached = false;  // GoToRecord or Edit failed
    int page = -1;                  // the page whose store failed
  };
  // The record written (GoToRecord, Edit (3), the pages, Update (3)), inside the store's transaction, up to the
  // first failure: 0 or the database's code (kItemDbFailed for a page's failure).
  int StoreRecord(DbDoc& document, StoreFailure& failure);
  void TellNotStored(const StoreFailure& failure, int result);

  std::array<Slot, 7> m_slots;
  int m_pageSet = kNothingSet;
  CWnd* m_pNotify;  // borrowed
};
