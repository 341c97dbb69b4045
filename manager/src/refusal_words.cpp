// Why the item database did not do what was asked, in words (see refusal_words.h).
#include "refusal_words.h"

#include <cctype>

#include "host_api/item_recordset.h"
#include "manager_ids.h"

namespace qor::manager {
namespace {

// Each result code of the library with the string of its phrase.
struct Phrase {
  int result;
  UINT stringId;
};
// Searched by value, so the order of the rows is free. A code without a row is still told, but
// only by its number.
constexpr Phrase kPhrases[] = {
    {kItemDbFailed, 61321},
    {kItemDbInvalidArgument, 61322},
    {kItemDbNotFound, 61323},
    {kItemDbReadOnly, 61324},
    {kItemDbNotEditing, 61325},
    {kItemDbNoCurrent, 61326},
    {kItemDbBadFilter, 61327},
    {kItemDbConflict, 61328},
    {kItemDbNoTransaction, 61329},
    {kItemDbStopped, 61330},
    {kItemDbNotAvailable, 61331},
    {kItemDbBadData, 61332},
    {kItemDbWrongKind, 61333},
    {kItemDbBusy, 61334},
    {kItemDbOtherBusy, 61335},
    {kItemDbOtherInUse, 61336},
    {kItemDbDiskFull, 61337},
    {kItemDbNoWriteAccess, 61338},
    {kItemDbReadOnlyFileSystem, 61339},
    {kItemDbFolderNotWritable, 61340},
    {kItemDbInterruptedChange, 61341},
    {kItemDbFileMoved, 61342},
    {kItemDbDamaged, 61343},
    {kItemDbReadBusy, 61348},
    {kItemDbOtherReadBusy, 61349},
};

}  // namespace

CString RefusalReason(int result) {
  CString reason;
  for (const Phrase& phrase : kPhrases) {
    // A row whose string is missing or empty does not end the search, so such a code also reaches
    // the numbered phrase below and the user never gets an empty reason.
    if (phrase.result == result && reason.LoadString(phrase.stringId) && !reason.IsEmpty()) return reason;
  }
  CString format;
  format.LoadString(IDS_REASON_UNKNOWN);
  reason.Format(format, result);
  return reason;
}

// The busy, not found and bad argument codes answer false, as does any code not listed here. A new
// code in kPhrases that stands for a storage failure needs its case here too.
bool IsStorageRefusal(int result) {
  switch (result) {
    case kItemDbFailed:
    case kItemDbReadOnly:
    case kItemDbNoTransaction:
    case kItemDbDiskFull:
    case kItemDbNoWriteAccess:
    case kItemDbReadOnlyFileSystem:
    case kItemDbFolderNotWritable:
    case kItemDbInterruptedChange:
    case kItemDbFileMoved:
    case kItemDbDamaged: return true;
    default: return false;
  }
}

// Takes system error codes and one value of the library's own, kItemDbErrorInterruptedChange, in
// the same switch.
int OpenRefusalCode(DWORD lastError) {
  switch (lastError) {
    case ERROR_ACCESS_DENIED: return kItemDbNoWriteAccess;
    case ERROR_WRITE_PROTECT: return kItemDbReadOnlyFileSystem;
    case ERROR_CANNOT_MAKE: return kItemDbFolderNotWritable;
    case ERROR_DISK_FULL: return kItemDbDiskFull;
    case ERROR_SHARING_VIOLATION: return kItemDbBusy;
    case kItemDbErrorInterruptedChange: return kItemDbInterruptedChange;
    // Here kItemDbOk means that the error is not recognised, not that the open succeeded. It has
    // no row in kPhrases, so a caller has to test for it before asking for the phrase.
    default: return kItemDbOk;
  }
}

CString AsSentence(const CString& phrase) {
  CString sentence = phrase;
  if (!sentence.IsEmpty()) {
    // The cast to unsigned char is needed because toupper is undefined for a negative char, which
    // a letter outside ASCII can be. The test above keeps GetAt and SetAt off an empty string.
    sentence.SetAt(0, static_cast<char>(std::toupper(static_cast<unsigned char>(sentence.GetAt(0)))));
  }
  return sentence;
}

CString WithReason(const CString& text, int result) {
  CString told = text;
  told += "\n";
  told += AsSentence(RefusalReason(result));
  return told;
}

int ShowRefusal(const CString& caption, const CString& text, int result, UINT style) {
  CWnd* main = AfxGetMainWnd();
  // Without a main window, such as early in the start, the box is shown with no owner.
  return ::MessageBoxA(main != nullptr ? main->GetSafeHwnd() : nullptr, WithReason(text, result), caption, style);
}

// Loads both strings, then goes the way of ShowRefusal.
int ShowManagerRefusal(UINT captionId, UINT textId, int result, UINT style) {
  CString caption;
  CString text;
  caption.LoadString(captionId);
  text.LoadString(textId);
  return ShowRefusal(caption, text, result, style);
}

}  // namespace qor::manager
