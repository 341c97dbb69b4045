// CEdit: the framework's object for an edit control (win/control_edit.h); each member sends the control's message.
//
// Not done here: what the control does not do (see win/control_edit.h): the clipboard members send their messages,
// which the control ignores.
#pragma once

#include "mfc/wnd.h"
#include "win/control_edit.h"
#include "win/types.h"

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)

 public:
  CEdit() = default;

  // A child edit control ("EDIT") with the ES_ and WS_ styles given.
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;

  BOOL GetModify() const;
  void SetModify(BOOL bModified = TRUE);
  void GetRect(LPRECT lpRect) const;
  // Start in the low word, end in the high word.
  DWORD GetSel() const;
  void GetSel(int& nStartChar, int& nEndChar) const;
  // nIndex's line into the buffer, whose first word holds its size in bytes; answers the bytes copied (no zero).
  int GetLine(int nIndex, LPTSTR lpszBuffer) const;
  int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
  void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  void LimitText(int nChars = 0);
  UINT GetLimitText() const;
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  BOOL Undo();
  void Clear();
  void Copy();
  void Cut();
  void Paste();
};
