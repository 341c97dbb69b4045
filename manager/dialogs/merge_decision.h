// The decision the copy between two databases takes at each event the database library reports (MergeItems'
// callback), apart from the windows: what to answer, whether the user is asked, what is counted and remembered.
//
// The mode word keeps, two bits per conflict kind, the user's answer for all later conflicts of that kind: 0 ask,
// 1 yes to all, 2 no to all (kind 17 in bits 8-9, 18 in bits 6-7, 19 in bits 10-11, 20 in bits 12-13). Its other
// bits (nonzero: importing into the open database) are left as they are.
//
// Events: 17 (replace an item of the same text ID) and 18 (copy a new item) are counted when answered yes, show
// the item's texts and let the windows run; with "user items only" an item whose text ID (text B) is longer than 8
// characters and lacks the user items' mark "9999-" at characters 4 to 8 is skipped (answer 0, nothing asked,
// counted or shown). 19 (merge into a group of the same name) and 20 (take a code-list entry's values) are neither
// counted nor shown. 21 asks whether to stop: the answer is the stop flag. 22-24 are notices (answer 1); other
// events answer 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace qor::manager {

// The conflict question's answers (ConflictDlg's results); any other result (Esc: 2) stops the copy.
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;
constexpr int kAnswerYesToAll = 1084;
constexpr int kAnswerNoToAll = 1086;

struct MergeEvent {
  std::uint32_t modeWord = 0;
  bool userItemsOnly = false;
  int code = 0;
  std::string_view textB;  // the item's text ID for 17 and 18
  int stop = 0;            // the stop flag so far
};

struct MergeOutcome {
  int answer = 0;              // what the callback returns
  std::uint32_t modeWord = 0;  // the mode word after the event
  int counted = 0;             // items to add to the copied count (0 or 1)
  int stop = 0;                // the stop flag after the event
  bool showTexts = false;      // show texts A and B and let the windows run
  bool pump = false;           // let the windows run (with or without the texts)
};

// Whether the event needs the conflict question (its kind's answer bits are 0 and the item is not skipped).
bool MergeAsks(const MergeEvent& event);
// The outcome; `question` is the conflict question's result, read only when MergeAsks(event).
MergeOutcome DecideMerge(const MergeEvent& event, int question);

}  // namespace qor::manager
