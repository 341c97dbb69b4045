// The image combo box: entries with images and item data, a selection field with an optional edit, a drop-down
// list, and the combo-box notifications.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control_common.h"
#include "user_controls.h"
#include "win/codepage.h"
#include "win/control_combobox.h"
#include "win/control_comboex.h"
#include "win/control_edit.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/gdi_objects.h"
#include "win/gdi_window.h"
#include "win/imagelist.h"
#include "win/input.h"
#include "win/rect.h"
#include "win/ui_script.h"
#include "ui_script_internal.h"

namespace qor::win::user {
namespace {

constexpr int kEditId = 1001;

// One row of the list. CBEM_GETITEM and CBEM_SETITEM address its fields through the CBEIF_ mask
// bits, and CB_SETITEMDATA writes data directly.
struct Entry {
  std::string text;
  int image = 0;
  int selectedImage = 0;
  int overlay = 0;
  int indent = 0;
  LPARAM data = 0;
};

// State kept on the window's control slot. Parent notifications are sent synchronously in the
// middle of changes to it, so a handler may insert or delete entries, move the selection or
// destroy the window; that is why the code below tests IsWindow again, and sometimes the index
// too, before going on.
struct ComboExState : WindowExtension {
  std::vector<Entry> entries;
  // Either -1 for no selection or a valid index into entries. Inserting and deleting must shift it
  // so that it stays on the same entry.
  int selected = -1;
  HIMAGELIST images = nullptr;
  HFONT font = nullptr;
  int fontHeight = 13;
  DWORD exStyle = 0;
  bool dropped = false;
  bool holdsMouse = false;  // the open list holds the mouse capture
  int listHeight = 0;       // the open list's height, from the height the control was given
  HWND edit = nullptr;
  // True when the user has typed since the edit was last filled from an entry. It decides whether
  // CBEN_ENDEDIT is due, and CBEM_HASEDITCHANGED reports it.
  bool editChanged = false;
  bool settingEdit = false;  // the control itself is putting a text into the edit
  // The last focus state told to the parent, so that focus moving between the control and its own
  // edit is not reported as a change.
  bool hasFocus = false;
};

// Creates the state on first use, so a message that arrives before WM_CREATE finds one too. The
// cast is unchecked: w must be a window of this control, since another class would keep a
// different extension type in the same slot.
ComboExState* StateOf(const WindowPtr& w) {
  if (!w->control) w->control = std::make_unique<ComboExState>();
  return static_cast<ComboExState*>(w->control.get());
}

int Count(const ComboExState& s) { return static_cast<int>(s.entries.size()); }

// The combo style is a two-bit value, not separate flags: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and
// CBS_DROPDOWNLIST 3. Testing the CBS_SIMPLE bit alone would also match a drop-down list.
bool IsSimple(const Window& w) { return (w.style & 0x3) == CBS_SIMPLE; }

// The selection field: the font's cell height + 8 pixels, the whole window of a drop-down style; a simple one keeps
// the window it was given, its field no higher than that.
int FieldHeight(const Window& w, const ComboExState& s) {
  // With a cell height of 13 the field is 21 pixels. A simple combo with a client height of 15
  // gets 15, and the lower bound of 1 keeps the result positive for an empty client area.
  const int field = s.fontHeight + 8;
  return IsSimple(w) ? std::min<int>(field, std::max<LONG>(1, w.client.bottom - w.client.top)) : field;
}

int RowHeight(const Window& w, const ComboExState& s) { return std::max(1, FieldHeight(w, s) - 2); }

// The open list below the field, in the control's client coordinates: as wide as the control, as high as the
// height it was given below the field, or as its entries need when they need less.
RECT ListRect(const Window& w, const ComboExState& s) {
  const int field = FieldHeight(w, s);
  const int row = RowHeight(w, s);
  // An empty list still takes one row, and the 2 is added for the border. With field 21 and row
  // 19, three entries need 59, so a given height of 100 yields 59 and the list spans 21 to 80. A
  // given height of 0 is raised to one row, 21.
  const int height = std::max(std::min(s.listHeight, std::max(1, Count(s)) * row + 2), row + 2);
  return {0, field, w.client.right - w.client.left, field + height};
}

// The mouse goes back to the window under it: before the parent hears of a choice, which may open a dialog.
void LetGoOfMouse(HWND hwnd, ComboExState& s) {
  if (!s.holdsMouse) return;
  // The flag is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once. With the
  // flag still set, that handler would take the release for a loss of the mouse and close the list
  // with CBN_SELENDCANCEL.
  s.holdsMouse = false;
  if (GetCapture() == hwnd) ReleaseCapture();
}

int ImageWidth(const ComboExState& s) {
  SIZE size = ImageListSize(s.images);
  // A 16-pixel image reserves 20 pixels, 4 of them as a gap before the text; without a usable
  // width the text starts at the left edge.
  return size.cx > 0 ? static_cast<int>(size.cx) + 4 : 0;
}

// Puts the selected entry's text into the edit, or empties the edit when nothing is selected.
// settingEdit is raised around the call because the edit answers with EN_UPDATE and EN_CHANGE,
// which would otherwise reach the parent as typing and set editChanged.
void ShowEditText(HWND hwnd, ComboExState& s) {
  if (!s.edit) return;
  std::string text = s.selected >= 0 ? s.entries[static_cast<size_t>(s.selected)].text : std::string();
  s.settingEdit = true;
  SetWindowTextA(s.edit, text.c_str());
  s.settingEdit = false;
  s.editChanged = false;
  InvalidateRect(hwnd, nullptr, TRUE);
}

// An index out of range clears the selection instead of failing, so an index that went stale
// during a notification ends as -1. No notification is sent from here: callers acting for the user
// send CBN_SELCHANGE themselves, and CB_SETCURSEL stays silent.
void SetSelection(HWND hwnd, ComboExState& s, int index) {
  s.selected = (index >= 0 && index < Count(s)) ? index : -1;
  ShowEditText(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void NotifyEntry(HWND hwnd, UINT code, int index, const Entry& entry) {
  NMCOMBOBOXEXA nm{};
  // pszText is a writable pointer, so the parent gets a copy; whatever a handler writes there does
  // not reach the stored entry.
  std::string text = entry.text;
  nm.ceItem.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_OVERLAY | CBEIF_INDENT | CBEIF_LPARAM;
  nm.ceItem.iItem = index;
  nm.ceItem.pszText = text.data();
  nm.ceItem.cchTextMax = static_cast<int>(text.size()) + 1;
  nm.ceItem.iImage = entry.image;
  nm.ceItem.iSelectedImage = entry.selectedImage;
  nm.ceItem.iOverlay = entry.overlay;
  nm.ceItem.iIndent = entry.indent;
  nm.ceItem.lParam = entry.data;
  SendNotify(hwnd, code, &nm.hdr);
}

// Copies just the fields named in the mask; the others keep their values, or the defaults of a new
// entry.
void Apply(Entry& entry, const COMBOBOXEXITEMA& in) {
  if (in.mask & CBEIF_TEXT) {
    // LPSTR_TEXTCALLBACKA is a marker value and not an address, so it must not be read as a
    // string. It is stored as an empty text, like a null pointer.
    entry.text = (in.pszText && in.pszText != LPSTR_TEXTCALLBACKA) ? std::string(in.pszText) : std::string();
  }
  if (in.mask & CBEIF_IMAGE) entry.image = in.iImage;
  if (in.mask & CBEIF_SELECTEDIMAGE) entry.selectedImage = in.iSelectedImage;
  if (in.mask & CBEIF_OVERLAY) entry.overlay = in.iOverlay;
  if (in.mask & CBEIF_INDENT) entry.indent = in.iIndent;
  if (in.mask & CBEIF_LPARAM) entry.data = in.lParam;
}

LRESULT InsertEntry(HWND hwnd, ComboExState& s, const COMBOBOXEXITEMA& in) {
  int index = static_cast<int>(in.iItem);
  // An index of -1 or one past the end appends.
  if (index < 0 || index > Count(s)) index = Count(s);
  Entry entry;
  Apply(entry, in);
  s.entries.insert(s.entries.begin() + index, entry);
  // Keeps the selection on the same entry: with entry 2 selected, an insertion at 1 moves it to 3.
  // With no selection, -1 is below any valid index and stays.
  if (s.selected >= index) ++s.selected;
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifyEntry(hwnd, CBEN_INSERTITEM, index, entry);
  return index;
}

LRESULT DeleteEntry(HWND hwnd, ComboExState& s, int index) {
  if (index < 0 || index >= Count(s)) return CB_ERR;
  // A copy, because the notification that follows lets the parent change the vector, which would
  // leave a reference dangling.
  Entry entry = s.entries[static_cast<size_t>(index)];
  NotifyEntry(hwnd, CBEN_DELETEITEM, index, entry);
  // The notification goes out while the entry still exists. Afterwards the window may be gone or
  // the list shorter, so both are checked again before the erase.
  if (!IsWindow(hwnd) || index >= Count(s)) return CB_ERR;
  s.entries.erase(s.entries.begin() + index);
  if (s.selected == index) {
    SetSelection(hwnd, s, -1);
  } else if (s.selected > index) {
    // With entry 3 selected, deleting entry 1 makes it 2. Its text has not changed, so the edit is
    // left alone.
    --s.selected;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  // Success returns the number of entries left, which is 0 after the last one; failure is CB_ERR.
  return Count(s);
}

bool GetEntry(const ComboExState& s, HWND edit, COMBOBOXEXITEMA* out) {
  if (!out) return false;
  int index = static_cast<int>(out->iItem);
  // Item -1 stands for the selection field: the selected entry, or the edit's own text when
  // nothing is selected. In the latter case the text is the one field filled in, and the call
  // still succeeds.
  if (index == -1) index = s.selected;
  if (index < 0 || index >= Count(s)) {
    if (out->iItem != -1 || !edit) return false;
    if ((out->mask & CBEIF_TEXT) && out->pszText && out->cchTextMax > 0) {
      GetWindowTextA(edit, out->pszText, out->cchTextMax);
    }
    return true;
  }
  const Entry& entry = s.entries[static_cast<size_t>(index)];
  if ((out->mask & CBEIF_TEXT) && out->pszText && out->pszText != LPSTR_TEXTCALLBACKA && out->cchTextMax > 0) {
    CopyOut(entry.text, out->pszText, out->cchTextMax);
  }
  if (out->mask & CBEIF_IMAGE) out->iImage = entry.image;
  if (out->mask & CBEIF_SELECTEDIMAGE) out->iSelectedImage = entry.selectedImage;
  if (out->mask & CBEIF_OVERLAY) out->iOverlay = entry.overlay;
  if (out->mask & CBEIF_INDENT) out->iIndent = entry.indent;
  if (out->mask & CBEIF_LPARAM) out->lParam = entry.data;
  return true;
}

// Searches circularly from the entry after start, so start itself is tried last, and ignores case.
// With 3 entries, start 0 visits 1, 2, 0; start 2 gives 3 % 3 and begins at 0, as -1 does. An
// empty list never enters the loop, so there is no division by zero. When exact is false the text
// needs to match the beginning of an entry; an empty text then matches the first one visited.
int FindEntry(const ComboExState& s, int start, const std::string& text, bool exact) {
  int count = Count(s);
  for (int k = 0; k < count; ++k) {
    int i = (std::max(start + 1, 0) + k) % count;
    const std::string& t = s.entries[static_cast<size_t>(i)].text;
    bool match = exact ? EqualNoCase(t, text)
                       : t.size() >= text.size() && EqualNoCase(std::string_view(t).substr(0, text.size()), text);
    if (match) return i;
  }
  return -1;
}

// The open list holds the mouse, as a combo box's dropped list does: a press on an entry chooses it, a press on the
// field closes the list, a press anywhere else closes it without a choice and goes no further.
void ShowDropDown(HWND hwnd, ComboExState& s, bool show) {
  if (s.dropped == show) return;
  if (show) {
    // CBN_DROPDOWN goes out before the list counts as open, so the parent can fill the entries in
    // its handler and the list's height is then worked out from them.
    NotifyParent(hwnd, CBN_DROPDOWN);
    if (!IsWindow(hwnd)) return;
    s.dropped = true;
    s.holdsMouse = true;
    SetCapture(hwnd);
  } else {
    LetGoOfMouse(hwnd, s);
    // Cleared before CBN_CLOSEUP, so a handler that asks CB_GETDROPPEDSTATE gets FALSE and one
    // that closes the list again returns at the first test.
    s.dropped = false;
    NotifyParent(hwnd, CBN_CLOSEUP);
  }
  if (IsWindow(hwnd)) InvalidateRect(hwnd, nullptr, TRUE);
}

// Closes the open list with a verdict: CBN_SELENDOK or CBN_SELENDCANCEL, then CBN_CLOSEUP.
void CloseWith(HWND hwnd, ComboExState& s, WORD verdict) {
  LetGoOfMouse(hwnd, s);
  NotifyParent(hwnd, verdict);
  // If the verdict's handler has already closed the list, ShowDropDown finds nothing to change and
  // sends no second CBN_CLOSEUP.
  if (IsWindow(hwnd)) ShowDropDown(hwnd, s, false);
}

// The user chose an entry of the open list (or the script did as a user would): CBN_SELCHANGE when the selection
// changed, then CBN_SELENDOK and CBN_CLOSEUP, as the combo box does.
void Choose(HWND hwnd, ComboExState& s, int index) {
  // Has to be taken before SetSelection overwrites the old index. Choosing the entry already
  // selected sends no CBN_SELCHANGE but still CBN_SELENDOK.
  bool changed = index != s.selected;
  LetGoOfMouse(hwnd, s);
  SetSelection(hwnd, s, index);
  if (changed) NotifyParent(hwnd, CBN_SELCHANGE);
  if (!IsWindow(hwnd)) return;
  NotifyParent(hwnd, CBN_SELENDOK);
  if (IsWindow(hwnd)) ShowDropDown(hwnd, s, false);
}

// The user moved the selection with a key: in a closed list CBN_SELENDOK and CBN_SELCHANGE, in an open one
// CBN_SELCHANGE.
void Step(HWND hwnd, ComboExState& s, int index) {
  if (Count(s) == 0) return;
  // Callers may pass any index: one step up from the first entry gives -1, is clamped to 0 and
  // ends at the next test without a notification. The empty list must be ruled out first, since
  // the upper bound would be -1.
  index = std::clamp(index, 0, Count(s) - 1);
  if (index == s.selected) return;
  SetSelection(hwnd, s, index);
  if (!s.dropped) NotifyParent(hwnd, CBN_SELENDOK);
  if (IsWindow(hwnd)) NotifyParent(hwnd, CBN_SELCHANGE);
}

// Called from the focus messages of both the control and its edit. It compares where the focus is
// now with the last reported state, so the parent hears one CBN_SETFOCUS on entering and one
// CBN_KILLFOCUS on leaving. An open list is closed before CBN_KILLFOCUS.
void FocusChanged(HWND hwnd, ComboExState& s) {
  HWND focus = GetFocus();
  bool inside = focus == hwnd || (s.edit && focus == s.edit);
  if (inside == s.hasFocus) return;
  s.hasFocus = inside;
  if (!inside) {
    if (s.dropped) ShowDropDown(hwnd, s, false);
    if (!IsWindow(hwnd)) return;
  }
  NotifyParent(hwnd, inside ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

void EndEdit(HWND hwnd, ComboExState& s, int why) {
  if (!s.edit || !s.editChanged) return;
  // Cleared before the notification, so Enter followed by the loss of focus reports one edit once,
  // and a handler that moves the focus does not start a second report.
  s.editChanged = false;
  NMCBEENDEDITA nm{};
  nm.fChanged = TRUE;
  char text[CBEMAXSTRLEN] = {};
  GetWindowTextA(s.edit, text, CBEMAXSTRLEN);
  std::memcpy(nm.szText, text, sizeof text);
  // The whole text, ignoring case, is looked up among the entries; -1 tells the parent that it
  // matches none. A text too long for the buffer is cut by GetWindowTextA.
  nm.iNewSelection = FindEntry(s, -1, text, true);
  nm.iWhy = why;
  // A nonzero answer from the parent keeps the old selection. The index is set directly, not
  // through SetSelection, so the edit keeps the text as it was typed.
  if (SendNotify(hwnd, CBEN_ENDEDITA, &nm.hdr) == 0 && IsWindow(hwnd) && nm.iNewSelection >= 0 &&
      nm.iNewSelection != s.selected) {
    s.selected = nm.iNewSelection;
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, CBN_SELCHANGE);
  }
}

LRESULT KeyDown(HWND hwnd, ComboExState& s, WPARAM key, LPARAM lParam) {
  // Page Up and Page Down move by a fixed 8 entries and leave the clamping to Step: from entry 3,
  // Page Up asks for -5 and lands on 0.
  int page = 8;
  switch (key) {
    // With nothing selected, Up and Down both go to the first entry.
    case VK_UP: Step(hwnd, s, s.selected < 0 ? 0 : s.selected - 1); return 0;
    case VK_DOWN:
      if (GetKeyState(VK_MENU) < 0) {
        ShowDropDown(hwnd, s, !s.dropped);
        return 0;
      }
      Step(hwnd, s, s.selected < 0 ? 0 : s.selected + 1);
      return 0;
    case VK_HOME: Step(hwnd, s, 0); return 0;
    case VK_END: Step(hwnd, s, Count(s) - 1); return 0;
    case VK_PRIOR: Step(hwnd, s, std::max(0, s.selected) - page); return 0;
    case VK_NEXT: Step(hwnd, s, std::max(0, s.selected) + page); return 0;
    case VK_F4: ShowDropDown(hwnd, s, !s.dropped); return 0;
    case VK_RETURN:
      if (s.dropped) {
        CloseWith(hwnd, s, CBN_SELENDOK);
        return 0;
      }
      if (s.edit) EndEdit(hwnd, s, CBENF_RETURN);
      return 0;
    case VK_ESCAPE:
      if (s.dropped) {
        CloseWith(hwnd, s, CBN_SELENDCANCEL);
        return 0;
      }
      // Escape in a closed list discards the typing and restores the selected entry's text, or an
      // empty edit when none is selected.
      if (s.edit && s.editChanged) {
        s.editChanged = false;
        ShowEditText(hwnd, s);
      }
      return 0;
    default: return DefWindowProcA(hwnd, WM_KEYDOWN, key, lParam);
  }
}

// The edit of a drop-down image combo: the arrows, F4 and, while the list is open, Enter and Escape belong to the
// combo.
LRESULT ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = GetParent(edit);
  if (message == WM_KEYDOWN) {
    WindowPtr w = Find(combo);
    ComboExState* s = w ? StateOf(w) : nullptr;
    // Home and End are left to the edit, where they move the caret. Enter and Escape go to the
    // combo just while its list is open.
    bool comboKey = wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR || wParam == VK_NEXT ||
                    wParam == VK_F4 || (s && s->dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE));
    if (s && comboKey) return KeyDown(combo, *s, wParam, lParam);
  }
  return EditWndProc(edit, message, wParam, lParam);
}

// A drop-down image combo is as high as its field; what it was given below that is the open list's.
void KeepFieldHeight(HWND hwnd, const WindowPtr& w, ComboExState& s) {
  if (IsSimple(*w)) return;
  SetWindowPos(hwnd, nullptr, 0, 0, w->Width(), FieldHeight(*w, s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT Create(HWND hwnd, const WindowPtr& w, ComboExState& s, const CREATESTRUCTA& cs) {
  // The font height comes first because FieldHeight is derived from it, and the list's height and
  // the edit's size from that in turn.
  s.fontHeight = FontCellHeight(s.font);
  s.listHeight = std::max(cs.cy - FieldHeight(*w, s), 0);
  // CBS_DROPDOWNLIST has both style bits set, so this comparison holds for the simple and
  // drop-down styles, which get an edit. The drop-down list gets none, and a null edit is how the
  // other functions recognise it.
  if ((w->style & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST) {
    int field = FieldHeight(*w, s);
    int left = ImageWidth(s);
    s.edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, left, 1,
                             std::max(1, static_cast<int>(w->client.right - w->client.left) - left - 18),
                             std::max(1, field - 2), hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)),
                             w->instance, nullptr);
    // Returning -1 from WM_CREATE makes the creation of the whole control fail.
    if (!s.edit) return -1;
    // Subclassed so that the combo's keys reach KeyDown although the edit has the focus;
    // ComboEditProc passes the rest to EditWndProc.
    SetWindowLongPtrA(s.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc));
  }
  // The requested height is exactly the field's, so the WM_WINDOWPOSCHANGING handler leaves the
  // listHeight computed above as it is.
  KeepFieldHeight(hwnd, w, s);
  return 0;
}

// The edit fills the field beside the image and the button.
void Layout(const WindowPtr& w, ComboExState& s) {
  if (!s.edit) return;
  const int left = ImageWidth(s);
  // The 18 pixels kept free at the right, and the 1-pixel inset at the top, must match the
  // rectangle used in Create.
  SetWindowPos(s.edit, nullptr, left, 1, std::max(1, static_cast<int>(w->client.right - w->client.left) - left - 18),
               std::max(1, FieldHeight(*w, s) - 2), SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT ButtonDown(HWND hwnd, const WindowPtr& w, ComboExState& s, POINT pt) {
  const int field = FieldHeight(*w, s);
  const RECT fieldRect{0, 0, w->client.right - w->client.left, field};
  if (s.dropped) {
    const RECT list = ListRect(*w, s);
    if (PtInRect(&fieldRect, pt)) {
      ShowDropDown(hwnd, s, false);
    } else if (PtInRect(&list, pt)) {
      // With field 21 and row 19, a press at y 45 gives 24 / 19, entry 1. A press in the list
      // below the last entry chooses nothing and leaves the list open.
      const int row = (pt.y - field) / RowHeight(*w, s);
      if (row < Count(s)) Choose(hwnd, s, row);
    } else {
      CloseWith(hwnd, s, CBN_SELENDCANCEL);
    }
    return 0;
  }
  HWND target = s.edit ? s.edit : hwnd;
  // Focus moves before the list opens, so the parent sees CBN_SETFOCUS ahead of CBN_DROPDOWN. Its
  // handler may destroy the window, hence the check that follows.
  if (GetFocus() != target) SetFocus(target);
  if (!IsWindow(hwnd)) return 0;
  if (pt.y < field) ShowDropDown(hwnd, s, true);
  return 0;
}

void Paint(HWND hwnd, const WindowPtr& w, ComboExState& s) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
  SetBkMode(dc, TRANSPARENT);
  int field = FieldHeight(*w, s);
  RECT client{};
  GetClientRect(hwnd, &client);
  RECT top{0, 0, client.right, field};
  FillRect(dc, &top, GetSysColorBrush(COLOR_WINDOW));
  DrawEdge(dc, &top, EDGE_SUNKEN, BF_RECT);
  auto drawEntry = [&](int index, int y, int height, bool selected) {
    const Entry& entry = s.entries[static_cast<size_t>(index)];
    // Each indent level is 10 pixels: an entry with indent 2 starts at x 22, and with 16-pixel
    // images its text starts at 42.
    int x = 2 + entry.indent * 10;
    if (s.images) {
      SIZE size = ImageListSize(s.images);
      int image = selected ? entry.selectedImage : entry.image;
      // A negative image index draws nothing, but the width is still reserved so that texts stay
      // aligned. The image is centred vertically: 16 pixels in a field of 21 start 2 pixels down.
      if (image >= 0) ImageList_Draw(s.images, image, dc, x, y + (height - static_cast<int>(size.cy)) / 2,
                                     ILD_TRANSPARENT);
      x += static_cast<int>(size.cx) + 4;
    }
    RECT text{x, y, client.right - 2, y + height};
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    if (!entry.text.empty()) {
      DrawTextA(dc, entry.text.c_str(), static_cast<int>(entry.text.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
  };
  // With an edit, the child window shows the text itself, so the entry is not drawn beneath it.
  if (s.selected >= 0 && !s.edit) drawEntry(s.selected, 0, field, true);
  // The old font goes back before EndPaint, since the control's font must not stay selected in a
  // device context that is being given up.
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

LRESULT ComboMessage(HWND hwnd, const WindowPtr& w, ComboExState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CBEM_INSERTITEMA: {
      auto* in = reinterpret_cast<const COMBOBOXEXITEMA*>(lParam);
      return in ? InsertEntry(hwnd, s, *in) : CB_ERR;
    }
    case CBEM_SETIMAGELIST: {
      HIMAGELIST old = s.images;
      s.images = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      // The previous image list is handed back and not destroyed.
      return reinterpret_cast<LRESULT>(old);
    }
    case CBEM_GETIMAGELIST: return reinterpret_cast<LRESULT>(s.images);
    case CBEM_GETITEMA: return GetEntry(s, s.edit, reinterpret_cast<COMBOBOXEXITEMA*>(lParam)) ? TRUE : FALSE;
    case CBEM_SETITEMA: {
      auto* in = reinterpret_cast<const COMBOBOXEXITEMA*>(lParam);
      if (!in) return FALSE;
      int index = in->iItem == -1 ? s.selected : static_cast<int>(in->iItem);
      if (index < 0 || index >= Count(s)) {
        // Item -1 with nothing selected writes the text into the edit, the counterpart of
        // GetEntry. settingEdit keeps the parent from hearing of it as typing.
        if (in->iItem == -1 && s.edit && (in->mask & CBEIF_TEXT) && in->pszText) {
          s.settingEdit = true;
          SetWindowTextA(s.edit, in->pszText);
          s.settingEdit = false;
          return TRUE;
        }
        return FALSE;
      }
      Apply(s.entries[static_cast<size_t>(index)], *in);
      if (index == s.selected) ShowEditText(hwnd, s);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case CBEM_GETCOMBOCONTROL: return reinterpret_cast<LRESULT>(hwnd);
    case CBEM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(s.edit);
    case CBEM_SETEXSTYLE:
    case CBEM_SETEXTENDEDSTYLE: {
      DWORD old = s.exStyle;
      // A zero wParam, or the older CBEM_SETEXSTYLE, replaces all bits. Otherwise just the masked
      // bits change: old 0x5 with mask 0x4 and value 0 becomes 0x1. The previous styles are
      // returned.
      DWORD mask = (message == CBEM_SETEXTENDEDSTYLE && wParam) ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
      s.exStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
      return old;
    }
    case CBEM_GETEXSTYLE: return s.exStyle;
    case CBEM_HASEDITCHANGED: return s.editChanged ? TRUE : FALSE;
    case CB_DELETESTRING: return DeleteEntry(hwnd, s, static_cast<int>(wParam));
    case CB_GETCOUNT: return Count(s);
    case CB_GETCURSEL: return s.selected;
    case CB_SETCURSEL: {
      auto index = static_cast<int>(wParam);
      SetSelection(hwnd, s, index);
      return (index >= 0 && index < Count(s)) ? index : CB_ERR;
    }
    case CB_GETITEMDATA: {
      auto index = static_cast<int>(wParam);
      return (index >= 0 && index < Count(s)) ? s.entries[static_cast<size_t>(index)].data : CB_ERR;
    }
    case CB_SETITEMDATA: {
      auto index = static_cast<int>(wParam);
      if (index < 0 || index >= Count(s)) return CB_ERR;
      s.entries[static_cast<size_t>(index)].data = lParam;
      return TRUE;
    }
    case CB_GETLBTEXT: {
      auto index = static_cast<int>(wParam);
      if (index < 0 || index >= Count(s) || !lParam) return CB_ERR;
      const std::string& text = s.entries[static_cast<size_t>(index)].text;
      // The terminating zero is copied too, so the caller's buffer must hold one byte more than
      // CB_GETLBTEXTLEN reports.
      std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
      return static_cast<LRESULT>(text.size());
    }
    case CB_GETLBTEXTLEN: {
      auto index = static_cast<int>(wParam);
      if (index < 0 || index >= Count(s)) return CB_ERR;
      return static_cast<LRESULT>(s.entries[static_cast<size_t>(index)].text.size());
    }
    case CB_FINDSTRINGEXACT:
    case CB_FINDSTRING: {
      if (!lParam || Count(s) == 0) return CB_ERR;
      return FindEntry(s, static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam), message == CB_FINDSTRINGEXACT);
    }
    case CB_SELECTSTRING: {
      if (!lParam || Count(s) == 0) return CB_ERR;
      // Matches the beginning of an entry. When nothing is found the selection stays and
      // FindEntry's -1 is returned, which equals CB_ERR.
      int index = FindEntry(s, static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam), false);
      if (index >= 0) SetSelection(hwnd, s, index);
      return index;
    }
    case CB_RESETCONTENT:
      // Entries go from the end, each with its own CBEN_DELETEITEM, so no later entries have to
      // move. The break ends the loop when a handler destroys the window or shortens the list
      // during a deletion.
      while (Count(s) > 0 && IsWindow(hwnd)) {
        if (DeleteEntry(hwnd, s, Count(s) - 1) == CB_ERR) break;
      }
      SetSelection(hwnd, s, -1);
      return 0;
    case CB_SHOWDROPDOWN: ShowDropDown(hwnd, s, wParam != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return s.dropped ? TRUE : FALSE;
    case CB_GETITEMHEIGHT: {
      int field = FieldHeight(*w, s);
      // Index -1 asks for the selection field; any other value gets the row height, the same for
      // all entries.
      return static_cast<int>(wParam) == -1 ? field : std::max(1, field - 2);
    }
    case CB_LIMITTEXT: return s.edit ? SendMessageA(s.edit, EM_LIMITTEXT, wParam, 0) : TRUE;
    case CB_GETEDITSEL: return s.edit ? SendMessageA(s.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
      if (!s.edit) return CB_ERR;
      // The two positions are packed as 16-bit halves. Going through short extends the sign, so
      // 0xFFFF reaches the edit as -1 and not as 65535.
      SendMessageA(s.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                   static_cast<short>(HIWORD(lParam)));
      return TRUE;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

bool SelectEntry(HWND control, const std::string& entry, bool byIndex) {
  WindowPtr w = Find(control);
  if (!w) return false;
  ComboExState* s = StateOf(w);
  // The name is matched as a whole, ignoring case, from the first entry on.
  const int index = ScriptEntryIndex(entry, byIndex, Count(*s),
                                     [&] { return Count(*s) > 0 ? FindEntry(*s, -1, entry, true) : -1; });
  if (index < 0) return false;
  // As a user does it: into the control, the list opened, the entry chosen.
  SetFocus(s->edit ? s->edit : control);
  if (!IsWindow(control)) return false;
  ShowDropDown(control, *s, true);
  // Opening the list lets the parent change the entries, and an index no longer in range then
  // clears the selection in SetSelection.
  if (IsWindow(control)) Choose(control, *s, index);
  return true;
}

}  // namespace

LRESULT ComboBoxExWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  ComboExState* s = StateOf(w);
  switch (message) {
    case WM_CREATE: return Create(hwnd, w, *s, *reinterpret_cast<CREATESTRUCTA*>(lParam));
    case WM_WINDOWPOSCHANGING: {
      // A drop-down image combo keeps the field's height; a taller height is the open list's.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      // A move without a resize carries no valid height and is skipped. With field 21, a request
      // of 200 stores 179 for the list and shrinks the window to 21; a request of 21 or less
      // leaves the stored list height alone.
      if (pos && !(pos->flags & SWP_NOSIZE) && !IsSimple(*w)) {
        const int field = FieldHeight(*w, *s);
        if (pos->cy > field) s->listHeight = pos->cy - field;
        pos->cy = field;
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    case WM_SIZE: Layout(w, *s); return 0;
    // The scroll-bar styles are the open list's: the whole window is the field.
    case WM_NCCALCSIZE: return FrameOnlyClientSize(*w, wParam, lParam);
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the open list closes without a choice.
      if (s->holdsMouse && reinterpret_cast<HWND>(lParam) != hwnd) {
        s->holdsMouse = false;
        if (s->dropped) CloseWith(hwnd, *s, CBN_SELENDCANCEL);
      }
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      s->fontHeight = FontCellHeight(s->font);
      if (s->edit) SendMessageA(s->edit, WM_SETFONT, wParam, lParam);
      // Needs the new fontHeight set above. Layout is called as well, because WM_SIZE does not
      // come when the window's size stays the same, while the edit still has to fit the field.
      KeepFieldHeight(hwnd, w, *s);
      Layout(w, *s);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
      auto text = reinterpret_cast<LPCSTR>(lParam);
      if (s->edit) {
        s->settingEdit = true;
        SetWindowTextA(s->edit, text ? text : "");
        s->settingEdit = false;
        return TRUE;
      }
      // Without an edit the text can only be that of an entry, so setting it selects the entry
      // that matches as a whole, and CB_ERR reports that there is none.
      int index = (text && Count(*s) > 0) ? FindEntry(*s, -1, text, true) : -1;
      if (index < 0) return CB_ERR;
      SetSelection(hwnd, *s, index);
      return TRUE;
    }
    case WM_GETTEXT:
      if (s->edit) return SendMessageA(s->edit, WM_GETTEXT, wParam, lParam);
      return CopyOut(s->selected >= 0 ? s->entries[static_cast<size_t>(s->selected)].text : std::string(),
                     reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      if (s->edit) return SendMessageA(s->edit, WM_GETTEXTLENGTH, 0, 0);
      return s->selected >= 0 ? static_cast<LRESULT>(s->entries[static_cast<size_t>(s->selected)].text.size()) : 0;
    case WM_SETFOCUS:
      if (s->edit) {
        // The edit takes the focus, and its EN_SETFOCUS then leads to FocusChanged, so the parent
        // is not notified from here. Its whole text is selected for typing over.
        SetFocus(s->edit);
        SendMessageA(s->edit, EM_SETSEL, 0, -1);
        return 0;
      }
      FocusChanged(hwnd, *s);
      return 0;
    case WM_KILLFOCUS:
      // Focus passing to the control's own edit is not a departure and is ignored.
      if (reinterpret_cast<HWND>(wParam) != s->edit || !s->edit) FocusChanged(hwnd, *s);
      return 0;
    case WM_COMMAND:
      if (s->edit && reinterpret_cast<HWND>(lParam) == s->edit) {
        switch (HIWORD(wParam)) {
          case EN_SETFOCUS: FocusChanged(hwnd, *s); break;
          case EN_KILLFOCUS:
            // The edit is finished before the focus change is reported, so CBEN_ENDEDIT and a
            // resulting CBN_SELCHANGE reach the parent ahead of CBN_KILLFOCUS.
            EndEdit(hwnd, *s, CBENF_KILLFOCUS);
            if (IsWindow(hwnd)) FocusChanged(hwnd, *s);
            break;
          case EN_UPDATE:
            if (!s->settingEdit) NotifyParent(hwnd, CBN_EDITUPDATE);
            break;
          case EN_CHANGE:
            if (!s->settingEdit) {
              s->editChanged = true;
              NotifyParent(hwnd, CBN_EDITCHANGE);
            }
            break;
          default: break;
        }
        return 0;
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    // While the list is open the control asks for all keys, so a dialog passes Enter and Escape to
    // it instead of using them for its default and cancel buttons.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN: return KeyDown(hwnd, *s, wParam, lParam);
    case WM_CHAR: return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return ButtonDown(hwnd, w, *s, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_PAINT: Paint(hwnd, w, *s); return 0;
    // Reports the background as erased, since Paint fills the field itself; this avoids a flash
    // before each repaint.
    case WM_ERASEBKGND: return 1;
    default: return ComboMessage(hwnd, w, *s, message, wParam, lParam);
  }
}

// Makes the control reachable for scripts, which choose an entry or set a text through the same
// notifications a user would cause.
void RegisterComboBoxExActions() {
  ControlActions actions;
  actions.select = SelectEntry;
  actions.setText = [](HWND control, const std::string& text, std::string* why) {
    WindowPtr w = Find(control);
    if (!w) return false;
    ComboExState* s = StateOf(w);
    // As a user does it: the edit's text selected and typed over, then the focus stays.
    if (s->edit) return TypeOverEdit(s->edit, text, why);
    // Without an edit, setting a text means choosing the entry of that name; when there is none,
    // the reason is written to why, which must not be null.
    if (SelectEntry(control, text, false)) return true;
    *why = "the drop-down list has no entry " + text;
    return false;
  };
  RegisterControlActions(WC_COMBOBOXEXA, std::move(actions));
}

}  // namespace qor::win::user
