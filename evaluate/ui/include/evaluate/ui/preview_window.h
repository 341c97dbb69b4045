// CPreview: the preview's drawing window. It paints the entity list of its dialog (preview_entities.h) on black:
// lines as polylines, texts with a font, or as dotted lines when they would be 8 pixels high or less. The user pans
// and zooms with the mouse; the dialog's commands zoom to the extents or the width.
//
// The view: a drawing point (x, y) lies at screen ((x - origin x) * scale, (origin y - y) * scale), truncated
// toward zero; it is drawable only when both lie strictly between -32000 and 32000. A line breaks at points that
// are not drawable; a text whose anchor is not drawable is not written.
//
// Mouse: the middle button, or the left button in pan mode, drags the view; the left button in zoom mode zooms
// about the top-left corner (down shrinks, up enlarges); the wheel zooms; a double click zooms to the extents; the
// right button opens the context menu (menu 14022, its first pop-up) with the dialog as its owner. Every zoom keeps
// the scale at kMinScale or above, and a zoom whose result is not a finite positive number keeps the scale.
//
// Threads: the list is only touched while the status flag (Status()) is held: painting and the zoom commands take
// it on the user-interface thread, the drawing plug-in on the preview worker.
#pragma once

#include "evaluate/ui/preview_entities.h"
#include "evaluate/ui/preview_status.h"
#include "mfc/dc.h"
#include "mfc/message_map.h"
#include "mfc/wnd.h"
#include "win/gdi.h"

class CPreview : public CWnd {
  DECLARE_DYNAMIC(CPreview)

 public:
  enum Mode { kPan = 0, kZoom = 1 };
  static constexpr double kInitialScale = 20.0;
  static constexpr double kMinScale = 1e-6;
  static constexpr int kPanCursor = 14018;
  static constexpr int kZoomCursor = 14019;
  static constexpr int kContextMenu = 14022;

  CPreview();
  ~CPreview() override = default;

  // The list painted (borrowed; may be null) and the resource library the cursors and the menu come from.
  void SetList(CPreviewEntList* list) { m_list = list; }
  void SetResources(HINSTANCE resources);

  CPreviewStatus& Status() { return m_status; }
  int GetMode() const { return m_mode; }
  void SetMode(int mode) { m_mode = mode; }

  double OriginX() const { return m_originX; }
  double OriginY() const { return m_originY; }
  double Scale() const { return m_scale; }
  void SetView(double originX, double originY, double scale);

  void ZoomExtents();
  void ZoomWidth();

  // Paints the list into the device context, clipped to the client rectangle (holds the status flag meanwhile).
  void Draw(CDC& dc);

 protected:
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);

  DECLARE_MESSAGE_MAP()

 private:
  enum class Zoom { kExtents, kWidth };
  void ZoomTo(Zoom zoom);
  void Press(CPoint point);
  void SetScale(double scale);
  void RedrawErased();
  void DrawLine(CDC& dc, const CPreviewEnt& line) const;
  void DrawText(CDC& dc, const CPreviewEnt& text) const;
  bool ToScreen(const CPreviewPoint& point, POINT& screen) const;

  CPreviewEntList* m_list = nullptr;  // borrowed: the dialog's
  int m_mode = kPan;
  CRect m_clientRect;
  int m_clientWidth = 0;
  int m_clientHeight = 0;
  double m_originX = 0.0;
  double m_originY = 0.0;
  double m_savedOriginX = 0.0;
  double m_savedOriginY = 0.0;
  double m_scale = kInitialScale;
  double m_savedScale = kInitialScale;
  CPreviewStatus m_status;
  HINSTANCE m_resources = nullptr;
  HCURSOR m_panCursor = nullptr;
  HCURSOR m_zoomCursor = nullptr;
  LOGFONTA m_font{};
  bool m_middlePressed = false;
  bool m_leftPressed = false;
  CPoint m_pressPoint;
  int m_lastY = 0;
};
