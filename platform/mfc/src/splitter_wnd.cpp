// Static splitters (see mfc/splitter_wnd.h).
#include "mfc/splitter_wnd.h"

#include <algorithm>

#include "mfc/frame_wnd.h"
#include "mfc/object.h"
#include "mfc/view.h"

// Divides a window into a fixed grid of panes separated by gaps. CreateStatic must come first,
// because it sets the grid size and the row and column tracks that the other members check
// against. CreateView then makes a child window whose control id encodes its cell, and GetPane and
// IsChildPane translate between cells and windows through that id, with no list of panes kept.
// RecalcLayout turns the ideal sizes into current ones and moves the panes; it runs after each new
// view and each WM_SIZE.
IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
  ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
  // An existing window cannot be given a new grid, and each direction holds 1 to kMaxPanes tracks.
  if (m_hWnd != nullptr || nRows < 1 || nCols < 1 || nRows > kMaxPanes || nCols > kMaxPanes) return FALSE;
  m_nRows = nRows;
  m_nCols = nCols;
  // The tracks are sized before the window is made, since creation can send WM_SIZE and
  // RecalcLayout indexes them up to m_nRows and m_nCols.
  m_rows.assign(static_cast<size_t>(nRows), Track{});
  m_cols.assign(static_cast<size_t>(nCols), Track{});
  return Create(nullptr, nullptr, dwStyle | WS_CHILD, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) {
  if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || pViewClass == nullptr || GetPane(row, col) != nullptr) {
    return FALSE;
  }
  CObject* object = pViewClass->CreateObject();
  auto* view = dynamic_cast<CWnd*>(object);
  // The runtime class may name something that is no window; the object is then still owned here
  // and has to be deleted.
  if (view == nullptr) {
    delete object;
    return FALSE;
  }
  // A view that is not made deletes itself.
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                    static_cast<UINT>(IdFromRowCol(row, col)), pContext)) {
    return FALSE;
  }
  // A size belongs to the whole column or row, so the view created last in a column sets its
  // width.
  m_cols[static_cast<size_t>(col)].ideal = sizeInit.cx;
  m_rows[static_cast<size_t>(row)].ideal = sizeInit.cy;
  RecalcLayout();
  return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
  if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return nullptr;
  return GetDlgItem(IdFromRowCol(row, col));
}

// Turns a direct child's id back into its cell, 16 ids to a row: an offset of 18 is row 1, column
// 2. The outputs are written only on success, and either may be null.
BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const {
  if (pWnd == nullptr || pWnd->GetParent() != this) return FALSE;
  const int id = pWnd->GetDlgCtrlID() - static_cast<int>(AFX_IDW_PANE_FIRST);
  const int row = id / 16, col = id % 16;
  // The sign needs its own test: an offset of -1 divides to row 0 and column -1, which would pass
  // both upper limits.
  if (id < 0 || row >= m_nRows || col >= m_nCols) return FALSE;
  if (pRow != nullptr) *pRow = row;
  if (pCol != nullptr) *pCol = col;
  return TRUE;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
  cxCur = cxMin = 0;
  if (col < 0 || col >= m_nCols) return;
  cxCur = m_cols[static_cast<size_t>(col)].current;
  cxMin = m_cols[static_cast<size_t>(col)].minimum;
}

// Only stores the sizes, with negatives raised to 0; the panes move at the next RecalcLayout.
void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
  if (col < 0 || col >= m_nCols) return;
  m_cols[static_cast<size_t>(col)].ideal = std::max(cxIdeal, 0);
  m_cols[static_cast<size_t>(col)].minimum = std::max(cxMin, 0);
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
  cyCur = cyMin = 0;
  if (row < 0 || row >= m_nRows) return;
  cyCur = m_rows[static_cast<size_t>(row)].current;
  cyMin = m_rows[static_cast<size_t>(row)].minimum;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) {
  if (row < 0 || row >= m_nRows) return;
  m_rows[static_cast<size_t>(row)].ideal = std::max(cyIdeal, 0);
  m_rows[static_cast<size_t>(row)].minimum = std::max(cyMin, 0);
}

// Shares out extent from first to last. With ideals 50 and 60 before a last track, an extent of
// 200 and a gap g, the sizes are 50, 60 and 90 - 2g.
void CSplitterWnd::LayOut(std::vector<Track>& tracks, int extent) {
  int position = 0;
  for (size_t i = 0; i < tracks.size(); ++i) {
    Track& track = tracks[i];
    // Once earlier tracks and gaps have used up the extent, the rest get 0 and not a negative
    // size.
    const int room = std::max(extent - position, 0);
    if (i + 1 == tracks.size()) {
      // The last track takes whatever remains, whatever its ideal or minimum.
      track.current = room;
    } else {
      // A track whose ideal is below its minimum collapses to 0, though its gap is still counted.
      track.current = track.ideal < track.minimum ? 0 : std::min(track.ideal, room);
    }
    position += track.current + kSplitterGap;
  }
}

void CSplitterWnd::RecalcLayout() {
  if (m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  LayOut(m_cols, client.Width());
  LayOut(m_rows, client.Height());
  int top = 0;
  for (int row = 0; row < m_nRows; ++row) {
    const Track& height = m_rows[static_cast<size_t>(row)];
    int left = 0;
    for (int col = 0; col < m_nCols; ++col) {
      const Track& width = m_cols[static_cast<size_t>(col)];
      // A cell without a view moves nothing, but its width still counts, so later panes keep their
      // columns.
      if (CWnd* pane = GetPane(row, col)) pane->MoveWindow(left, top, width.current, height.current);
      left += width.current + kSplitterGap;
    }
    top += height.current + kSplitterGap;
  }
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout();
}

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol) const {
  CFrameWnd* frame = nullptr;
  // Climbs to the nearest frame, since the splitter may sit inside other windows, such as another
  // splitter.
  for (CWnd* parent = GetParent(); parent != nullptr && frame == nullptr; parent = parent->GetParent()) {
    frame = dynamic_cast<CFrameWnd*>(parent);
  }
  CView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
  return IsChildPane(view, pRow, pCol) ? view : nullptr;
}

// A given pWnd takes precedence over row and col. A pane that is not a CView only gets the focus,
// and the frame's active view stays as it was.
void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd) {
  CWnd* pane = pWnd != nullptr ? pWnd : GetPane(row, col);
  auto* view = dynamic_cast<CView*>(pane);
  if (view == nullptr) {
    if (pane != nullptr) pane->SetFocus();
    return;
  }
  CFrameWnd* frame = view->GetParentFrame();
  if (frame != nullptr) frame->SetActiveView(view);
  view->SetFocus();
}
