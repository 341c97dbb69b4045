// Services of the evaluation for the dialogs and the manager: the template folder of the type and the columns
// taken from another evaluation; and the dialog entry points, which are not available yet.
#include "evaluate/items_evaluate.h"
#include "evaluate/items_evaluate_app.h"
#include "resource_text.h"

namespace {

using T = QvDatTableType;
namespace ev = qor::evaluate;

// The string resource of the template folder of a type; 0 for none.
UINT TemplateFolderString(T::QvItemsEvaluateType type) {
  // The two building services types have no case here, so they get 0 and GetDirectoryTemplate
  // returns an empty name for them.
  switch (type) {
    case T::evalRooms: return ev::kStringTemplateRooms;
    case T::evalFloorStructure: return ev::kStringTemplateFloorStructure;
    case T::evalBubbles: return ev::kStringTemplateBubbles;
    case T::evalLintels: return ev::kStringTemplateLintels;
    case T::evalFacing: return ev::kStringTemplateFacing;
    // The four ceiling types count up from one resource number, so their strings must stay
    // consecutive and in this order: evalCeiling8 reads the first number plus 2.
    case T::evalCeiling6: return ev::kStringTemplateCeilingFirst;
    case T::evalCeiling7: return ev::kStringTemplateCeilingFirst + 1;
    case T::evalCeiling8: return ev::kStringTemplateCeilingFirst + 2;
    case T::evalCeiling9: return ev::kStringTemplateCeilingFirst + 3;
    case T::evalBlocks: return ev::kStringTemplateBlocks;
    case T::evalMarkerPoints: return ev::kStringTemplateMarkerPoints;
    case T::eval2dConcrete: return ev::kStringTemplate2dConcrete;
    default: return 0;
  }
}

}  // namespace

std::string CQvDatItemsEvaluate::GetDirectoryTemplate() const {
  const UINT id = TemplateFolderString(m_type);
  if (id == 0) return std::string();
  // Must be declared before the text is loaded; it then stays in scope until the returned string
  // has been built.
  ev::ScopedLibraryResources resources;
  const CString text = ev::ResourceText(id);
  return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// Tables are paired by name, and the first own table with the name wins. Returns true when a table
// took over columns or was appended.
bool CQvDatItemsEvaluate::AddColumnsFrom(const CQvDatItemsEvaluate* other) {
  if (other == nullptr || other->m_type != m_type || other == this) return false;
  const std::string folderName = GetDirectoryTemplate();
  bool added = false;
  for (const auto& source : other->m_tables) {
    if (source == nullptr) continue;
    CQvDatTable* own = nullptr;
    for (const auto& table : m_tables) {
      if (table != nullptr && table->m_name == source->m_name) {
        own = table.get();
        break;
      }
    }
    if (own != nullptr) {
      // Noted before the columns are added, because afterwards the count no longer tells whether
      // the table started without any. Only a table that started empty gets its initial template
      // loaded.
      const bool hadColumns = own->GetColumnCount() > 0;
      if (own->AddColumnsFrom(source.get())) added = true;
      std::string unusable;
      if (!hadColumns) own->LoadInitalTemplate(m_filePath.c_str(), folderName.c_str(), &unusable);
      if (!unusable.empty()) TellUnusableTemplate(nullptr, unusable);
    } else {
      auto table = std::make_unique<CQvDatTable>();
      table->SetTabOnlyFrom(source.get());
      table->AddColumnsFrom(source.get());
      // The plain pointer is taken before the move empties `table`; the table object itself stays
      // where it is when the list grows.
      CQvDatTable* appended = table.get();
      // Appended at once, so a second source table with the same name finds this one instead of
      // adding another.
      m_tables.push_back(std::move(table));
      std::string unusable;
      appended->LoadInitalTemplate(m_filePath.c_str(), folderName.c_str(), &unusable);
      if (!unusable.empty()) TellUnusableTemplate(nullptr, unusable);
      added = true;
    }
  }
  return added;
}

