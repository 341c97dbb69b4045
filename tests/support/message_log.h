// Records the messages windows receive and compares them with a table of expected rows, for message-sequence
// tests of windows and controls:
//
//   const MessageRow kTyping[] = {
//       {WM_KEYDOWN, kPosted | kWParam, 'A'},
//       {WM_CHAR, kPosted | kWParam, 'a'},
//       {WM_COMMAND, kParent | kCode, 0, 0, EN_UPDATE},
//       {WM_COMMAND, kParent | kCode, 0, 0, EN_CHANGE},
//       {WM_KEYUP, kPosted | kWParam, 'A'},
//   };
//   EXPECT_MESSAGES(log, kTyping);  // prints the expected and the recorded rows on a mismatch
//
// The log watches through the window layer's message observer: every message a watched window's procedure gets
// through SendMessageA (sent) or DispatchMessageA (posted) on this thread, before the procedure runs.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "win/message_queue.h"

namespace qor::test {

// Which fields of a row must match. The message always does; so does the role (kParent or not).
enum MessageFlags : unsigned {
  kSent = 0x01,      // came through SendMessageA
  kPosted = 0x02,    // came through DispatchMessageA
  kParent = 0x04,    // went to a window watched as the parent (otherwise: as the control)
  kWParam = 0x08,
  kLParam = 0x10,
  kCode = 0x20,      // the notification code: HIWORD(wParam) of WM_COMMAND, NMHDR::code of WM_NOTIFY
  kOptional = 0x40,  // may be missing
};

struct MessageRow {
  UINT message;
  unsigned flags = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  UINT code = 0;
};

class MessageLog : public win::MessageObserver {
 public:
  enum class Role { kControl, kParent };
  struct Entry {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    win::Delivery delivery;
    bool parent;
    UINT code;
  };

  // Installs itself as the thread's observer until destroyed.
  MessageLog();
  ~MessageLog() override;
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  void Watch(HWND hwnd, Role role = Role::kControl);
  // Messages never recorded.
  void Ignore(std::initializer_list<UINT> messages);
  // Ignores the traffic of hit-testing, cursors, painting, text queries and dialog codes.
  void IgnoreHousekeeping();
  void Clear() { entries_.clear(); }
  const std::vector<Entry>& entries() const { return entries_; }
  // The recorded messages of one kind, in order.
  std::vector<Entry> Only(UINT message) const;
  std::string Dump() const;

  void OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, win::Delivery delivery) override;

 private:
  win::MessageObserver* previous_;
  std::vector<std::pair<HWND, Role>> watched_;
  std::set<UINT> ignored_;
  std::vector<Entry> entries_;
};

// The recorded messages against the expected rows, in order; rows marked kOptional may be missing.
::testing::AssertionResult MatchesSequence(const MessageLog& log, std::span<const MessageRow> expected);
std::string MessageName(UINT message);
std::string Describe(const MessageRow& row);
std::string Describe(const MessageLog::Entry& entry);

}  // namespace qor::test

#define EXPECT_MESSAGES(log, rows) EXPECT_TRUE(::qor::test::MatchesSequence((log), (rows)))
