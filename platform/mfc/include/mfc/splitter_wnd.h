// CSplitterWnd, static: a window of rows x columns of panes (views), each a child whose identifier is
// IdFromRowCol(row, column) = AFX_IDW_PANE_FIRST + row * 16 + column, with splitter bars between them.
//
//   m_wndSplitter.CreateStatic(this, 1, 2);                                          // in OnCreateClient
//   m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CItemTree), CSize(200, 0), pContext);
//   m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CItemList), CSize(0, 0), pContext);
//
// Layout (RecalcLayout, and whenever the splitter's size changes): columns lie left to right with a bar of
// kSplitterGap pixels between them, each as wide as its ideal width (the initial size given to CreateView, or
// SetColumnInfo); the last column takes the rest (at least 0). Rows likewise from the top. A column narrower than its
// minimum width shows as 0 wide. GetColumnInfo answers the current width, as laid out, and the minimum.
//
// The active pane follows the focus: a view in a pane that gets the focus becomes its frame's active view (so the
// frame's commands reach it first). SetActivePane makes a pane's view active and gives it the focus.
//
// Not done: dynamic splitters (CreateView of rows added by the user), dragging the bars, scroll bars, more than 16
// rows or columns.
#pragma once

#include <vector>

#include "mfc/framework_ids.h"
#include "mfc/geometry.h"
#include "mfc/message_map.h"
#include "mfc/wnd.h"

struct CCreateContext;
struct CRuntimeClass;

class CSplitterWnd : public CWnd {
  DECLARE_DYNAMIC(CSplitterWnd)

 public:
  static constexpr int kSplitterGap = 7;
  static constexpr int kMaxPanes = 16;

  CSplitterWnd() = default;
  ~CSplitterWnd() override = default;

  BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                    UINT nID = AFX_IDW_PANE_FIRST);
  // A view of the class as pane (row, col), joined to the context's document; sizeInit is the column's and row's
  // ideal size. FALSE when the view cannot be made.
  virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  CWnd* GetPane(int row, int col) const;
  int IdFromRowCol(int row, int col) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col; }
  // Whether the window is a pane of this splitter; gives its row and column.
  BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const;

  void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
  void SetColumnInfo(int col, int cxIdeal, int cxMin);
  void GetRowInfo(int row, int& cyCur, int& cyMin) const;
  void SetRowInfo(int row, int cyIdeal, int cyMin);
  virtual void RecalcLayout();

  // The pane of the frame's active view when that view is one of this splitter's panes, else null.
  CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr) const;
  virtual void SetActivePane(int row, int col, CWnd* pWnd = nullptr);

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  struct Track {
    int ideal = 0;
    int minimum = 0;
    int current = 0;
  };
  // Lays one direction out over `extent` pixels.
  static void LayOut(std::vector<Track>& tracks, int extent);

  int m_nRows = 0;
  int m_nCols = 0;
  std::vector<Track> m_rows;
  std::vector<Track> m_cols;
};
