// Reading an evaluation file ("itab") and telling the user why one could not be read.
#pragma once

#include "win/types.h"

class CQvDatItemsEvaluate;

namespace qor::evaluate {

// Why a file gave no evaluation; the numbers are those of the reasons' string resources.
enum class EvaluationFileFault : unsigned {
  kNone = 0,
  kCannotOpen = 91,       // missing, a folder, or not readable
  kEmpty = 92,
  kNotAnEvaluation = 93,  // it does not start as an evaluation file does
  kNewerVersion = 94,     // its evaluation record is of a version this library does not know
  kDamaged = 95,          // the record breaks off (the file was cut short), holds values no evaluation has, or is
                          // followed by bytes that belong to none
};

// Reads the file's evaluation into `evaluation`, which changes only when the whole file was read: kNone then.
EvaluationFileFault ReadEvaluationFile(const char* path, CQvDatItemsEvaluate& evaluation);

// Tells the user, in a warning box owned by `owner` and titled `title`, that the file was not read and why, and
// that the evaluation goes on without it (resource string 90 with the path and the reason).
void ShowUnreadableEvaluationFile(HWND owner, const char* path, EvaluationFileFault fault, const char* title);

}  // namespace qor::evaluate
