// Telling that a table template named for a table cannot be used (missing, damaged, of another table or of a newer
// version): the table keeps its setup.
#include "evaluate/items_evaluate.h"
#include "evaluate/items_evaluate_app.h"
#include "mfc/string.h"
#include "resource_text.h"
#include "warning_box.h"

namespace {

constexpr UINT kStringUnusableTemplate = 129;

}  // namespace

void CQvDatItemsEvaluate::TellUnusableTemplate(HWND owner, const std::string& path) const {
  CString text;
  {
    qor::evaluate::ScopedLibraryResources resources;
    CString format = qor::evaluate::ResourceText(kStringUnusableTemplate);
    if (format.IsEmpty()) format = "The template cannot be used:\n%s";
    text.Format(format, path.c_str());
  }
  qor::evaluate::ShowWarningBox(owner, text, m_messageTitle.c_str());
}
