// Helpers the common controls share: notifications to the parent, fonts and text measures, key flags, image
// sizes and item drag images.
#pragma once

#include <string>
#include <string_view>

#include "user_internal.h"
#include "win/commctrl_common.h"

namespace qor::win::user {

// Fills the record's header (the control, its identifier, the code) and sends WM_NOTIFY to the control's parent;
// answers the parent's answer (0 without a parent or when the control is gone).
LRESULT SendNotify(HWND control, UINT code, NMHDR* header);
// A bare NMHDR notification (NM_SETFOCUS, NM_RETURN, ...).
LRESULT SendSimpleNotify(HWND control, UINT code);

// The font a control draws with when none was set (WM_SETFONT null): the stock DEFAULT_GUI_FONT.
HFONT ControlFont(HFONT font);
// The font's cell height (tmHeight) in pixels.
int FontCellHeight(HFONT font);
// The width of a text in the font.
int TextWidth(HFONT font, std::string_view text);

// Shift, Ctrl and Alt as held now (LVKF_* bits: 1 Alt, 2 Ctrl, 4 Shift).
UINT ModifierKeyFlags();
bool ShiftDown();
bool ControlDown();

// Width and height of an image list's images; 0 x 0 for none.
SIZE ImageListSize(HIMAGELIST list);

// The two state images of check boxes (1 unchecked, 2 checked), 16 x 16, owned by the caller.
HIMAGELIST MakeCheckBoxImages();

// The distance the mouse must move with a button down before a press becomes a drag.
constexpr int kDragDistance = 4;
bool MovedFarEnough(POINT from, POINT to);

// An image list (owned by the caller) holding one image of an item: its icon (when `icons` and `image` give
// one) followed by its text, `height` pixels high.
HIMAGELIST MakeItemDragImage(HIMAGELIST icons, int image, std::string_view text, HFONT font, int height);

}  // namespace qor::win::user
