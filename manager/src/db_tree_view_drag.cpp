// The tree's drag and drop of groups and items (see db_tree_view.h).
#include "busy_scope.h"
#include "db_doc.h"
#include "db_tree_view.h"

namespace {

// Lets a tree node be dragged onto another and, when the button is released, asks the database to
// copy it if Ctrl is down or else to move it. OnBeginDrag sets up the image, capture and timer
// that EndDrag takes down, and m_dragging tells the other handlers that a drag is on. DragFeedback
// keeps highlight, cursor and image in step, and OnLButtonUp takes the highlighted node as its
// target.
constexpr UINT_PTR kScrollTimer = 8192;
constexpr UINT kScrollPeriod = 100;
constexpr int kScrollZone = 20;
constexpr UINT kCopyCursor = 157;

// The cursor of a drop on the node (null: none) with the mouse-key flags.
HCURSOR DragCursor(HTREEITEM node, UINT flags) {
  if (node == nullptr) return ::LoadCursorA(nullptr, IDC_NO);
  if (flags & MK_CONTROL) return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kCopyCursor));
  return ::LoadCursorA(nullptr, IDC_ARROW);
}

}  // namespace

// Key and timer messages bring no mouse position, so their handlers ask for it here.
CPoint DbTreeView::CursorInClient() {
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  return CPoint(cursor.x, cursor.y);
}

void DbTreeView::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult) {
  BusyScope busy(m_busy);
  *pResult = 0;
  if (GetDocument()->m_readOnly) return;
  const auto* drag = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
  CTreeCtrl& tree = GetTreeCtrl();
  m_draggedNode = drag->itemNew.hItem;
  m_pDragImage.reset(tree.CreateDragImage(m_draggedNode));
  if (m_pDragImage == nullptr) return;
  // Set only once there is an image, so a failed CreateDragImage leaves no drag for the other
  // handlers to act on.
  m_dragging = 1;
  CRect text;
  tree.GetItemRect(m_draggedNode, &text, TRUE);
  CSize image(0, 0);
  m_pDragImage->GetImageSize(&image);
  m_lastDragKeys = 0;
  const CPoint at(drag->ptDrag.x, drag->ptDrag.y);
  // The hot spot lays the image over the label with right edges aligned: at.x 120, text.right 150
  // and image.cx 80 give 50, so the image spans 70 to 150.
  m_pDragImage->BeginDrag(0, CPoint(at.x - text.right + image.cx, at.y - text.top));
  CImageList::DragEnter(this, at);
  SetCapture();
  SetTimer(kScrollTimer, kScrollPeriod, nullptr);
}

void DbTreeView::DragFeedback(UINT flags, CPoint point) {
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM node = tree.HitTest(point);
  if (node == tree.GetDropHilightItem()) {
    // On an unchanged node the cursor is set again only when Ctrl differs from the last call,
    // which the XOR shows.
    if (node != nullptr && ((flags ^ static_cast<UINT>(m_lastDragKeys)) & MK_CONTROL) != 0) {
      ::SetCursor(DragCursor(node, flags));
    }
    CImageList::DragMove(point);
  } else {
    // The image is hidden while the highlight moves, since the tree repaints beneath it.
    CImageList::DragShowNolock(FALSE);
    tree.SelectDropTarget(node);
    ::SetCursor(DragCursor(node, flags));
    CImageList::DragMove(point);
    CImageList::DragShowNolock(TRUE);
  }
  m_lastDragKeys = static_cast<int>(flags);
}

void DbTreeView::EndDrag() {
  CImageList::DragLeave(this);
  CImageList::EndDrag();
  m_dragging = 0;
  m_pDragImage.reset();
  ::ReleaseCapture();
  KillTimer(kScrollTimer);
  GetTreeCtrl().SelectDropTarget(nullptr);
}

void DbTreeView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  BusyScope busy(m_busy);
  if (m_dragging && nChar == VK_CONTROL) {
    DragFeedback(0, CursorInClient());
    return;
  }
  CTreeView::OnKeyUp(nChar, nRepCnt, nFlags);
}

void DbTreeView::OnTimer(UINT_PTR nIDEvent) {
  BusyScope busy(m_busy);
  if (nIDEvent == kScrollTimer && m_dragging) {
    const CPoint cursor = CursorInClient();
    CRect client;
    GetClientRect(&client);
    // A low window gives each zone half its height, so that the two never overlap: height 30 gives
    // 15, height 200 gives 20.
    const int zone = client.Height() < 2 * kScrollZone ? client.Height() / 2 : kScrollZone;
    auto scroll = [this](UINT direction, int lines) {
      CImageList::DragShowNolock(FALSE);
      for (int i = 0; i < lines; ++i) SendMessage(WM_VSCROLL, direction);
      CImageList::DragShowNolock(TRUE);
    };
    if (cursor.y <= client.top) {
      scroll(SB_LINEUP, 2);
    } else if (cursor.y < client.top + zone) {
      scroll(SB_LINEUP, 1);
    }
    if (cursor.y >= client.bottom) {
      scroll(SB_LINEDOWN, 2);
      if (zone != 0) DragFeedback(static_cast<UINT>(m_lastDragKeys), cursor);
    } else if (cursor.y > client.bottom - zone) {
      scroll(SB_LINEDOWN, 1);
    }
  }
  CTreeView::OnTimer(nIDEvent);
}

void DbTreeView::OnLButtonUp(UINT nFlags, CPoint point) {
  BusyScope busy(m_busy);
  if (m_dragging) {
    // Read before EndDrag, which clears the highlight and with it the target.
    HTREEITEM target = GetTreeCtrl().GetDropHilightItem();
    EndDrag();
    ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    DbDoc* doc = GetDocument();
    ItemRecordset* db = doc->m_pDatabase;
    if (target != nullptr && m_draggedNode != nullptr && db != nullptr) {
      const int shift = (nFlags & MK_SHIFT) ? MK_SHIFT : 0;
      if (nFlags & MK_CONTROL) {
        db->CopyItem(m_hWnd, m_draggedNode, target, doc->m_idSeries, shift);
      } else {
        db->MoveItem(m_hWnd, m_draggedNode, target, shift);
      }
    }
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
  }
  CTreeView::OnLButtonUp(nFlags, point);
}
