// Telling why an evaluation file could not be read (see evaluation_file.h); the file is read in
// items_evaluate_stream.cpp, beside the record it holds.
#include "evaluation_file.h"

#include "evaluate/items_evaluate_app.h"
#include "mfc/string.h"
#include "resource_text.h"
#include "warning_box.h"

namespace qor::evaluate {

namespace {

constexpr UINT kStringUnreadableFile = 90;

}  // namespace

void ShowUnreadableEvaluationFile(HWND owner, const char* path, EvaluationFileFault fault, const char* title) {
  CString text;
  {
    ScopedLibraryResources resources;
    const CString reason = ResourceText(static_cast<UINT>(fault));
    CString format = ResourceText(kStringUnreadableFile);
    if (format.IsEmpty()) format = "The evaluation file cannot be read:\n%s\n%s";
    text.Format(format, path != nullptr ? path : "", reason.GetString());
  }
  ShowWarningBox(owner, text, title);
}

}  // namespace qor::evaluate
