// MergeProgressDlg: copies items from one database into another (template 168). Once shown, it posts itself the
// start message and runs the source's MergeItems into the target, with MergeCallback answering the library: the
// conflict questions (ConflictDlg, see merge_decision.h for what is asked, counted and remembered), the stop
// queries and the notices; statics 1004 and 1005 show the texts of the last item handled. It ends with IDOK when
// the copy call returned 0, else IDCANCEL; `m_copied` then holds the items accepted, `m_result` the call's answer,
// `m_itemsCopied` the items the library told it copied (notice 23) and, after a stop, `m_stoppedAt` the item it
// stopped at (not copied): the one whose stop query stopped it or whose question was dismissed with Esc.
//
// OK asks the library to stop (stop 2), Cancel and the close box too (stop 1); neither ends the dialog: the library
// stops at its next stop query and the dialog ends when its call returns. Caption string 61260 when importing into
// the open database (mode word not 0), else 61258.
//
// Ownership: both databases are borrowed (set by the caller).
#pragma once

#include <cstdint>
#include <string>

#include "host_api/item_recordset.h"
#include "transfer_progress_dlg.h"

class MergeProgressDlg : public TransferProgressDlg {
  DECLARE_DYNAMIC(MergeProgressDlg)

 public:
  explicit MergeProgressDlg(CWnd* pParentWnd = nullptr);

  ItemRecordset* m_pSource = nullptr;  // borrowed: the call is made on it
  ItemRecordset* m_pTarget = nullptr;  // borrowed
  int m_root = 0;                      // the record id of the branch to copy; 0: everything
  int m_copied = 0;
  int m_stop = 0;
  std::uint32_t m_modeWord = 0;  // nonzero: importing; bits 6-13 the answers for all
  int m_userItemsOnly = 0;
  int m_result = 0;
  int m_itemsCopied = 0;
  std::string m_stoppedAt;  // "name (ID)"; empty when the copy was not stopped at an item

  // The library's event on this dialog (the notice's context); answers the library.
  int OnMergeNotice(const ItemMergeNotice& notice);

 protected:
  BOOL OnInitDialog() override;
  void RunTransfer() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  // The conflict question for the event's kind, formatted with its two texts; answers ConflictDlg's result.
  int Ask(const ItemMergeNotice& notice);
};

// The callback MergeItems gets: hands the notice to the MergeProgressDlg in its context.
int MergeCallback(ItemMergeNotice* notice);
