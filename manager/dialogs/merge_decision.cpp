/*
 * Turns one copy event into an answer without touching a window or keeping state. MergeAsks tells
 * the caller whether a question is needed; DecideMerge then takes its result and returns the
 * answer with the new mode word and stop flag, which the caller must store and pass in with the
 * next event.
 */
#include "merge_decision.h"

namespace qor::manager {
namespace {

constexpr int kReplaceItem = 17, kCopyItem = 18, kMergeGroup = 19, kTakeCodeEntry = 20, kStopQuery = 21;
constexpr int kGroupMade = 22, kEnded = 24;
constexpr std::uint32_t kAsk = 0, kYesToAll = 1, kNoToAll = 2;

bool IsConflict(int code) { return code >= kReplaceItem && code <= kTakeCodeEntry; }
bool IsItem(int code) { return code == kReplaceItem || code == kCopyItem; }

// The first bit of the kind's two answer bits.
int AnswerShift(int code) {
  switch (code) {
    case kReplaceItem: return 8;
    case kCopyItem: return 6;
    case kMergeGroup: return 10;
    default: return 12;  // kTakeCodeEntry
  }
}

// With the mode word 0x100, code 17 reads (0x100 >> 8) & 3 = 1, yes to all, while code 18 reads
// bits 6-7 as 0 and still asks.
std::uint32_t AnswerBits(const MergeEvent& event) { return (event.modeWord >> AnswerShift(event.code)) & 3u; }

// An item outside the user items: a text ID longer than 8 characters without "9999-" at characters 4 to 8.
bool SkippedAsForeign(const MergeEvent& event) {
  // The length test comes first because substr throws when it starts beyond the end. "ABC9999-1"
  // is kept, "ABC12345X" is skipped, and an ID of 8 characters or fewer is kept whatever it holds.
  return event.userItemsOnly && IsItem(event.code) && event.textB.size() > 8 &&
         event.textB.substr(3, 5) != "9999-";
}

}  // namespace

bool MergeAsks(const MergeEvent& event) {
  return IsConflict(event.code) && !SkippedAsForeign(event) && AnswerBits(event) == kAsk;
}

MergeOutcome DecideMerge(const MergeEvent& event, int question) {
  MergeOutcome out;
  // Copied before any early return, since the caller writes both values back after every event.
  out.modeWord = event.modeWord;
  out.stop = event.stop;
  if (event.code == kStopQuery) {
    out.answer = event.stop;
    return out;
  }
  if (event.code >= kGroupMade && event.code <= kEnded) {
    out.answer = 1;
    return out;
  }
  if (!IsConflict(event.code)) return out;
  if (SkippedAsForeign(event)) {
    out.pump = true;
    return out;
  }
  const int shift = AnswerShift(event.code);
  switch (AnswerBits(event)) {
    case kYesToAll: out.answer = 1; break;
    case kNoToAll: out.answer = 0; break;
    default:
      switch (question) {
        case kAnswerYes: out.answer = 1; break;
        case kAnswerNo: out.answer = 0; break;
        case kAnswerYesToAll:
          // Clears only this kind's two bits before setting them: for code 18, 0x101 becomes 0x141
          // and the answer for code 17 survives.
          out.modeWord = (event.modeWord & ~(3u << shift)) | (kYesToAll << shift);
          out.answer = 1;
          break;
        case kAnswerNoToAll:
          out.modeWord = (event.modeWord & ~(3u << shift)) | (kNoToAll << shift);
          out.answer = 0;
          break;
        default:
          out.stop = 1;
          out.answer = 0;
          break;
      }
      break;
  }
  if (IsItem(event.code)) {
    out.counted = out.answer;
    out.showTexts = true;
    out.pump = true;
  }
  return out;
}

}  // namespace qor::manager
