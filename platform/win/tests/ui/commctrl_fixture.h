// Shared pieces of the common controls' tests: a parent window that records the notifications it gets (decoded
// while they are sent, since their records live on the sender's stack) and answers them as a test says.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/message_log.h"
#include "ui_fixture.h"

namespace qor::test {

// One notification as the parent saw it; the fields its record does not have keep their defaults.
struct Notice {
  HWND from = nullptr;
  UINT code = 0;
  int item = -1;     // list view and header: the item; image combo: the entry
  int subItem = -1;  // list view: the column
  UINT oldState = 0;
  UINT newState = 0;
  UINT changed = 0;
  POINT point{};
  LPARAM data = 0;
  int width = -1;  // header: pitem->cxy when the record carries a width
  UINT keyFlags = 0;
  WORD key = 0;
  UINT action = 0;               // tree view: NMTREEVIEW::action
  HTREEITEM oldItem = nullptr;   // tree view: itemOld.hItem
  HTREEITEM newItem = nullptr;   // tree view: itemNew.hItem
  UINT treeState = 0;            // tree view: itemNew.state
  std::optional<std::string> text;  // label edits: the text (none for a null pszText)
};

std::string CodeName(UINT code);

class CommonControlTest : public UiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The parent answers a notification with this when it returns a value; otherwise 0.
  void Answer(std::function<std::optional<LRESULT>(const Notice&, NMHDR*)> answer) { answer_ = std::move(answer); }
  // Other messages the parent gets (WM_DRAWITEM, WM_MEASUREITEM, WM_COMMAND, ...), before the default handling.
  void OnParentMessage(TestHandler handler) { other_ = std::move(handler); }

  HWND MakeControl(const char* className, int id, DWORD style, RECT rect = {10, 10, 310, 210},
                   const char* text = "");
  // The codes of the notifications recorded, in order; with `from`, only those of that control.
  std::vector<UINT> Codes(HWND from = nullptr) const;
  std::vector<Notice> Only(UINT code) const;
  void ClearNotices() { notices_.clear(); }

  HWND parent_ = nullptr;
  std::vector<Notice> notices_;

 private:
  std::function<std::optional<LRESULT>(const Notice&, NMHDR*)> answer_;
  TestHandler other_;
};

// Comparison of recorded codes with a table, naming the codes on a mismatch.
::testing::AssertionResult CodesAre(const std::vector<UINT>& actual, const std::vector<UINT>& expected);
#define EXPECT_CODES(actual, ...) EXPECT_TRUE(::qor::test::CodesAre((actual), std::vector<UINT>{__VA_ARGS__}))

}  // namespace qor::test
