/*
 * Paints the preview's lines and texts and turns mouse input into panning and zooming. The view
 * consists of an origin, which is the drawing point at the top left corner, and a scale in pixels
 * per drawing unit; ToScreen applies both. Mouse handlers derive a new view from the values saved
 * at the press or the last step, then invalidate the window. Draw and ZoomTo hold m_status while
 * they walk the entity list, which keeps out other threads that take it before changing the list.
 */
#include "evaluate/ui/preview_window.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "evaluate/ui/aci_to_rgb.h"
#include "host_api/text_letters.h"
#include "mfc/gdi_object.h"
#include "win/cursor.h"
#include "win/font.h"
#include "win/menu.h"
#include "win/resource.h"
#include "win/window.h"

namespace {

// The screen coordinates a point must stay strictly within to be drawn.
constexpr double kScreenLimit = 32000.0;
// Texts this many pixels high or less are drawn as dotted lines.
constexpr int kSmallestFontPixels = 8;
constexpr int kWheelDivisor = 6;

// Truncated toward zero into an int; NaN gives 0 and values beyond the range its ends.
int Truncate(double value) {
  // Converting NaN or a value outside int's range is undefined in C++, so these cases are settled
  // before the cast.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

UINT TextAlignOf(int alignment, UINT previous) {
  switch (alignment) {
    case QvDatTableType::alignLeft: return TA_LEFT | TA_TOP;
    case QvDatTableType::alignCenter: return TA_CENTER | TA_TOP;
    case QvDatTableType::alignRight: return TA_RIGHT | TA_TOP;
    default: return previous;
  }
}

}  // namespace

IMPLEMENT_DYNAMIC(CPreview, CWnd)

BEGIN_MESSAGE_MAP(CPreview, CWnd)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MBUTTONDOWN()
  ON_WM_MBUTTONUP()
  ON_WM_MBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CPreview::CPreview() {
  // A template only: DrawText copies it and replaces height, width, weight, escapement and
  // underline for each text.
  m_font.lfHeight = -21;
  m_font.lfWeight = 700;
  m_font.lfCharSet = 238;
  m_font.lfOutPrecision = 3;
  m_font.lfClipPrecision = 2;
  m_font.lfQuality = 1;
  m_font.lfPitchAndFamily = 0x41;
  std::strncpy(m_font.lfFaceName, "Courier New", sizeof m_font.lfFaceName - 1);
}

void CPreview::SetResources(HINSTANCE resources) {
  m_resources = resources;
  m_panCursor = LoadCursorA(resources, MAKEINTRESOURCEA(kPanCursor));
  m_zoomCursor = LoadCursorA(resources, MAKEINTRESOURCEA(kZoomCursor));
}

// The saved values are set too, so the next wheel step starts from this view. The lower limit on
// the scale matters because panning divides by it.
void CPreview::SetView(double originX, double originY, double scale) {
  m_originX = m_savedOriginX = originX;
  m_originY = m_savedOriginY = originY;
  m_scale = m_savedScale = std::max(scale, kMinScale);
}

void CPreview::SetScale(double scale) {
  // Infinity and NaN leave the old scale in force.
  if (!std::isfinite(scale)) return;
  m_scale = std::max(scale, kMinScale);
}

void CPreview::RedrawErased() {
  // Only marks the window for repainting; the drawing happens later in OnPaint, so several quick
  // changes can share one paint.
  if (m_hWnd != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

// Drawing y grows upwards and screen y downwards, hence the swapped difference. With origin (10,
// 50) and scale 2, the point (15, 40) lands on pixel (10, 20).
bool CPreview::ToScreen(const CPreviewPoint& point, POINT& screen) const {
  const double x = std::trunc((point.m_x - m_originX) * m_scale);
  const double y = std::trunc((m_originY - point.m_y) * m_scale);
  // Written as a negated range test so that NaN, for which each comparison is false, is rejected
  // as well.
  if (!(x > -kScreenLimit && x < kScreenLimit && y > -kScreenLimit && y < kScreenLimit)) return false;
  screen.x = static_cast<LONG>(x);
  screen.y = static_cast<LONG>(y);
  return true;
}

// ---- painting ----

void CPreview::OnPaint() {
  CPaintDC dc(this);
  Draw(dc);
}

void CPreview::Draw(CDC& dc) {
  CPreviewStatusHold hold(m_status);
  CRect client;
  if (m_hWnd != nullptr) {
    GetClientRect(&client);
  } else {
    // Without a window the size last given to OnSize is used.
    client = m_clientRect;
  }
  dc.IntersectClipRect(&client);
  dc.FillSolidRect(&client, RGB(0, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  // The background is filled before this, so a preview without a list shows as black.
  if (m_list == nullptr) return;
  for (const auto& entity : m_list->Entities()) {
    if (entity->m_kind == CPreviewEnt::kText) {
      DrawText(dc, *entity);
    } else if (entity->m_kind == CPreviewEnt::kLine) {
      DrawLine(dc, *entity);
    }
  }
}

// Draws a polyline and breaks it at points outside the screen limit. With A inside, B outside, and
// C and D inside, only C to D is drawn.
void CPreview::DrawLine(CDC& dc, const CPreviewEnt& line) const {
  if (line.m_points.empty()) return;
  CPen pen;
  // A width below 1 truncates to 0, which Windows draws one pixel wide.
  pen.CreatePen(line.m_penStyle, Truncate(line.m_penWidth), AciToRgb(line.m_colour));
  CPen* previous = dc.SelectObject(&pen);
  bool gap = true;
  for (const CPreviewPoint& point : line.m_points) {
    POINT screen;
    if (!ToScreen(point, screen)) {
      gap = true;
    } else if (gap) {
      dc.MoveTo(screen.x, screen.y);
      gap = false;
    } else {
      dc.LineTo(screen.x, screen.y);
    }
  }
  // The pen must be out of the device context before its destructor deletes it.
  dc.SelectObject(previous);
}

void CPreview::DrawText(CDC& dc, const CPreviewEnt& text) const {
  if (text.m_points.empty()) return;
  const CPreviewPoint& anchor = text.m_points.front();
  const int height = Truncate(m_scale * text.m_textHeight);
  if (height <= kSmallestFontPixels) {
    // The estimated width in drawing units: 10 letters with width factor 0.5 and height 2 give 10.
    const double length =
        static_cast<double>(qor::host_api::LetterCount(text.m_text)) * text.m_widthFactor * text.m_textHeight;
    // Shifts the line's start to match the alignment. A length of 10 centred on x = 100 runs from
    // 95 to 105.
    double offset = 0.0;
    if (text.m_alignment == QvDatTableType::alignCenter) offset = length / 2;
    if (text.m_alignment == QvDatTableType::alignRight) offset = length;
    CPreviewEnt dotted;
    dotted.m_kind = CPreviewEnt::kLine;
    dotted.m_penStyle = PS_DOT;
    dotted.m_penWidth = text.m_penWidth;
    dotted.m_colour = text.m_colour;
    dotted.AddPoint(anchor.m_x - offset, anchor.m_y);
    dotted.AddPoint(anchor.m_x - offset + length, anchor.m_y);
    DrawLine(dc, dotted);
    return;
  }
  LOGFONTA description = m_font;
  // A positive lfHeight asks for the height of the character cell, a negative one for that of the
  // characters.
  description.lfHeight = height;
  description.lfWidth = Truncate(height * text.m_widthFactor);
  description.lfWeight = text.m_weight;
  description.lfEscapement = text.m_escapement;
  description.lfUnderline = 0;
  CFont font;
  font.CreateFontIndirect(&description);
  dc.SetTextAlign(TextAlignOf(text.m_alignment, dc.GetTextAlign()));
  POINT screen;
  if (ToScreen(anchor, screen)) {
    const COLORREF previousColour = dc.SetTextColor(AciToRgb(text.m_colour));
    CFont* previousFont = dc.SelectObject(&font);
    dc.TextOut(screen.x, screen.y, text.m_text.c_str(), static_cast<int>(text.m_text.size()));
    dc.SetTextColor(previousColour);
    // As with the pen, the font is deselected before it is destroyed.
    dc.SelectObject(previousFont);
  }
}

// ---- zoom ----

void CPreview::ZoomExtents() { ZoomTo(Zoom::kExtents); }

void CPreview::ZoomWidth() { ZoomTo(Zoom::kWidth); }

// Puts the upper left corner of the drawing's extents at the window's origin and picks a scale.
void CPreview::ZoomTo(Zoom zoom) {
  if (m_list == nullptr) return;
  {
    CPreviewStatusHold hold(m_status);
    // Starting from infinities, the first point sets all four limits.
    double minX = std::numeric_limits<double>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
    bool any = false;
    for (const auto& entity : m_list->Entities()) {
      for (const CPreviewPoint& point : entity->m_points) {
        minX = std::min(minX, point.m_x);
        maxX = std::max(maxX, point.m_x);
        minY = std::min(minY, point.m_y);
        maxY = std::max(maxY, point.m_y);
        any = true;
      }
    }
    if (!any) minX = maxX = minY = maxY = 0.0;
    CRect window;
    if (m_hWnd != nullptr) GetWindowRect(&window);
    const double infinity = std::numeric_limits<double>::infinity();
    const double byWidth = maxX > minX ? window.Width() / (maxX - minX) : infinity;
    const double byHeight = maxY > minY ? window.Height() / (maxY - minY) : infinity;
    // For extents of 200 by 100 in a window of 800 by 300, the width allows 4 and the height 3.
    // Fitting the width takes 4, fitting everything takes 3.
    const double scale = zoom == Zoom::kWidth ? byWidth : std::min(byWidth, byHeight);
    m_originX = minX;
    m_originY = maxY;
    // An empty list, one point or a line of no width leave no scale to take.
    if (std::isfinite(scale) && scale > 0) m_scale = std::max(scale, kMinScale);
    m_savedScale = m_scale;
  }
  // The hold has ended with the block above, before the repaint is requested.
  RedrawErased();
}

// ---- mouse ----

void CPreview::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  m_clientRect = CRect(0, 0, cx, cy);
  m_clientWidth = cx;
  m_clientHeight = cy;
}

// Remembers the view at the press. Panning is always measured from here, so rounding does not add
// up over many moves.
void CPreview::Press(CPoint point) {
  m_pressPoint = point;
  m_lastY = point.y;
  m_savedOriginX = m_originX;
  m_savedOriginY = m_originY;
  m_savedScale = m_scale;
}

void CPreview::OnLButtonDown(UINT nFlags, CPoint point) {
  Press(point);
  m_leftPressed = true;
  CWnd::OnLButtonDown(nFlags, point);
}

void CPreview::OnLButtonUp(UINT nFlags, CPoint point) {
  m_leftPressed = false;
  CWnd::OnLButtonUp(nFlags, point);
}

void CPreview::OnMButtonDown(UINT nFlags, CPoint point) {
  Press(point);
  m_middlePressed = true;
  CWnd::OnMButtonDown(nFlags, point);
}

void CPreview::OnMButtonUp(UINT nFlags, CPoint point) {
  m_middlePressed = false;
  CWnd::OnMButtonUp(nFlags, point);
}

void CPreview::OnLButtonDblClk(UINT, CPoint) { ZoomExtents(); }

void CPreview::OnMButtonDblClk(UINT, CPoint) { ZoomExtents(); }

void CPreview::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_middlePressed || (m_leftPressed && m_mode == kPan)) {
    // The drawing follows the pointer: at scale 2, a drag of 30 pixels to the right moves the
    // origin 15 units to the left.
    m_originX = m_savedOriginX - (point.x - m_pressPoint.x) / m_scale;
    m_originY = m_savedOriginY + (point.y - m_pressPoint.y) / m_scale;
    RedrawErased();
  } else if (m_leftPressed && m_mode == kZoom && m_clientHeight > 0) {
    // Unlike panning, each move builds on the one before, so the steps multiply. Moving up 40
    // pixels in a window 400 high enlarges by 1.1.
    SetScale(m_savedScale * (1.0 - static_cast<double>(point.y - m_lastY) / m_clientHeight));
    RedrawErased();
    m_savedScale = m_scale;
    m_lastY = point.y;
  }
  CWnd::OnMouseMove(nFlags, point);
}

BOOL CPreview::OnMouseWheel(UINT, short zDelta, CPoint) {
  // Guards the division below before the first size is known.
  if (m_clientHeight <= 0) return TRUE;
  // One wheel notch is 120: at a height of 600 the factor is 1 + 120 / 3600, about 1.033.
  SetScale(m_savedScale * (1.0 + static_cast<double>(zDelta) / (kWheelDivisor * m_clientHeight)));
  m_savedScale = m_scale;
  RedrawErased();
  return TRUE;
}

BOOL CPreview::OnSetCursor(CWnd*, UINT, UINT) {
  // The middle button pans in either mode, so it shows the pan cursor too.
  const HCURSOR cursor = m_middlePressed || m_mode == kPan ? m_panCursor : m_zoomCursor;
  ::SetCursor(cursor);
  return TRUE;
}

void CPreview::OnRButtonDown(UINT nFlags, CPoint point) {
  CWnd::OnRButtonDown(nFlags, point);
  HMENU menu = LoadMenuA(m_resources, MAKEINTRESOURCEA(kContextMenu));
  if (menu == nullptr) return;
  // The submenu belongs to the loaded menu and is destroyed with it below.
  HMENU popup = GetSubMenu(menu, 0);
  CWnd* dialog = GetParent();
  if (popup != nullptr && dialog != nullptr) {
    // TrackPopupMenu expects screen coordinates, while the message gives client ones.
    ClientToScreen(&point);
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0, dialog->GetSafeHwnd(), nullptr);
  }
  DestroyMenu(menu);
}
