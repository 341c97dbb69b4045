// Helpers the common controls share.
#include "control_common.h"

#include <algorithm>
#include <cstdlib>

#include "win/control_comboex.h"
#include "win/control_datetime.h"
#include "win/control_header.h"
#include "win/control_listview.h"
#include "win/control_treeview.h"
#include "win/font.h"
#include "win/gdi.h"
#include "win/gdi_objects.h"
#include "user_controls.h"
#include "win/imagelist.h"
#include "win/input.h"

namespace qor::win::user {
namespace {

// A memory device context with a font selected, for measuring.
class MeasureDc {
 public:
  // A null `font` measures with the stock font. If no device context can be made, `dc_` stays null
  // and nothing is selected, so callers test get() before they measure.
  explicit MeasureDc(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_) old_ = SelectObject(dc_, ControlFont(font));
  }
  ~MeasureDc() {
    if (!dc_) return;
    // The earlier font goes back in before the context is deleted, so the caller's font is no
    // longer selected anywhere and its owner can delete it.
    if (old_) SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  // The destructor deletes the context, so a copy would delete it a second time.
  MeasureDc(const MeasureDc&) = delete;
  MeasureDc& operator=(const MeasureDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

constexpr int kCheckSize = 16;

// Draws one check-box image (checked or not) into a new bitmap.
HBITMAP CheckBoxBitmap(bool checked) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(kCheckSize, kCheckSize, 1, 32, nullptr);
  // Either creation can fail alone, so whichever one succeeded is freed here.
  if (!dc || !bitmap) {
    if (dc) DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
    return nullptr;
  }
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, kCheckSize, kCheckSize};
  FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
  // Right and bottom are exclusive: the box runs from 2 to 14, so its frame covers pixels 2 to 13
  // and leaves a margin of two on each side.
  RECT box{2, 2, kCheckSize - 2, kCheckSize - 2};
  FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (checked) {
    HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    // The tick goes from (4,8) down to (7,11) and up towards (12,5), inside the frame.
    MoveToEx(dc, 4, 8, nullptr);
    LineTo(dc, 7, 11);
    LineTo(dc, 12, 5);
    SelectObject(dc, pen);
  }
  // The bitmap must be out of the context before it is handed on: ImageList_Add needs a bitmap
  // that is not selected anywhere.
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

}  // namespace

HIMAGELIST MakeCheckBoxImages() {
  HIMAGELIST list = ImageList_Create(kCheckSize, kCheckSize, ILC_COLOR32, 2, 0);
  if (!list) return nullptr;
  // The order fixes the numbering: the unchecked image is added first at index 0, which is state
  // 1, and the checked one at index 1, which is state 2.
  for (bool checked : {false, true}) {
    HBITMAP bitmap = CheckBoxBitmap(checked);
    if (bitmap) {
      ImageList_Add(list, bitmap, nullptr);
      // The list keeps its own copy of the pixels, so the bitmap is deleted here.
      DeleteObject(bitmap);
    }
  }
  return list;
}

// `header` is the first member of whatever record the notification carries: the parent casts the
// same address back to the full record, and anything it writes there is visible to the caller on
// return.
LRESULT SendNotify(HWND control, UINT code, NMHDR* header) {
  WindowPtr w = Find(control);
  if (!w || !header) return 0;
  header->hwndFrom = control;
  header->idFrom = static_cast<UINT_PTR>(w->id);
  header->code = code;
  // A child reports to its parent, a top-level window to its owner.
  HWND parent = w->IsChild() ? w->parent : w->owner;
  if (!parent || !IsWindow(parent)) return 0;
  // The send returns only after the parent has handled it, so a record on the caller's stack is
  // enough. The handler may have destroyed the control by then.
  return SendMessageA(parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(header));
}

LRESULT SendSimpleNotify(HWND control, UINT code) {
  NMHDR header{};
  return SendNotify(control, code, &header);
}

HFONT ControlFont(HFONT font) {
  return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int FontCellHeight(HFONT font) {
  MeasureDc dc(font);
  TEXTMETRICA metrics{};
  // Without a context or metrics a height of 13 pixels is assumed, so layouts never get 0 from a
  // failure.
  if (!dc.get() || !GetTextMetricsA(dc.get(), &metrics)) return 13;
  return static_cast<int>(metrics.tmHeight);
}

int TextWidth(HFONT font, std::string_view text) {
  if (text.empty()) return 0;
  MeasureDc dc(font);
  SIZE size{};
  if (!dc.get() || !GetTextExtentPoint32A(dc.get(), text.data(), static_cast<int>(text.size()), &size)) {
    // The fallback counts 6 pixels for each character, so five characters give 30.
    return static_cast<int>(text.size()) * 6;
  }
  return static_cast<int>(size.cx);
}

// GetKeyState sets the high bit of a SHORT while the key is down, which makes the value negative.
bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }
bool ControlDown() { return GetKeyState(VK_CONTROL) < 0; }

// The bits add up: Alt with Shift gives 1 + 4 = 5.
UINT ModifierKeyFlags() {
  UINT flags = 0;
  if (GetKeyState(VK_MENU) < 0) flags |= 0x0001;
  if (ControlDown()) flags |= 0x0002;
  if (ShiftDown()) flags |= 0x0004;
  return flags;
}

SIZE ImageListSize(HIMAGELIST list) {
  int width = 0;
  int height = 0;
  if (!list || !ImageList_GetIconSize(list, &width, &height)) return {0, 0};
  return {width, height};
}

bool MovedFarEnough(POINT from, POINT to) {
  // Each axis is tested alone: from (10,10) a move to (13,13) is still a click, a move to (14,10)
  // is a drag.
  return std::abs(to.x - from.x) >= kDragDistance || std::abs(to.y - from.y) >= kDragDistance;
}

HIMAGELIST MakeItemDragImage(HIMAGELIST icons, int image, std::string_view text, HFONT font, int height) {
  SIZE icon = ImageListSize(icons);
  // A negative index or one past the end of the list gives an image of the text alone.
  bool hasIcon = icons && image >= 0 && image < ImageList_GetImageCount(icons);
  int iconWidth = hasIcon ? static_cast<int>(icon.cx) + 2 : 0;
  // With a 16 pixel icon and 40 pixels of text the width is 18 + 40 + 4 = 62. The label then
  // starts at 20 and has 42 pixels left.
  int width = std::max(1, iconWidth + TextWidth(font, text) + 4);
  height = std::max(1, height);
  HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 1, 0);
  if (!list) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  if (!dc || !bitmap) {
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    ImageList_Destroy(list);
    return nullptr;
  }
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(font));
  RECT all{0, 0, width, height};
  FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
  // The icon is centred: 16 pixels in a height of 20 start at 2. A taller icon starts above 0 and
  // is cut at both ends.
  if (hasIcon) ImageList_Draw(icons, image, dc, 0, (height - static_cast<int>(icon.cy)) / 2, ILD_TRANSPARENT);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  RECT label{iconWidth + 2, 0, width, height};
  // The length is passed because a string_view need not end in a null. DT_NOPREFIX draws an
  // ampersand as itself, which matches the width TextWidth measured.
  DrawTextA(dc, text.data(), static_cast<int>(text.size()), &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  // The bitmap has to leave the context before ImageList_Add can read it.
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  int added = ImageList_Add(list, bitmap, nullptr);
  DeleteObject(bitmap);
  // The caller gets a list that holds its image or null, never an empty list.
  if (added < 0) {
    ImageList_Destroy(list);
    return nullptr;
  }
  return list;
}

}  // namespace qor::win::user

void InitCommonControls() {}

// Only the pointer is tested; the class bits in the record are not read.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) { return init != nullptr ? TRUE : FALSE; }

// A switch, which the compiler makes a table look-up: the message routing asks for every notification entry of a
// message map it passes.
UINT AnsiNotifyCode(UINT code) {
  // A code without a case, an ANSI one included, comes back unchanged.
  switch (code) {
    case HDN_ITEMCHANGINGW: return HDN_ITEMCHANGINGA;
    case HDN_ITEMCHANGEDW: return HDN_ITEMCHANGEDA;
    case HDN_ITEMCLICKW: return HDN_ITEMCLICKA;
    case HDN_ITEMDBLCLICKW: return HDN_ITEMDBLCLICKA;
    case HDN_DIVIDERDBLCLICKW: return HDN_DIVIDERDBLCLICKA;
    case HDN_BEGINTRACKW: return HDN_BEGINTRACKA;
    case HDN_ENDTRACKW: return HDN_ENDTRACKA;
    case HDN_TRACKW: return HDN_TRACKA;
    case HDN_GETDISPINFOW: return HDN_GETDISPINFOA;
    case LVN_BEGINLABELEDITW: return LVN_BEGINLABELEDITA;
    case LVN_ENDLABELEDITW: return LVN_ENDLABELEDITA;
    case LVN_GETDISPINFOW: return LVN_GETDISPINFOA;
    case LVN_SETDISPINFOW: return LVN_SETDISPINFOA;
    case TVN_SELCHANGINGW: return TVN_SELCHANGINGA;
    case TVN_SELCHANGEDW: return TVN_SELCHANGEDA;
    case TVN_GETDISPINFOW: return TVN_GETDISPINFOA;
    case TVN_SETDISPINFOW: return TVN_SETDISPINFOA;
    case TVN_ITEMEXPANDINGW: return TVN_ITEMEXPANDINGA;
    case TVN_ITEMEXPANDEDW: return TVN_ITEMEXPANDEDA;
    case TVN_BEGINDRAGW: return TVN_BEGINDRAGA;
    case TVN_BEGINRDRAGW: return TVN_BEGINRDRAGA;
    case TVN_DELETEITEMW: return TVN_DELETEITEMA;
    case TVN_BEGINLABELEDITW: return TVN_BEGINLABELEDITA;
    case TVN_ENDLABELEDITW: return TVN_ENDLABELEDITA;
    case CBEN_ENDEDITW: return CBEN_ENDEDITA;
    case CBEN_GETDISPINFOW: return CBEN_GETDISPINFOA;
    case CBEN_DRAGBEGINW: return CBEN_DRAGBEGINA;
    case DTN_USERSTRINGW: return DTN_USERSTRINGA;
    case DTN_WMKEYDOWNW: return DTN_WMKEYDOWNA;
    case DTN_FORMATW: return DTN_FORMATA;
    case DTN_FORMATQUERYW: return DTN_FORMATQUERYA;
    default: return code;
  }
}
