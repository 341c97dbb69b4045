// CPFrame: the item property frame, a small floating frame (owned by the main window) that holds the property sheet
// (item_property_sheet.h) and is the tree view's property frame (property_frame_link.h). The tree makes it once
// (Make) and owns the object; its window lives until the main window goes - closing it only hides it.
//
// Its place: made as large as the sheet needs, at the top-left corner stored as "PropsPos" (REG_BINARY, two
// little-endian 32-bit screen coordinates, under the manager's key) when that value is exactly 8 bytes long, else
// centred on its owner; the corner is written back when the window is destroyed.
//
// Closing (the caption's close box) stores the edits (the user may be asked) and hides the frame, unless the user
// cancelled. Enter stores likewise: the tree shows the stored name and icon (WM_COMMAND 32783) and the frame hides,
// unless the user cancelled or the database refused the store (the frame then stays with the edits); on a database
// open for reading only Enter shows the stored values again and hides the frame, the tree unchanged. Escape drops
// the edits by reloading the record and hides the frame. However it hides, the tree's "Settings" word loses bit 15:
// the frame is not reopened at the next start.
#pragma once

#include "db_doc.h"
#include "item_property_sheet.h"
#include "mfc/mini_frame_wnd.h"
#include "property_frame_link.h"

class DbTreeView;

class CPFrame : public CMiniFrameWnd, public PropertyFrameLink {
  DECLARE_DYNAMIC(CPFrame)

 public:
  // The frame of a tree view, its window made (hidden); null when it cannot be made.
  static PropertyFrameLink* Make(CWnd* treeView);

  explicit CPFrame(CWnd* treeView);
  ~CPFrame() override;

  // 0 when there is no sheet, the frame is hidden, or the document is null or has no database; else the sheet's.
  int SyncItem(DbDoc* document, int load) override;
  void RequestListRefill() override;
  CWnd* Window() override { return this; }
  void ShowDefinition(int definition) override;
  void SelectParameterRow(int part) override;
  bool ShowsRecord() override;
  CString Name() override;
  int Icon() override;

  CPSheet* Sheet() const { return m_pSheet; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  // The tree owns the object: the window's end does not delete it.
  void PostNcDestroy() override {}

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnClose();
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnDestroy();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  // Hides the frame, which is then no longer open.
  void Hide();

  CPSheet* m_pSheet = nullptr;     // deletes itself with its window
  DbDoc* m_pDocument = nullptr;    // borrowed: the document last synchronised
  CWnd* m_pTreeView;               // borrowed: told after a store (WM_COMMAND 32783)
};
