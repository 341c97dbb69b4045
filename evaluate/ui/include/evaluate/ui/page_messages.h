// The messages the pages of the main evaluation dialogs post to their owner, the main dialog (wParam and lParam 0
// unless said otherwise).
#pragma once

#include "win/types.h"

namespace qor::evaluate::ui {

constexpr UINT WM_EVAL_CHANGED = 0x8834;          // a value on a page changed
constexpr UINT WM_EVAL_TABLES_CHANGED = 0x8835;   // the list of tables changed
constexpr UINT WM_EVAL_PREVIEW_REFRESH = 0x8837;  // the preview should be drawn again
constexpr UINT WM_EVAL_TABLE_STYLE = 0x8838;      // the user asks for the CAD's table-style dialog

}  // namespace qor::evaluate::ui
