// The edit control.
#include <algorithm>
#include <cstring>

#include "control_colors.h"
#include "user_controls.h"
#include "win/codepage.h"
#include "win/control_edit.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/gdi_window.h"
#include "win/input.h"
#include "win/message_box.h"
#include "win/ui_script.h"

namespace qor::win::user {
namespace {

// The limit holds for typed and replaced text. WM_SETTEXT does not apply it, so the text can be
// longer than the limit.
constexpr size_t kDefaultLimit = 0x7FFF;
constexpr size_t kNoLimit = 0x7FFFFFFE;
// Positions are computed from a fixed cell, not from the font. CharFromPoint and EM_POSFROMCHAR
// have to share it, so that a position leads back to the same character.
constexpr int kCellWidth = 6;
constexpr int kCellHeight = 13;

// `anchor` and `caret` are offsets into `text` and never exceed its length; code that shortens the
// text must move them with it.
struct EditState : WindowExtension {
  std::string text;
  size_t anchor = 0;  // selection: from the anchor to the caret
  size_t caret = 0;
  bool modified = false;
  size_t limit = kDefaultLimit;
  bool focused = false;
  // There is one level of undo, and the three undo fields count only while this is set.
  bool canUndo = false;
  std::string undoText;
  size_t undoAnchor = 0;
  size_t undoCaret = 0;
  char passwordChar = 0;
  HFONT font = nullptr;
  DWORD margins = 0;
};

EditState* StateOf(const WindowPtr& w) {
  if (!w->control) w->control = std::make_unique<EditState>();
  // The cast relies on this window class storing nothing but an EditState in `control`.
  return static_cast<EditState*>(w->control.get());
}

bool Multiline(const Window& w) { return (w.style & ES_MULTILINE) != 0; }

// The caret may lie on either side of the anchor, so code that needs an ordered selection goes
// through these two functions.
size_t SelStart(const EditState& s) { return std::min(s.anchor, s.caret); }
size_t SelEnd(const EditState& s) { return std::max(s.anchor, s.caret); }

std::string Cased(const Window& w, std::string text) {
  // Upper case wins when both styles are set.
  if (w.style & ES_UPPERCASE) return ToUpper(text);
  if (w.style & ES_LOWERCASE) return ToLower(text);
  return text;
}

// The window record holds a second copy of the text. Each change to `s.text` must be followed by
// this call or the two drift apart.
void Sync(const WindowPtr& w, EditState& s) { w->text = s.text; }

void Changed(HWND hwnd) {
  NotifyParent(hwnd, EN_UPDATE);
  // The handler of EN_UPDATE may destroy the edit, so EN_CHANGE is sent only if it still exists.
  if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
}

// Must run before the text is changed. It overwrites the earlier snapshot.
void SaveUndo(EditState& s) {
  s.canUndo = true;
  s.undoText = s.text;
  s.undoAnchor = s.anchor;
  s.undoCaret = s.caret;
}

// Replaces the selection with `text` as the user or EM_REPLACESEL does; answers whether the text changed.
bool ReplaceSelection(const WindowPtr& w, EditState& s, std::string text, bool undoable) {
  size_t start = SelStart(s);
  size_t end = SelEnd(s);
  text = Cased(*w, std::move(text));
  // The limit applies to the text that stays plus the new text. With a limit of 10 and 3 of 8
  // characters selected, 5 stay and 5 more fit, so an insert of 7 is cut to 5.
  size_t kept = s.text.size() - (end - start);
  bool truncated = false;
  if (kept + text.size() > s.limit) {
    // The text may already exceed the limit; the test keeps the unsigned subtraction from wrapping
    // and gives no room instead.
    size_t room = s.limit > kept ? s.limit - kept : 0;
    text.resize(std::min(room, text.size()));
    truncated = true;
  }
  // Nothing fits and nothing is selected, so the text stays as it is and the parent only learns
  // that the limit was hit.
  if (truncated && text.empty() && start == end) {
    NotifyParent(w->handle, EN_MAXTEXT);
    return false;
  }
  if (text.empty() && start == end) return false;
  if (undoable) SaveUndo(s);
  s.text.replace(start, end - start, text);
  // The selection collapses to the end of the new text.
  s.caret = s.anchor = start + text.size();
  s.modified = true;
  Sync(w, s);
  // The parent is told after text, caret and window copy agree, since its handler may query the
  // edit.
  if (truncated) NotifyParent(w->handle, EN_MAXTEXT);
  return true;
}

// Line starts of a multi-line text (lines end with CR LF).
std::vector<size_t> LineStarts(const std::string& text) {
  // The first line starts at 0 even in an empty text, so the result is never empty and callers may
  // index it with LineOf. "a\r\nb" gives 0 and 3; a text that ends in CR LF has an empty last
  // line.
  std::vector<size_t> starts{0};
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\r' && text[i + 1] == '\n') starts.push_back(i + 2);
  }
  return starts;
}

size_t LineOf(const Window& w, const std::string& text, size_t index) {
  if (!Multiline(w)) return 0;
  std::vector<size_t> starts = LineStarts(text);
  auto it = std::upper_bound(starts.begin(), starts.end(), index);
  return static_cast<size_t>(it - starts.begin()) - 1;
}

size_t LineEnd(const std::string& text, size_t lineStart) {
  size_t end = text.find("\r\n", lineStart);
  // The line break is not part of the line, and the last line ends with the text.
  return end == std::string::npos ? text.size() : end;
}

size_t StepBack(const std::string& text, size_t i) {
  if (i == 0) return 0;
  // CR LF counts as one step, so the caret does not stop between the two: in "ab\r\n" it goes from
  // 4 to 2.
  if (i >= 2 && text[i - 2] == '\r' && text[i - 1] == '\n') return i - 2;
  return i - 1;
}

size_t StepForward(const std::string& text, size_t i) {
  if (i >= text.size()) return text.size();
  if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') return i + 2;
  return i + 1;
}

size_t CharFromPoint(const Window& w, const EditState& s, int x, int y) {
  size_t lineStart = 0;
  if (Multiline(w)) {
    std::vector<size_t> starts = LineStarts(s.text);
    // A point above the text falls on the first line, one below it on the last.
    size_t line = std::min<size_t>(y < 0 ? 0 : static_cast<size_t>(y / kCellHeight), starts.size() - 1);
    lineStart = starts[line];
  }
  // Half a cell is added so that a click goes to the nearer edge of a character: x = 8 gives
  // column 1, x = 9 gives column 2.
  size_t column = x <= 0 ? 0 : static_cast<size_t>((x + kCellWidth / 2) / kCellWidth);
  // A click to the right of a line lands at its end and not in the next line.
  return std::min(lineStart + column, LineEnd(s.text, lineStart));
}

void MoveCaret(EditState& s, size_t to, bool extend) {
  s.caret = to;
  // When extending, the anchor stays put and the selection grows or shrinks with the caret.
  if (!extend) s.anchor = to;
}

void VerticalMove(const Window& w, EditState& s, bool up, bool extend) {
  std::vector<size_t> starts = LineStarts(s.text);
  size_t line = LineOf(w, s.text, s.caret);
  // The column is taken from the caret each time, so after passing a short line the caret keeps
  // the shorter column. In "abcd\r\nx", going down from 3 aims at 6 + 3 = 9 and is held at the
  // line's end, 7.
  size_t column = s.caret - starts[line];
  // Up on the first line goes to the start of the text, and Down on the last line to its end.
  if (up && line == 0) return MoveCaret(s, 0, extend);
  if (!up && line + 1 >= starts.size()) return MoveCaret(s, s.text.size(), extend);
  size_t target = up ? line - 1 : line + 1;
  MoveCaret(s, std::min(starts[target] + column, LineEnd(s.text, starts[target])), extend);
}

LRESULT KeyDown(const WindowPtr& w, EditState& s, WPARAM vk, LPARAM lParam) {
  HWND hwnd = w->handle;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (vk) {
    case VK_LEFT:
      // Without Shift an existing selection is only collapsed to the side of the arrow; the caret
      // does not step any further.
      if (!shift && s.anchor != s.caret) return MoveCaret(s, SelStart(s), false), 0;
      MoveCaret(s, StepBack(s.text, s.caret), shift);
      return 0;
    case VK_RIGHT:
      if (!shift && s.anchor != s.caret) return MoveCaret(s, SelEnd(s), false), 0;
      MoveCaret(s, StepForward(s.text, s.caret), shift);
      return 0;
    case VK_UP:
    case VK_DOWN:
      if (Multiline(*w)) {
        VerticalMove(*w, s, vk == VK_UP, shift);
      } else {
        // A single line has nowhere to go up or down, so these keys act like Left and Right.
        MoveCaret(s, vk == VK_UP ? StepBack(s.text, s.caret) : StepForward(s.text, s.caret), shift);
      }
      return 0;
    case VK_HOME: {
      size_t start = Multiline(*w) ? LineStarts(s.text)[LineOf(*w, s.text, s.caret)] : 0;
      // Ctrl goes to the start of the whole text instead of the line.
      MoveCaret(s, GetKeyState(VK_CONTROL) < 0 ? 0 : start, shift);
      return 0;
    }
    case VK_END: {
      size_t start = Multiline(*w) ? LineStarts(s.text)[LineOf(*w, s.text, s.caret)] : 0;
      MoveCaret(s, GetKeyState(VK_CONTROL) < 0 ? s.text.size() : LineEnd(s.text, start), shift);
      return 0;
    }
    case VK_DELETE: {
      if (w->style & ES_READONLY) return 0;
      if (s.anchor == s.caret) {
        if (s.caret >= s.text.size()) return 0;
        // With no selection the next character is selected first and then replaced with nothing; a
        // CR LF goes as a whole. The undo snapshot is taken after this, so undoing brings the
        // character back selected.
        s.anchor = StepForward(s.text, s.caret);
      }
      if (ReplaceSelection(w, s, {}, true)) Changed(hwnd);
      return 0;
    }
    default: return DefWindowProcA(hwnd, WM_KEYDOWN, vk, lParam);
  }
}

LRESULT Char(const WindowPtr& w, EditState& s, unsigned char c) {
  HWND hwnd = w->handle;
  // This also covers Backspace. The navigation keys arrive in KeyDown and still work in a
  // read-only edit.
  if (w->style & ES_READONLY) return 0;
  if (c == '\b') {
    if (s.anchor == s.caret) {
      if (s.caret == 0) return 0;
      // Backspace selects the step before the caret and deletes it as VK_DELETE does.
      s.anchor = StepBack(s.text, s.caret);
    }
    if (ReplaceSelection(w, s, {}, true)) Changed(hwnd);
    return 0;
  }
  std::string insert;
  if (c == '\r' || c == '\n') {
    if (!Multiline(*w)) return 0;
    // Either character becomes CR LF, the one line break that LineStarts and the step functions
    // recognise.
    insert = "\r\n";
  } else if (c == '\t') {
    if (!Multiline(*w)) return 0;
    insert = "\t";
  } else if (c < 0x20 || c == 0x7F) {
    // Other control characters are dropped, such as the 3 that Ctrl+C produces.
    return 0;
  } else {
    // The digit rule applies to typed characters only; EM_REPLACESEL and WM_SETTEXT do not pass
    // through here.
    if ((w->style & ES_NUMBER) && (c < '0' || c > '9')) {
      MessageBeep(MB_OK);
      return 0;
    }
    insert.assign(1, static_cast<char>(c));
  }
  if (ReplaceSelection(w, s, insert, true)) Changed(hwnd);
  return 0;
}

void SelectWordAt(EditState& s, size_t at) {
  // Words end at blanks, tabs and line breaks, so punctuation belongs to them: in "ab, cd" a
  // double click on the b selects "ab,".
  auto isWord = [](char ch) { return ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n'; };
  size_t start = std::min(at, s.text.size());
  size_t end = start;
  while (start > 0 && isWord(s.text[start - 1])) --start;
  while (end < s.text.size() && isWord(s.text[end])) ++end;
  s.anchor = start;
  s.caret = end;
}

// An edit asks its parent for WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC when read-only or disabled), fills itself with
// the brush and draws its text (the password character in its place) in the colours set.
void Paint(const WindowPtr& w, const EditState& s, HDC dc) {
  HWND hwnd = w->handle;
  bool inert = (w->style & (ES_READONLY | WS_DISABLED)) != 0;
  if (!PaintControlBackground(hwnd, inert ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, dc) || s.text.empty()) return;
  WindowPtr still = Find(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  if (s.font) SelectObject(dc, s.font);
  // One mask character stands for each character of the text. Only the drawing is masked;
  // WM_GETTEXT still returns the real text.
  std::string shown = s.passwordChar ? std::string(s.text.size(), s.passwordChar) : s.text;
  UINT format = DT_NOPREFIX | DT_EXPANDTABS | (Multiline(*still) ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextA(dc, shown.c_str(), -1, &client, format);
}

}  // namespace

LRESULT EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  EditState* s = StateOf(w);
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      // A small integer in place of a pointer is a resource number and must not be read as a
      // string.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) s->text = Cased(*w, cs->lpszName);
      if (w->style & ES_PASSWORD) s->passwordChar = '*';
      Sync(w, *s);
      return TRUE;
    }
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if (Multiline(*w)) {
        code |= DLGC_WANTALLKEYS;
        // A dialog passes the key it is about to handle. A multi-line edit claims all keys except
        // Escape, Tab and, without ES_WANTRETURN, Enter, so that these still work the dialog.
        // Without a message it claims them all.
        if (auto* msg = reinterpret_cast<const MSG*>(lParam); msg && msg->message == WM_KEYDOWN) {
          bool dialogKey = msg->wParam == VK_ESCAPE || msg->wParam == VK_TAB ||
                           (msg->wParam == VK_RETURN && !(w->style & ES_WANTRETURN));
          if (dialogKey) code &= ~DLGC_WANTALLKEYS;
        }
      }
      return code;
    }
    case WM_SETTEXT:
      s->text = Cased(*w, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
      s->anchor = s->caret = 0;
      s->modified = false;
      // The snapshot belongs to the replaced text, so undo must not bring it back.
      s->canUndo = false;
      Sync(w, *s);
      InvalidateRect(hwnd, nullptr, TRUE);
      // Only a single-line edit reports a text set by the program.
      if (!Multiline(*w)) Changed(hwnd);
      return TRUE;
    case WM_GETTEXT: return CopyOut(s->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(s->text.size());
    case EM_GETSEL: {
      auto start = static_cast<DWORD>(SelStart(*s));
      auto end = static_cast<DWORD>(SelEnd(*s));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      // The result has 16 bits for each offset. Beyond 65535 it is -1, and the caller has to use
      // the two pointers, which receive the full values.
      return (start > 0xFFFF || end > 0xFFFF) ? -1 : static_cast<LRESULT>(MAKELONG(start, end));
    }
    case EM_SETSEL: {
      auto start = static_cast<int>(wParam);
      auto end = static_cast<int>(lParam);
      size_t size = s->text.size();
      // A start of -1 removes the selection and leaves the caret where it is.
      if (start == -1) {
        s->anchor = s->caret;
        return 0;
      }
      size_t from = start < 0 ? size : std::min<size_t>(static_cast<size_t>(start), size);
      // An end of -1 means the end of the text, so 0 and -1 select everything. The ends may come
      // in reverse order; the caret goes to the second one.
      size_t to = end < 0 ? size : std::min<size_t>(static_cast<size_t>(end), size);
      s->anchor = from;
      s->caret = to;
      return 0;
    }
    case EM_REPLACESEL: {
      std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      // ES_READONLY is not tested here: it stops the user's typing, not the program. `wParam`
      // decides whether the change can be undone.
      if (ReplaceSelection(w, *s, std::move(text), wParam != 0)) Changed(hwnd);
      return 0;
    }
    case EM_GETMODIFY: return s->modified ? TRUE : FALSE;
    case EM_SETMODIFY: s->modified = wParam != 0; return 0;
    // Zero lifts the limit. Text that is already longer is not cut.
    case EM_LIMITTEXT: s->limit = wParam ? static_cast<size_t>(wParam) : kNoLimit; return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(s->limit);
    case EM_SETREADONLY:
      w->style = wParam ? (w->style | ES_READONLY) : (w->style & ~ES_READONLY);
      return TRUE;
    case EM_CANUNDO: return s->canUndo ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO: {
      if (!s->canUndo) return FALSE;
      // Swapping keeps the current state as the next snapshot, so a second undo restores what the
      // first one took back.
      std::swap(s->text, s->undoText);
      std::swap(s->anchor, s->undoAnchor);
      std::swap(s->caret, s->undoCaret);
      s->modified = true;
      Sync(w, *s);
      Changed(hwnd);
      return TRUE;
    }
    case EM_EMPTYUNDOBUFFER: s->canUndo = false; return 0;
    case EM_GETLINECOUNT: return Multiline(*w) ? static_cast<LRESULT>(LineStarts(s->text).size()) : 1;
    case EM_LINEINDEX: {
      if (!Multiline(*w)) return 0;
      std::vector<size_t> starts = LineStarts(s->text);
      auto line = static_cast<int>(wParam);
      // A negative line asks for the line of the caret; a line past the last gives -1.
      size_t index = line < 0 ? LineOf(*w, s->text, s->caret) : static_cast<size_t>(line);
      return index < starts.size() ? static_cast<LRESULT>(starts[index]) : -1;
    }
    case EM_LINELENGTH: {
      auto index = static_cast<int>(wParam);
      // The parameter is a character offset, not a line number; the answer is the length of the
      // line that holds it, without its CR LF.
      size_t at = index < 0 ? s->caret : std::min<size_t>(static_cast<size_t>(index), s->text.size());
      size_t start = Multiline(*w) ? LineStarts(s->text)[LineOf(*w, s->text, at)] : 0;
      return static_cast<LRESULT>(LineEnd(s->text, start) - start);
    }
    case EM_LINEFROMCHAR: {
      auto index = static_cast<int>(wParam);
      size_t at = index < 0 ? s->caret : std::min<size_t>(static_cast<size_t>(index), s->text.size());
      return static_cast<LRESULT>(LineOf(*w, s->text, at));
    }
    case EM_GETLINE: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer) return 0;
      WORD max = 0;
      // The caller puts the buffer's capacity into its first two bytes, so it must be read before
      // the text overwrites it. Copying avoids a misaligned read.
      std::memcpy(&max, buffer, sizeof max);
      size_t start = 0;
      if (Multiline(*w)) {
        std::vector<size_t> starts = LineStarts(s->text);
        if (wParam >= starts.size()) return 0;
        start = starts[wParam];
      }
      size_t length = std::min<size_t>(LineEnd(s->text, start) - start, max);
      // No terminating null is written; the caller relies on the returned length.
      std::memcpy(buffer, s->text.data() + start, length);
      return static_cast<LRESULT>(length);
    }
    case EM_GETFIRSTVISIBLELINE: return 0;
    case EM_SCROLLCARET: return TRUE;
    case EM_SCROLL: return MAKELONG(0, TRUE);
    case EM_LINESCROLL: return Multiline(*w) ? TRUE : FALSE;
    case EM_SETPASSWORDCHAR: s->passwordChar = static_cast<char>(wParam); return 0;
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(s->passwordChar);
    case EM_SETMARGINS: s->margins = static_cast<DWORD>(lParam); return 0;
    case EM_GETMARGINS: return s->margins;
    case EM_GETRECT:
      if (lParam) GetClientRect(hwnd, reinterpret_cast<RECT*>(lParam));
      return 0;
    case EM_SETRECT: return 0;
    case EM_POSFROMCHAR: {
      size_t at = std::min<size_t>(wParam, s->text.size());
      size_t line = LineOf(*w, s->text, at);
      size_t start = Multiline(*w) ? LineStarts(s->text)[line] : 0;
      return MAKELONG(static_cast<WORD>((at - start) * kCellWidth), static_cast<WORD>(line * kCellHeight));
    }
    case EM_CHARFROMPOS: {
      size_t at = CharFromPoint(*w, *s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      // The low word is the character offset, the high word its line.
      return MAKELONG(static_cast<WORD>(at), static_cast<WORD>(LineOf(*w, s->text, at)));
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills with the parent's brush
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      BeginPaint(hwnd, &ps);
      Paint(w, *s, ps.hdc);
      // Runs even when Paint stops early, since each BeginPaint needs its EndPaint.
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFOCUS:
      s->focused = true;
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focused = false;
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_CHAR: return Char(w, *s, static_cast<unsigned char>(wParam));
    case WM_KEYDOWN: return KeyDown(w, *s, wParam, lParam);
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      // The focus change notifies the parent, whose handler may destroy the edit.
      if (!Find(hwnd)) return 0;
      size_t at = CharFromPoint(*w, *s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      MoveCaret(*s, at, (wParam & MK_SHIFT) != 0);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      SelectWordAt(*s, CharFromPoint(*w, *s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case WM_CLEAR:
      // Without the selection test, an edit at its limit would still go through ReplaceSelection
      // for nothing.
      if (!(w->style & ES_READONLY) && s->anchor != s->caret && ReplaceSelection(w, *s, {}, true)) Changed(hwnd);
      return 0;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE: return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

bool TypeOverEdit(HWND edit, const std::string& text, std::string* why) {
  WindowPtr w = Find(edit);
  EditState* s = w ? StateOf(w) : nullptr;
  if (s == nullptr) {
    *why = "no edit to type into";
    return false;
  }
  if (w->style & ES_READONLY) {
    *why = "the edit is read-only";
    return false;
  }
  // Text that is too long is refused whole, where ReplaceSelection would cut it. Everything gets
  // replaced, so the present length does not matter.
  if (text.size() > s->limit) {
    *why = "the edit takes at most " + std::to_string(s->limit) + " characters";
    return false;
  }
  // As a user does it: into the control, everything selected, the new text typed over it.
  SetFocus(edit);
  if (!IsWindow(edit)) {
    *why = "the edit went away as it took the focus";
    return false;
  }
  // The steps are sent as messages, so they pass through the window procedure and a subclass sees
  // them too.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  if (text.empty()) {
    // Clearing an edit that is already empty changes nothing and sends no notification.
    SendMessageA(edit, WM_CLEAR, 0, 0);
  } else {
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
  }
  return true;
}

void RegisterEditActions() {
  ControlActions edit;
  edit.setText = TypeOverEdit;
  RegisterControlActions("EDIT", std::move(edit));
}

}  // namespace qor::win::user
