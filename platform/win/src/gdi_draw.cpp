// Lines, shapes, filled and framed rectangles, edges and focus rectangles.
#include <algorithm>
#include <vector>

#include "gdi_object_types.h"
#include "gdi_paint.h"
#include "gdi_record.h"
#include "win/gdi.h"
#include "win/rect.h"

namespace qor::win::gdi {

// Draws lines, shapes, edges and check boxes for GDI callers. A drawing call takes the lock, finds
// its device context, records itself in logical coordinates, then converts to device coordinates
// and paints through a Canvas. CanvasOf joins pixels, clip and raster operation; it gives nothing
// for a device context without pixels, which callers don't treat as a failure, since the record is
// already made. PenOf and BrushOf turn GDI objects into plain paint values. Calls that paint with
// a given brush or system colours ask for a canvas without ROP2, so the device context's mode
// doesn't affect them.
std::optional<Canvas> CanvasOf(Dc& dc, bool withRop2) {
  PixelBuffer* pixels = dc.Pixels();
  if (pixels == nullptr || pixels->empty()) return std::nullopt;
  Canvas canvas;
  canvas.pixels = pixels;
  canvas.clip = dc.DrawableArea();
  canvas.rop2 = withRop2 ? dc.state.rop2 : R2_COPYPEN;
  return canvas;
}

// A pen of width 0 becomes one pixel wide. The width needs no scaling, because ToDevice only
// shifts coordinates. If the handle finds no pen, the paint keeps its own defaults for style,
// width and colour.
PenPaint PenOf(Dc& dc) {
  PenPaint paint;
  if (Pen* pen = Find<Pen>(dc.state.pen)) {
    paint.none = pen->log.lopnStyle == PS_NULL;
    paint.style = static_cast<int>(pen->log.lopnStyle);
    paint.width = std::max<LONG>(1, pen->log.lopnWidth.x);
    paint.color = pen->log.lopnColor;
  }
  paint.background = dc.state.bkColor;
  paint.opaque = dc.state.bkMode == OPAQUE;
  return paint;
}

// Hatch styles count from 0, so -1 stands for a brush without a hatch. The background colour and
// mode come from the device context, not from the brush.
BrushPaint BrushOf(Dc& dc, HBRUSH handle) {
  BrushPaint paint;
  if (Brush* brush = Find<Brush>(ResolveBrush(handle))) {
    paint.none = brush->log.lbStyle == BS_NULL;
    paint.color = brush->log.lbColor;
    paint.hatch = brush->log.lbStyle == BS_HATCHED ? static_cast<int>(brush->log.lbHatch) : -1;
  }
  paint.background = dc.state.bkColor;
  paint.opaque = dc.state.bkMode == OPAQUE;
  return paint;
}

namespace {

std::string PointsText(const POINT* points, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += " ";
    text += PointText(points[i].x, points[i].y);
  }
  return text;
}

// Draws the outline through device points with the device context's pen; `close` returns to the first.
void Outline(Dc& dc, const std::vector<POINT>& device, bool close) {
  // The points are already in device coordinates and must not be converted again. The canvas made
  // here carries the device context's ROP2.
  std::optional<Canvas> canvas = CanvasOf(dc);
  if (!canvas || device.empty()) return;
  PenPaint pen = PenOf(dc);
  LinePainter painter(*canvas, pen);
  // Joins neighbours only, so a single point gives no segment.
  for (size_t i = 0; i + 1 < device.size(); ++i) painter.Segment(device[i], device[i + 1]);
  if (close && device.size() > 1) painter.Segment(device.back(), device.front());
}

}  // namespace

}  // namespace qor::win::gdi

using namespace qor::win::gdi;

BOOL MoveToEx(HDC handle, int x, int y, LPPOINT previous) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  if (previous != nullptr) *previous = dc->state.position;
  // Kept in logical coordinates: if an origin changes before the next LineTo, the start of that
  // line moves with it.
  dc->state.position = POINT{x, y};
  dc->Record("MoveToEx " + PointText(x, y));
  return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  dc->Record("LineTo " + PointText(x, y));
  Outline(*dc, {dc->ToDevice(dc->state.position.x, dc->state.position.y), dc->ToDevice(x, y)}, false);
  // Moved on even when there are no pixels, so a later LineTo or GetCurrentPositionEx sees the
  // same position on a recording device context as on a drawing one.
  dc->state.position = POINT{x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC handle, LPPOINT position) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr || position == nullptr) return FALSE;
  *position = dc->state.position;
  return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  dc->Record("Rectangle " + RectText(RECT{left, top, right, bottom}));
  std::optional<Canvas> canvas = CanvasOf(*dc);
  if (!canvas) return TRUE;
  // Sorted after conversion, so that corners given in the opposite order draw the same shape.
  RECT r = Normalised(dc->ToDevice(RECT{left, top, right, bottom}));
  PenPaint pen = PenOf(*dc);
  BrushPaint brush = BrushOf(*dc, dc->state.brush);
  if (pen.none) {
    // Without a pen the shape loses its last column and row: 0,0 to 10,10 fills pixels 0 to 8 each
    // way.
    FillRectangle(*canvas, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, brush);
    return TRUE;
  }
  if (pen.style == PS_INSIDEFRAME && pen.width > 1) {
    // Moves the outline inwards by half the pen's width: at width 4, a rectangle from 0 to 20
    // becomes 2 to 18. A small rectangle may turn empty or inside out here, which the size test
    // before the outline catches.
    LONG inset = pen.width / 2;
    r = RECT{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
  }
  // Leaves a one-pixel border for the outline: for 0 to 10 the fill covers pixels 1 to 8 and the
  // outline runs through 0 and 9. The fill comes first, so a wider pen lies over it.
  FillRectangle(*canvas, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, brush);
  if (r.right - r.left >= 1 && r.bottom - r.top >= 1) {
    Outline(*dc, {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}}, true);
    // In a rectangle of 1 x 1 the four corners are one point and no segment has any length, so the
    // corner is plotted outright.
    if (r.right - r.left == 1 || r.bottom - r.top == 1) canvas->Plot(r.left, r.top, pen.color);
  }
  return TRUE;
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  dc->Record("Ellipse " + RectText(RECT{left, top, right, bottom}));
  std::optional<Canvas> canvas = CanvasOf(*dc);
  if (!canvas) return TRUE;
  RECT r = Normalised(dc->ToDevice(RECT{left, top, right, bottom}));
  PenPaint pen = PenOf(*dc);
  // Same rule as in Rectangle: without a pen, the box is one pixel smaller at the right and
  // bottom.
  if (pen.none) r = RECT{r.left, r.top, r.right - 1, r.bottom - 1};
  DrawEllipse(*canvas, r, pen, BrushOf(*dc, dc->state.brush));
  return TRUE;
}

BOOL Polyline(HDC handle, const POINT* points, int count) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  if (points == nullptr || count < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  dc->Record("Polyline " + PointsText(points, count));
  std::vector<POINT> device;
  for (int i = 0; i < count; ++i) device.push_back(dc->ToDevice(points[i].x, points[i].y));
  // Unlike LineTo, this neither starts from the current position nor changes it.
  Outline(*dc, device, false);
  return TRUE;
}

BOOL Polygon(HDC handle, const POINT* points, int count) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  if (points == nullptr || count < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  dc->Record("Polygon " + PointsText(points, count));
  std::optional<Canvas> canvas = CanvasOf(*dc);
  if (!canvas) return TRUE;
  std::vector<POINT> device;
  for (int i = 0; i < count; ++i) device.push_back(dc->ToDevice(points[i].x, points[i].y));
  // The interior goes first, so that the pen's pixels end up on top along the border. The fill
  // mode decides which parts of a self-crossing polygon count as inside.
  FillPolygon(*canvas, device, dc->state.polyFillMode, BrushOf(*dc, dc->state.brush));
  Outline(*dc, device, true);
  return TRUE;
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brush) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return 0;
  HBRUSH resolved = ResolveBrush(brush);
  // Checked before recording, because the record reads the rectangle and describes the brush.
  if (rect == nullptr || Find<Brush>(resolved) == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  dc->Record("FillRect " + RectText(*rect) + " " + DescribeObject(resolved));
  if (std::optional<Canvas> canvas = CanvasOf(*dc, false)) {
    FillRectangle(*canvas, Normalised(dc->ToDevice(*rect)), BrushOf(*dc, resolved));
  }
  return 1;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brush) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return 0;
  HBRUSH resolved = ResolveBrush(brush);
  if (rect == nullptr || Find<Brush>(resolved) == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  dc->Record("FrameRect " + RectText(*rect) + " " + DescribeObject(resolved));
  std::optional<Canvas> canvas = CanvasOf(*dc, false);
  RECT r = Normalised(dc->ToDevice(*rect));
  if (!canvas || IsEmpty(r)) return 1;
  BrushPaint paint = BrushOf(*dc, resolved);
  // Four strips, each one pixel thick, whatever pen is selected. The corners are painted twice,
  // which changes nothing because this canvas copies; under an inverting operation they would
  // cancel out.
  FillRectangle(*canvas, RECT{r.left, r.top, r.right, r.top + 1}, paint);
  FillRectangle(*canvas, RECT{r.left, r.bottom - 1, r.right, r.bottom}, paint);
  FillRectangle(*canvas, RECT{r.left, r.top, r.left + 1, r.bottom}, paint);
  FillRectangle(*canvas, RECT{r.right - 1, r.top, r.right, r.bottom}, paint);
  return 1;
}

BOOL DrawEdge(HDC handle, LPRECT rect, UINT edge, UINT flags) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  dc->Record("DrawEdge " + RectText(*rect) + " " + EdgeText(edge) + " " + BorderFlagsText(flags));
  std::optional<Canvas> canvas = CanvasOf(*dc, false);
  RECT r = Normalised(dc->ToDevice(*rect));
  // One ring per border part: the outer one first, then the inner one.
  struct Ring {
    bool present;
    int topLeft;
    int bottomRight;
  };
  // A raised outer part is light at the top left and dark at the bottom right, a sunken one the
  // reverse. EDGE_RAISED has both raised parts: 3DLIGHT and 3DDKSHADOW outside, 3DHIGHLIGHT and
  // 3DSHADOW inside.
  Ring rings[2] = {
      {(edge & BDR_OUTER) != 0, (edge & BDR_RAISEDOUTER) ? COLOR_3DLIGHT : COLOR_3DSHADOW,
       (edge & BDR_RAISEDOUTER) ? COLOR_3DDKSHADOW : COLOR_3DHIGHLIGHT},
      {(edge & BDR_INNER) != 0, (edge & BDR_RAISEDINNER) ? COLOR_3DHIGHLIGHT : COLOR_3DDKSHADOW,
       (edge & BDR_RAISEDINNER) ? COLOR_3DSHADOW : COLOR_3DLIGHT},
  };
  if ((flags & BF_FLAT) != 0) rings[0].topLeft = rings[0].bottomRight = COLOR_3DSHADOW;
  if ((flags & BF_FLAT) != 0) rings[1].topLeft = rings[1].bottomRight = COLOR_3DFACE;
  // Comes after the flat colours, so BF_MONO wins when both flags are given.
  if ((flags & BF_MONO) != 0) rings[0].topLeft = rings[0].bottomRight = COLOR_WINDOWFRAME;
  if ((flags & BF_MONO) != 0) rings[1].topLeft = rings[1].bottomRight = COLOR_WINDOW;
  for (const Ring& ring : rings) {
    if (!ring.present || IsEmpty(r)) continue;
    if (canvas) {
      BrushPaint tl;
      tl.none = false;
      SysColor(ring.topLeft, tl.color);
      BrushPaint br = tl;
      SysColor(ring.bottomRight, br.color);
      if (flags & BF_TOP) FillRectangle(*canvas, RECT{r.left, r.top, r.right, r.top + 1}, tl);
      if (flags & BF_LEFT) FillRectangle(*canvas, RECT{r.left, r.top, r.left + 1, r.bottom}, tl);
      // Bottom and right are painted after top and left, so they own the two corners that they
      // share with them.
      if (flags & BF_BOTTOM) FillRectangle(*canvas, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
      if (flags & BF_RIGHT) FillRectangle(*canvas, RECT{r.right - 1, r.top, r.right, r.bottom}, br);
    }
    // Only the sides asked for move in, and they do so without a canvas too, because BF_ADJUST
    // must hand back the same rectangle whether or not there are pixels.
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_BOTTOM) --r.bottom;
    if (flags & BF_RIGHT) --r.right;
  }
  if ((flags & BF_MIDDLE) != 0 && canvas && !IsEmpty(r)) {
    BrushPaint face;
    face.none = false;
    SysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE, face.color);
    FillRectangle(*canvas, r, face);
  }
  if ((flags & BF_ADJUST) != 0) {
    // What is left goes back in the caller's logical coordinates: 0,0 to 20,20 with EDGE_RAISED,
    // BF_RECT and BF_ADJUST comes back as 2,2 to 18,18.
    POINT a = dc->ToLogical(r.left, r.top);
    POINT b = dc->ToLogical(r.right, r.bottom);
    *rect = RECT{a.x, a.y, b.x, b.y};
  }
  return TRUE;
}

BOOL DrawFrameControl(HDC handle, LPRECT rect, UINT type, UINT state) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  dc->Record("DrawFrameControl " + RectText(*rect) + " " + FrameControlText(type, state));
  // Only the check box is drawn; other controls are recorded and then answered with FALSE. The low
  // byte holds the kind of button, apart from flags such as DFCS_INACTIVE, which start at 0x100.
  if (type != DFC_BUTTON || (state & 0xFF) != DFCS_BUTTONCHECK) return FALSE;
  std::optional<Canvas> canvas = CanvasOf(*dc, false);
  RECT r = Normalised(dc->ToDevice(*rect));
  // The box: the largest square, centred.
  const int side = std::min(r.right - r.left, r.bottom - r.top);
  if (!canvas || side <= 0) return TRUE;
  // In an area 20 wide and 13 high the side is 13 and the box starts 7 / 2 = 3 pixels in.
  const int left = r.left + (r.right - r.left - side) / 2;
  const int top = r.top + (r.bottom - r.top - side) / 2;
  RECT box{left, top, left + side, top + side};
  auto paint = [](int sysColour) {
    BrushPaint p;
    p.none = false;
    SysColor(sysColour, p.color);
    return p;
  };
  if ((state & (DFCS_FLAT | DFCS_MONO)) != 0) {
    const BrushPaint frame = paint((state & DFCS_MONO) != 0 ? COLOR_WINDOWFRAME : COLOR_3DSHADOW);
    // Fills the whole box; the interior painted later covers all but a one-pixel frame.
    FillRectangle(*canvas, box, frame);
    InflateRect(&box, -1, -1);
  } else {
    FillRectangle(*canvas, RECT{box.left, box.top, box.right, box.top + 1}, paint(COLOR_3DSHADOW));
    FillRectangle(*canvas, RECT{box.left, box.top, box.left + 1, box.bottom}, paint(COLOR_3DSHADOW));
    FillRectangle(*canvas, RECT{box.left, box.bottom - 1, box.right, box.bottom}, paint(COLOR_3DHIGHLIGHT));
    FillRectangle(*canvas, RECT{box.right - 1, box.top, box.right, box.bottom}, paint(COLOR_3DHIGHLIGHT));
    InflateRect(&box, -2, -2);
  }
  if (IsEmpty(box)) return TRUE;
  FillRectangle(*canvas, box, paint((state & (DFCS_INACTIVE | DFCS_PUSHED)) != 0 ? COLOR_3DFACE : COLOR_WINDOW));
  if ((state & DFCS_CHECKED) == 0) return TRUE;
  // The check mark: a short stroke down to the lowest point, then a long one up to the right, three pixels thick.
  const BrushPaint mark = paint((state & DFCS_INACTIVE) != 0 ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  const int inner = box.right - box.left;
  // For a box from 2,2 to 11,11, inner is 9: x runs from 3 to 9, the stroke starts at y = 6,
  // reaches its lowest point 8 at x = 5, then climbs to 4 at x = 9.
  const int x0 = box.left + inner / 8;
  const int x1 = box.right - inner / 8;
  const int xLow = box.left + inner * 3 / 8;
  const int yStart = box.top + inner / 2;
  const int yLow = yStart + (xLow - x0);
  for (int x = x0; x < x1; ++x) {
    const int y = x <= xLow ? yStart + (x - x0) : yLow - (x - xLow);
    // Rows y - 1 to y + 1, cut off at the box so that a small mark doesn't run over the frame.
    FillRectangle(*canvas, RECT{x, std::max(y - 1, box.top), x + 1, std::min(y + 2, box.bottom)}, mark);
  }
  return TRUE;
}

BOOL DrawFocusRect(HDC handle, const RECT* rect) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  dc->Record("DrawFocusRect " + RectText(*rect));
  std::optional<Canvas> canvas = CanvasOf(*dc, false);
  RECT r = Normalised(dc->ToDevice(*rect));
  if (!canvas || IsEmpty(r)) return TRUE;
  // Inverting means that a second call with the same rectangle restores the pixels. For that, no
  // pixel may be plotted twice within one call.
  canvas->rop2 = R2_NOT;
  auto dot = [&](LONG x, LONG y) {
    // Every other pixel of the device grid; the colour passed plays no part under R2_NOT.
    if (((x + y) & 1) == 0) canvas->Plot(x, y, 0);
  };
  for (LONG x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    // In a rectangle one pixel high the top and bottom rows are the same, and a second pass would
    // undo the first. The column test below does the same for a width of one.
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  // Leaves out the first and last rows, whose corners are already done.
  for (LONG y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
  return TRUE;
}
