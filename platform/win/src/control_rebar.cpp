// The rebar control.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "control_common.h"
#include "user_controls.h"
#include "win/control_rebar.h"
#include "win/messages.h"
#include "win/window.h"

namespace qor::win::user {
namespace {

// Arranges child windows in bands, breaks the bands into rows and answers the RB_ messages that
// insert, delete, change and query them. Take copies the caller's fields into a band as fMask
// directs, and Give copies a band out again. Messages that alter bands, and WM_SIZE, run Layout,
// which computes the rectangles, moves the children and reports a changed height. The queries for
// rectangles, rows and height read what the last Layout stored.
constexpr int kGripper = 10;

// The caption lives in text, because Take doesn't store the caller's lpText pointer in info. The
// rectangle is in the rebar's client coordinates.
struct Band {
  REBARBANDINFOA info{};
  std::string text;
  RECT rect{};
};

struct RebarState : WindowExtension {
  std::vector<Band> bands;
  int height = 0;
  int rows = 0;
  HFONT font = nullptr;
};

RebarState* StateOf(const WindowPtr& w) {
  if (!w->control) w->control = std::make_unique<RebarState>();
  return static_cast<RebarState*>(w->control.get());
}

bool Shown(const Band& band) { return !(band.info.fStyle & RBBS_HIDDEN); }

// Gives the width kept free to the left of the child. With two bands and a caption 30 pixels wide
// it is 10 + 30 + 4 = 44. RBBS_NOGRIPPER makes it 0, caption included. Hidden bands count towards
// the number that brings out the gripper.
int HeaderOf(const RebarState& s, const Band& band) {
  if (band.info.fMask & RBBIM_STYLE && band.info.fStyle & RBBS_NOGRIPPER) return 0;
  int header = (band.info.fStyle & RBBS_GRIPPERALWAYS) || s.bands.size() > 1 ? kGripper : 0;
  if (!band.text.empty()) header += TextWidth(ControlFont(s.font), band.text) + 4;
  return header;
}

// Places the bands and their children; tells the parent when the bar's height changed.
void Layout(HWND hwnd, RebarState& s) {
  RECT client;
  GetClientRect(hwnd, &client);
  const int width = client.right;
  // Each row lists indices into s.bands; hidden bands are in none.
  std::vector<std::vector<size_t>> rows;
  int rowWidth = 0;
  for (size_t i = 0; i < s.bands.size(); ++i) {
    const Band& band = s.bands[i];
    if (!Shown(band)) continue;
    const int needed = HeaderOf(s, band) + static_cast<int>(band.info.cxMinChild);
    // A band that no longer fits starts a new row: at a width of 300, two bands of 120 share a row
    // and the third wraps. The test of rowWidth keeps a row that has used no width yet from being
    // broken again, however wide the band.
    if (rows.empty() || (band.info.fStyle & RBBS_BREAK) || (rowWidth > 0 && rowWidth + needed > width)) {
      rows.emplace_back();
      rowWidth = 0;
    }
    rows.back().push_back(i);
    rowWidth += needed;
  }
  int top = 0;
  for (const auto& row : rows) {
    int rowHeight = 0;
    // The tallest child sets the height of the whole row.
    for (size_t i : row) rowHeight = std::max(rowHeight, static_cast<int>(s.bands[i].info.cyMinChild));
    int left = 0;
    for (size_t k = 0; k < row.size(); ++k) {
      Band& band = s.bands[row[k]];
      const int header = HeaderOf(s, band);
      // The last band of a row stretches to the right edge but never below its own minimum: at a
      // width of 300 with 120 used, it gets 180.
      const int bandWidth = k + 1 == row.size() ? std::max(width - left, header + static_cast<int>(band.info.cxMinChild))
                                                 : header + static_cast<int>(band.info.cxMinChild);
      band.rect = RECT{left, top, left + bandWidth, top + rowHeight};
      if (band.info.hwndChild != nullptr && IsWindow(band.info.hwndChild)) {
        // SWP_SHOWWINDOW brings back a child that was hidden with its band. The child keeps its
        // own minimum height even in a taller row.
        SetWindowPos(band.info.hwndChild, nullptr, left + header, top, bandWidth - header,
                     static_cast<int>(band.info.cyMinChild), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      }
      left += bandWidth;
    }
    top += rowHeight;
  }
  for (Band& band : s.bands) {
    if (Shown(band)) continue;
    // An empty rectangle makes RB_GETRECT and RB_GETROWHEIGHT answer with zeros for a hidden band.
    band.rect = RECT{};
    if (band.info.hwndChild != nullptr && IsWindow(band.info.hwndChild)) ShowWindow(band.info.hwndChild, SW_HIDE);
  }
  s.rows = static_cast<int>(rows.size());
  if (top != s.height) {
    // The height is stored before the notification, so a handler that asks for it gets the new
    // value, and a nested Layout with the same result doesn't notify again.
    s.height = top;
    NMHDR header{};
    SendNotify(hwnd, RBN_HEIGHTCHANGE, &header);
  }
}

void Take(Band& band, const REBARBANDINFOA& info) {
  const UINT mask = info.fMask;
  // The mask accumulates over calls, as HeaderOf later checks it for RBBIM_STYLE; fields not named
  // in this call keep their values.
  band.info.fMask |= mask;
  if (mask & RBBIM_STYLE) band.info.fStyle = info.fStyle;
  if (mask & RBBIM_COLORS) {
    band.info.clrFore = info.clrFore;
    band.info.clrBack = info.clrBack;
  }
  // The text is copied, so the caller's buffer needn't outlive the call. A null pointer gives an
  // empty caption.
  if (mask & RBBIM_TEXT) band.text = info.lpText != nullptr ? info.lpText : "";
  if (mask & RBBIM_IMAGE) band.info.iImage = info.iImage;
  if (mask & RBBIM_CHILD) band.info.hwndChild = info.hwndChild;
  if (mask & RBBIM_CHILDSIZE) {
    band.info.cxMinChild = info.cxMinChild;
    band.info.cyMinChild = info.cyMinChild;
  }
  if (mask & RBBIM_SIZE) band.info.cx = info.cx;
  if (mask & RBBIM_BACKGROUND) band.info.hbmBack = info.hbmBack;
  if (mask & RBBIM_ID) band.info.wID = info.wID;
  if (mask & RBBIM_IDEALSIZE) band.info.cxIdeal = info.cxIdeal;
  if (mask & RBBIM_LPARAM) band.info.lParam = info.lParam;
}

void Give(const Band& band, REBARBANDINFOA& info) {
  const UINT mask = info.fMask;
  // These fields describe the caller's structure and buffer. The assignment of band.info would
  // overwrite them, so they are saved and put back.
  const UINT size = info.cbSize;
  char* text = info.lpText;
  const UINT room = info.cch;
  info = band.info;
  info.cbSize = size;
  info.fMask = mask;
  info.lpText = text;
  info.cch = room;
  if ((mask & RBBIM_TEXT) && text != nullptr && room > 0) {
    // One character is kept for the terminator: with room for 5, "Toolbar" comes back as "Tool".
    const size_t n = std::min(band.text.size(), static_cast<size_t>(room) - 1);
    std::memcpy(text, band.text.data(), n);
    text[n] = '\0';
  }
}

}  // namespace

LRESULT RebarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  RebarState* s = StateOf(w);
  switch (message) {
    case RB_INSERTBANDA: {
      const auto* info = reinterpret_cast<const REBARBANDINFOA*>(lParam);
      if (info == nullptr) return FALSE;
      Band band;
      Take(band, *info);
      const auto index = static_cast<int>(wParam);
      // A negative index or one past the end appends the band.
      const size_t at = index < 0 || static_cast<size_t>(index) > s->bands.size() ? s->bands.size()
                                                                                   : static_cast<size_t>(index);
      s->bands.insert(s->bands.begin() + static_cast<std::ptrdiff_t>(at), band);
      Layout(hwnd, *s);
      return TRUE;
    }
    case RB_DELETEBAND:
      // wParam is unsigned, so an index of -1 turns into a huge number and fails this test as
      // well.
      if (wParam >= s->bands.size()) return FALSE;
      // Only the band is removed; its child window is neither hidden nor destroyed here.
      s->bands.erase(s->bands.begin() + static_cast<std::ptrdiff_t>(wParam));
      Layout(hwnd, *s);
      return TRUE;
    case RB_SETBANDINFOA: {
      const auto* info = reinterpret_cast<const REBARBANDINFOA*>(lParam);
      if (info == nullptr || wParam >= s->bands.size()) return FALSE;
      Take(s->bands[wParam], *info);
      Layout(hwnd, *s);
      return TRUE;
    }
    case RB_GETBANDINFOA: {
      auto* info = reinterpret_cast<REBARBANDINFOA*>(lParam);
      if (info == nullptr || wParam >= s->bands.size()) return FALSE;
      Give(s->bands[wParam], *info);
      return TRUE;
    }
    case RB_SHOWBAND: {
      if (wParam >= s->bands.size()) return FALSE;
      UINT& style = s->bands[wParam].info.fStyle;
      // A nonzero lParam shows the band and zero hides it. Layout then applies that to the child
      // window.
      style = lParam ? (style & ~RBBS_HIDDEN) : (style | RBBS_HIDDEN);
      Layout(hwnd, *s);
      return TRUE;
    }
    case RB_GETRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (rect == nullptr || wParam >= s->bands.size()) return FALSE;
      *rect = s->bands[wParam].rect;
      return TRUE;
    }
    case RB_GETBANDCOUNT: return static_cast<LRESULT>(s->bands.size());
    case RB_GETROWCOUNT: return s->rows;
    case RB_GETROWHEIGHT:
      if (wParam >= s->bands.size()) return 0;
      // Bands of one row share its height, so the band's own rectangle gives the answer.
      return s->bands[wParam].rect.bottom - s->bands[wParam].rect.top;
    case RB_GETBARHEIGHT: return s->height;
    case RB_IDTOINDEX:
      for (size_t i = 0; i < s->bands.size(); ++i) {
        // If several bands have the same ID, the first one is found.
        if (s->bands[i].info.wID == static_cast<UINT>(wParam)) return static_cast<LRESULT>(i);
      }
      return -1;
    case WM_SIZE:
      Layout(hwnd, *s);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_NOTIFY:
    case WM_COMMAND: {
      // The children's notifications go on to the rebar's parent, as the bands' owner.
      HWND parent = GetParent(hwnd);
      return parent != nullptr ? SendMessageA(parent, message, wParam, lParam) : 0;
    }
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace qor::win::user
