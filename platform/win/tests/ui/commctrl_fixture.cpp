/*
 * Records what common controls tell their parent window and lets a test answer. Each WM_NOTIFY
 * that reaches the parent is decoded into a Notice and appended to notices_ before the test's
 * callback runs, so the callback gets the copy together with the live record. The parent's other
 * messages go to a second callback if one is set. Tests then read the record through Codes and
 * Only, and CodesAre compares lists of codes and spells them out when they differ. SetUp must have
 * run before MakeControl, because it creates the parent.
 */
#include "commctrl_fixture.h"

#include <cstdio>

#include "win/codepage.h"

namespace qor::test {
namespace {

// Window class names do not depend on case, hence the comparison. If the name cannot be read the
// buffer stays empty and matches no real class.
bool IsClass(HWND hwnd, const char* name) {
  char buffer[64] = {};
  GetClassNameA(hwnd, buffer, sizeof buffer);
  return win::EqualNoCase(buffer, name);
}

// The code decides which structure the header is the start of, so a new code belongs in the branch
// whose record it really carries; a wrong cast would read beyond the sender's record. Codes
// without a branch keep only sender and code.
Notice Decode(NMHDR* header) {
  Notice n;
  n.from = header->hwndFrom;
  n.code = header->code;
  UINT code = header->code;
  // The NM_ codes are shared by many controls, and the item fields follow the header only when a
  // list view sends them. The class is therefore checked before the cast.
  bool listView = IsClass(header->hwndFrom, WC_LISTVIEWA);
  if (listView && (code == NM_CLICK || code == NM_DBLCLK || code == NM_RCLICK || code == LVN_ITEMACTIVATE)) {
    auto* nm = reinterpret_cast<NMITEMACTIVATE*>(header);
    n.item = nm->iItem;
    n.subItem = nm->iSubItem;
    n.point = nm->ptAction;
    n.data = nm->lParam;
    n.keyFlags = nm->uKeyFlags;
    n.oldState = nm->uOldState;
    n.newState = nm->uNewState;
  } else if (code == LVN_ITEMCHANGING || code == LVN_ITEMCHANGED || code == LVN_INSERTITEM ||
             code == LVN_DELETEITEM || code == LVN_DELETEALLITEMS || code == LVN_COLUMNCLICK ||
             code == LVN_BEGINDRAG) {
    auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
    n.item = nm->iItem;
    n.subItem = nm->iSubItem;
    n.oldState = nm->uOldState;
    n.newState = nm->uNewState;
    n.changed = nm->uChanged;
    n.point = nm->ptAction;
    n.data = nm->lParam;
  } else if (code == LVN_BEGINLABELEDITA || code == LVN_ENDLABELEDITA || code == LVN_GETDISPINFOA) {
    auto* nm = reinterpret_cast<NMLVDISPINFOA*>(header);
    n.item = nm->item.iItem;
    n.subItem = nm->item.iSubItem;
    n.data = nm->item.lParam;
    // LPSTR_TEXTCALLBACKA is a marker value, not an address, and must not be read as a string. For
    // it and for null, text stays empty.
    if (nm->item.pszText && nm->item.pszText != LPSTR_TEXTCALLBACKA) n.text = nm->item.pszText;
  } else if (code == LVN_KEYDOWN || code == TVN_KEYDOWN) {
    // The tree view's key record has the same layout, so one cast serves both.
    n.key = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
  } else if (code <= HDN_FIRST && code >= HDN_LAST) {
    // Notification codes are negative numbers kept in an unsigned type, so HDN_FIRST is the upper
    // end of the header's range and HDN_LAST the lower.
    auto* nm = reinterpret_cast<NMHEADERA*>(header);
    n.item = nm->iItem;
    // cxy holds a width only when the mask says so; otherwise width keeps its -1.
    if (nm->pitem && (nm->pitem->mask & HDI_WIDTH)) n.width = nm->pitem->cxy;
  } else if (code == TVN_SELCHANGINGA || code == TVN_SELCHANGEDA || code == TVN_ITEMEXPANDINGA ||
             code == TVN_ITEMEXPANDEDA || code == TVN_BEGINDRAGA || code == TVN_DELETEITEMA) {
    auto* nm = reinterpret_cast<NMTREEVIEWA*>(header);
    n.action = nm->action;
    n.oldItem = nm->itemOld.hItem;
    n.newItem = nm->itemNew.hItem;
    n.treeState = nm->itemNew.state;
    n.point = nm->ptDrag;
    // A deleted tree item is described by itemOld; for the other codes here the data is taken from
    // itemNew.
    n.data = code == TVN_DELETEITEMA ? nm->itemOld.lParam : nm->itemNew.lParam;
  } else if (code == TVN_BEGINLABELEDITA || code == TVN_ENDLABELEDITA || code == TVN_GETDISPINFOA) {
    auto* nm = reinterpret_cast<NMTVDISPINFOA*>(header);
    n.newItem = nm->item.hItem;
    n.data = nm->item.lParam;
    if (nm->item.pszText && nm->item.pszText != LPSTR_TEXTCALLBACKA) n.text = nm->item.pszText;
  } else if (code == CBEN_INSERTITEM || code == CBEN_DELETEITEM) {
    auto* nm = reinterpret_cast<NMCOMBOBOXEXA*>(header);
    n.item = static_cast<int>(nm->ceItem.iItem);
    n.data = nm->ceItem.lParam;
  } else if (code == CBEN_ENDEDITA) {
    auto* nm = reinterpret_cast<NMCBEENDEDITA*>(header);
    n.item = nm->iNewSelection;
    // The text is an array inside the record, so it is never null, and the assignment copies it.
    n.text = nm->szText;
    n.action = static_cast<UINT>(nm->iWhy);
  }
  return n;
}

}  // namespace

// Looks the code up in a table and falls back to the signed number: 0xFFFFFFF4 gives "code -12",
// which is how the headers count these codes.
std::string CodeName(UINT code) {
  struct Name {
    UINT code;
    const char* name;
  };
  static const Name kNames[] = {
      {NM_CLICK, "NM_CLICK"},
      {NM_DBLCLK, "NM_DBLCLK"},
      {NM_RETURN, "NM_RETURN"},
      {NM_RCLICK, "NM_RCLICK"},
      {NM_SETFOCUS, "NM_SETFOCUS"},
      {NM_KILLFOCUS, "NM_KILLFOCUS"},
      {LVN_ITEMCHANGING, "LVN_ITEMCHANGING"},
      {LVN_ITEMCHANGED, "LVN_ITEMCHANGED"},
      {LVN_INSERTITEM, "LVN_INSERTITEM"},
      {LVN_DELETEITEM, "LVN_DELETEITEM"},
      {LVN_DELETEALLITEMS, "LVN_DELETEALLITEMS"},
      {LVN_BEGINLABELEDITA, "LVN_BEGINLABELEDIT"},
      {LVN_ENDLABELEDITA, "LVN_ENDLABELEDIT"},
      {LVN_COLUMNCLICK, "LVN_COLUMNCLICK"},
      {LVN_BEGINDRAG, "LVN_BEGINDRAG"},
      {LVN_ITEMACTIVATE, "LVN_ITEMACTIVATE"},
      {LVN_GETDISPINFOA, "LVN_GETDISPINFO"},
      {LVN_KEYDOWN, "LVN_KEYDOWN"},
      {HDN_ITEMCHANGINGA, "HDN_ITEMCHANGING"},
      {HDN_ITEMCHANGEDA, "HDN_ITEMCHANGED"},
      {HDN_ITEMCLICKA, "HDN_ITEMCLICK"},
      {HDN_ITEMDBLCLICKA, "HDN_ITEMDBLCLICK"},
      {HDN_DIVIDERDBLCLICKA, "HDN_DIVIDERDBLCLICK"},
      {HDN_BEGINTRACKA, "HDN_BEGINTRACK"},
      {HDN_ENDTRACKA, "HDN_ENDTRACK"},
      {HDN_TRACKA, "HDN_TRACK"},
      {TVN_SELCHANGINGA, "TVN_SELCHANGING"},
      {TVN_SELCHANGEDA, "TVN_SELCHANGED"},
      {TVN_GETDISPINFOA, "TVN_GETDISPINFO"},
      {TVN_ITEMEXPANDINGA, "TVN_ITEMEXPANDING"},
      {TVN_ITEMEXPANDEDA, "TVN_ITEMEXPANDED"},
      {TVN_BEGINDRAGA, "TVN_BEGINDRAG"},
      {TVN_DELETEITEMA, "TVN_DELETEITEM"},
      {TVN_BEGINLABELEDITA, "TVN_BEGINLABELEDIT"},
      {TVN_ENDLABELEDITA, "TVN_ENDLABELEDIT"},
      {TVN_KEYDOWN, "TVN_KEYDOWN"},
      {CBEN_INSERTITEM, "CBEN_INSERTITEM"},
      {CBEN_DELETEITEM, "CBEN_DELETEITEM"},
      {CBEN_ENDEDITA, "CBEN_ENDEDIT"},
      {DTN_DATETIMECHANGE, "DTN_DATETIMECHANGE"},
  };
  for (const Name& n : kNames) {
    if (n.code == code) return n.name;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "code %d", static_cast<int>(code));
  return buffer;
}

void CommonControlTest::SetUp() {
  UiTest::SetUp();
  parent_ = MakeTop("parent");
  SetTestHandler([this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    // An empty result leaves the message to the default handling, as for all windows but the
    // parent.
    if (hwnd != parent_) return std::nullopt;
    if (message == WM_NOTIFY && lParam) {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      notices_.push_back(Decode(header));
      if (answer_) {
        // A callback that returns no value has only looked on, and the control gets 0.
        if (std::optional<LRESULT> answer = answer_(notices_.back(), header)) return answer;
      }
      return 0;
    }
    if (other_) return other_(hwnd, message, wParam, lParam);
    return std::nullopt;
  });
}

// The callbacks may hold references to a test body's locals, which are gone by now. Dropping them
// first keeps messages sent during the base tear-down from calling them.
void CommonControlTest::TearDown() {
  answer_ = nullptr;
  other_ = nullptr;
  UiTest::TearDown();
}

HWND CommonControlTest::MakeControl(const char* className, int id, DWORD style, RECT rect, const char* text) {
  return MakeChild(parent_, id, WS_CHILD | WS_VISIBLE | style, className, text, rect);
}

std::vector<UINT> CommonControlTest::Codes(HWND from) const {
  std::vector<UINT> codes;
  // The order of arrival is kept, and a null from takes the notices of every control.
  for (const Notice& n : notices_) {
    if (!from || n.from == from) codes.push_back(n.code);
  }
  return codes;
}

std::vector<Notice> CommonControlTest::Only(UINT code) const {
  std::vector<Notice> out;
  for (const Notice& n : notices_) {
    if (n.code == code) out.push_back(n);
  }
  return out;
}

::testing::AssertionResult CodesAre(const std::vector<UINT>& actual, const std::vector<UINT>& expected) {
  // Length and order both count: the same codes in another order are a mismatch.
  if (actual == expected) return ::testing::AssertionSuccess();
  auto list = [](const std::vector<UINT>& codes) {
    std::string out;
    for (UINT c : codes) out += "  " + CodeName(c) + "\n";
    return out;
  };
  return ::testing::AssertionFailure() << "expected:\n" << list(expected) << "actual:\n" << list(actual);
}

}  // namespace qor::test
