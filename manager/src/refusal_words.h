// Why the item database did not do what was asked, in words: every result code of the library (and every reason
// its opens give in the thread's last error) has its phrase in the resource library (refusal_words.cpp lists them),
// so that each message tells the library's own reason, never a guess. A phrase begins in lower case and ends with a
// period, to follow a message's colon ("The changes were not stored: the disk that holds the file is full: ...").
#pragma once

#include "mfc/afxwin.h"
#include "win/types.h"

namespace qor::manager {

// The phrase of a result code of the library (item_recordset.h); a code the manager does not know is told with its
// number.
CString RefusalReason(int result);

// The result code that the thread's last error of a failed open stands for (qor7rs_new_b, qor7rs_new_c):
// kItemDbNoWriteAccess, kItemDbReadOnlyFileSystem, kItemDbFolderNotWritable, kItemDbDiskFull,
// kItemDbInterruptedChange, kItemDbBusy; kItemDbOk for any other (a reason the open does not tell apart).
int OpenRefusalCode(DWORD lastError);

// Whether the result code is the storage's refusal (a disk error, a file that cannot be written, a full disk, a
// damaged file, ...), as a caller that hands the library's codes on among its own (the part wizard) may answer it:
// such a code is told with its words; any other of that caller's is not the library's to word.
bool IsStorageRefusal(int result);

// The phrase as a sentence of its own (its first letter in upper case), to follow a message's fixed text.
CString AsSentence(const CString& phrase);

// The text followed, on a line of its own, by the reason the result code gives, as a sentence.
CString WithReason(const CString& text, int result);

// A message box (owned by the main window) of the string `textId` followed, on a line of its own, by the reason
// the result code gives; answers the button pressed.
int ShowManagerRefusal(UINT captionId, UINT textId, int result, UINT style);
// The same with a text of the caller's.
int ShowRefusal(const CString& caption, const CString& text, int result, UINT style);

}  // namespace qor::manager
