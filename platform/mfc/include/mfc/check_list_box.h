// CCheckListBox: an owner-drawn list box (LBS_OWNERDRAWFIXED | LBS_HASSTRINGS; Create adds them) whose entries
// each have a check box drawn at their left, which the object draws, checks and reports itself.
//
//   ON_LBN_SELCHANGE(IDC_DEFINITIONS, &CPage::OnSelChange)
//   ON_CLBN_CHKCHANGE(IDC_DEFINITIONS, &CPage::OnCheckChange)    // the entry at the caret changed its check
//
// The user: a left press on an entry's check box (the first item-height pixels of the entry) is first the list
// box's (the entry becomes the caret and is selected; LBN_SELCHANGE follows at the release), then - for an enabled
// entry of an automatic style - its check changes and CLBN_CHKCHANGE (WM_COMMAND with the list box's identifier and
// window) goes to the parent; a double click there does it again; Space does the same for the caret entry.
// BS_AUTOCHECKBOX cycles unchecked / checked, BS_AUTO3STATE unchecked / checked / indeterminate (2); with
// BS_CHECKBOX and BS_3STATE only the program changes checks (SetCheck, which notifies nothing).
//
// Item data: each entry's check, its enabled flag and the program's item data live in a record the entry holds as
// its list-box data word; GetItemData / SetItemData (and the Ptr forms) of this class read and write the
// program's part, so they must be called through the CCheckListBox (CListBox's would see the record). The records
// belong to the object: the list box's WM_DELETEITEM (reflected here) frees an entry's, and the object's end frees
// any left.
//
// Not done here: LBS_OWNERDRAWVARIABLE heights, the system's themed check box drawing (a frame and a mark are
// drawn), accessibility.
#pragma once

#include <memory>
#include <unordered_map>

#include "mfc/list_box.h"
#include "mfc/message_map.h"
#include "win/types.h"

// The check of an entry changed (WM_COMMAND's notification code).
constexpr WORD CLBN_CHKCHANGE = 40;
#define ON_CLBN_CHKCHANGE(id, memberFxn) ON_CONTROL(CLBN_CHKCHANGE, id, memberFxn)

class CCheckListBox : public CListBox {
  DECLARE_DYNAMIC(CCheckListBox)

 public:
  CCheckListBox();
  ~CCheckListBox() override;

  // A child check list box: the LBS_ and WS_ styles given plus LBS_OWNERDRAWFIXED | LBS_HASSTRINGS.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

  // BS_CHECKBOX, BS_AUTOCHECKBOX (the default), BS_3STATE or BS_AUTO3STATE; other values are ignored.
  void SetCheckStyle(UINT nStyle);
  UINT GetCheckStyle() const;
  // 0 unchecked, 1 checked, 2 indeterminate (3-state styles; otherwise taken as checked).
  void SetCheck(int nIndex, int nCheck);
  int GetCheck(int nIndex) const;
  // A disabled entry's check box does not change when clicked.
  void Enable(int nIndex, BOOL bEnabled = TRUE);
  BOOL IsEnabled(int nIndex) const;

  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  void* GetItemDataPtr(int nIndex) const;
  int SetItemDataPtr(int nIndex, void* pData);

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
  void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) override;

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);

  DECLARE_MESSAGE_MAP()

 private:
  struct CheckData {
    int check = 0;
    BOOL enabled = TRUE;
    DWORD_PTR data = 0;
  };

  // The entry's record; with `make`, one is made when the entry has none.
  CheckData* DataOf(int nIndex, bool make) const;
  // A click on the check box of the entry at the point (after the list box's own handling).
  void ClickCheck(CPoint point);
  // The user changes the entry's check as the style says; CLBN_CHKCHANGE when it changed.
  void UserToggle(int nIndex);
  int CheckWidth() const;

  UINT style_;
  // The records, by their address (the list box holds the address as the entry's data word).
  mutable std::unordered_map<const CheckData*, std::unique_ptr<CheckData>> records_;
};
