// The preview window that shows an item's drawing definition: a result-buffer chain of CAD entities converted into
// scene entities. On top of the view window it offers:
//
// - a display mode, which decides what becomes of construction entities on the layer "DEFPOINTS" (any case);
// - parts: the DEFPOINTS lines of colour 7 in modes 1, 3 and 4, numbered from 1 in chain order, shown as markers
//   and direction arrows and selectable by number or by a left click;
// - picking: a left click in modes 0 to 2 tells the parent (WM_PREVIEW_PICK);
// - a popup menu on the right button (WM_PREVIEW_MENU to the parent first), or WM_PREVIEW_RCLICK without one;
// - cursors per mouse mode, and a default cursor.
//
// Display modes:
//   mode  DEFPOINTS lines of colour 7         other DEFPOINTS entities       left click
//   0     not drawn                           not drawn                      picks a group, parent may highlight
//   1     parts: a marker each, one arrow     drawn                          selects a part
//   2     drawn as lines                      drawn                          selects the part, highlights the group
//   3     parts: an arrow each, no markers    drawn                          nothing
//   4     parts as in mode 3                  drawn when of colour 7         nothing
// Colour 7 is the colour after the conversion rule (no colour, 0 and 256 count as 7).
//
// The parent is told by a direct call of its PreTranslateMessage with a message whose window is this window; only
// mode 0 uses the answer (nonzero: highlight the picked group).
//
// Limits of the definition's data: texts are cut to kMaxText characters and layer names to kMaxLayerName. Nodes
// outside any entity (a chain that does not start with a type node, or groups left after an entity's converter
// stopped) are skipped up to the next type node.
//
// Not done here: a cursor of its own for mouse mode 4 (turn), which shows the default cursor.
//
// Ownership: the window owns its parts and its menu; markers, arrows and all other entities belong to the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host_api/node_list.h"
#include "host_api/resbuf.h"
#include "mfc/menu.h"
#include "preview/preview_view_wnd.h"

class GLArrow;
class GLEntity;
class PreviewPart;

// After a successful pick. wParam: mode 0 the click's key flags, else 0; lParam: the picked name (part number).
inline constexpr UINT WM_PREVIEW_PICK = 32868;
// Right click, before the popup menu shows. lParam: the submenu's framework object (CMenu*), valid in the call.
inline constexpr UINT WM_PREVIEW_MENU = 32869;
// Right click on a window without a menu. wParam: the key flags; lParam: address of the click point (POINT, client
// coordinates), valid in the call.
inline constexpr UINT WM_PREVIEW_RCLICK = 32870;

class PreviewPickWnd : public PreviewViewWnd {
  DECLARE_DYNAMIC(PreviewPickWnd)

 public:
  // The longest text a TEXT or ATTDEF entity shows; longer texts are cut.
  static constexpr std::size_t kMaxText = 511;

  // The window without frame and without mouse navigation. A menu id other than 0 loads that menu from the current
  // resource library.
  PreviewPickWnd(int displayMode, bool setUpOnSubclass, int menuId, int subMenuIndex);
  ~PreviewPickWnd() override;

  // ---- loading ----
  // Replaces the scene's contents with the chain's entities (the chain stays the caller's) and fits the view.
  void LoadEntities(const resbuf_16* chain, bool redraw);
  // Converts the entity whose type node `position` stands on and moves `position` to the next entity's type node
  // (null at the end). Lines that become parts take the number `partCounter`, which then grows by one.
  void AddEntity(const resbuf_16*& position, std::int32_t& partCounter);
  // The HATCH converter: one filled polygon of the boundary paths. `position` stands on the node after the type
  // node and is left on the next type node.
  void AddHatchEntity(const resbuf_16*& position);
  // Deletes every entity and part; redraws when asked.
  void Clear(bool redraw);

  // ---- parts ----
  int GetPartCount(int& count) const;
  // Shows the marker hidden by the last selection, hides part n's marker and puts the arrow (when the window has
  // one) on it, turned along its line. Nothing when no part has the number.
  void SelectPart(int number);
  // SelectPart, then the part becomes the selected one, redraw; nothing for 0.
  void SelectPartAndRedraw(int number);
  // The selected part's point; false when none is selected or the number names no part.
  bool GetSelectedPartPoint(Point3D& point) const;
  int GetSelectedPart() const { return selectedPart_; }
  const NodeList& GetParts() const { return parts_; }
  // The layer of the entity converted last.
  const std::string& GetLayer() const { return layer_; }

  // ---- cursors and menu ----
  // The idle and drag cursors of mouse modes 1 (pan), 2 (zoom) and 3 (rotate), from the current resource library.
  void SetPanCursors(int idleId, int dragId);
  void SetZoomCursors(int idleId, int dragId);
  void SetRotateCursors(int idleId, int dragId);
  // The cursor shown where a mouse mode has no cursor of its own (mode 0 included), in place of the arrow.
  void SetDefaultCursor(int cursorId);
  // Stores the menu id and submenu index; a nonzero id replaces the menu by that menu resource.
  void SetPopupMenu(int menuId, int subMenuIndex);
  CMenu& GetPopupMenu() { return menu_; }

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // Cursor slots: the idle and drag cursors of mouse modes 1 to 3, each drag slot right after its idle slot. Mode
  // 4 shows the default cursor.
  // The direction arrows of the parts.
  static constexpr std::int32_t kArrowColor = 1;
  static constexpr double kArrowLength = 20.0;

  enum CursorSlot { kPanIdle, kPanDrag, kZoomIdle, kZoomDrag, kRotateIdle, kRotateDrag, kCursorSlots };

  // Reads group 8 into the layer and group 62 into the colour (0 and 256 become 7); false for other groups.
  bool ReadCommon(const resbuf_16* node, std::int32_t& color);
  // The display mode's rule for the entity just read: true when it is drawn.
  bool Drawn(std::int32_t color) const;
  bool OnDefpoints() const;

  void AddLineEntity(const resbuf_16*& position, std::int32_t& partCounter);
  void AddCircleEntity(const resbuf_16*& position);
  void AddArcEntity(const resbuf_16*& position);
  void AddEllipseEntity(const resbuf_16*& position);
  void AddPolylineEntity(const resbuf_16*& position);
  void AddSolidEntity(const resbuf_16*& position);
  void AddTextEntity(const resbuf_16*& position);
  // A part from a DEFPOINTS line of colour 7.
  void AddPart(const Point3D& start, const Point3D& end, std::int32_t& partCounter);
  // The part with the number, or null.
  PreviewPart* FindPart(int number) const;
  HCURSOR LoadResourceCursor(int id) const;
  void LoadMenuResource(int menuId);
  // The mouse mode's idle or drag cursor; null for a mode without cursors or a slot not set.
  HCURSOR ModeCursor(bool drag) const;
  // The mouse mode's drag cursor, or the arrow.
  HCURSOR DragCursor() const;
  void SetCursors(CursorSlot idle, int idleId, int dragId);

  NodeList parts_;
  int displayMode_;
  GLArrow* arrow_ = nullptr;           // borrowed from the scene
  GLEntity* hiddenEntity_ = nullptr;   // borrowed from the scene
  int selectedPart_ = 0;
  int menuId_;
  int subMenuIndex_;
  std::string layer_;
  CMenu menu_;
  HCURSOR cursors_[kCursorSlots] = {};
  HCURSOR arrowCursor_ = nullptr;
  HCURSOR defaultCursor_ = nullptr;
};
