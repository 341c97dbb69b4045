#include "evaluate/items_evaluate.h"

int CQvDatItemsEvaluate::m_dwgUnits = 1;
double CQvDatItemsEvaluate::m_QorVztRoundingT = 0.0;
CUIntArray CQvDatItemsEvaluate::m_tabQorVztFilterArray;

namespace {

std::string TextOrEmpty(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

}  // namespace

CQvDatItemsEvaluate::CQvDatItemsEvaluate(QvItemsEvaluateType type, const char* professionCode,
                                         const char* registryPath, const char* listRegistryPath,
                                         const char* filePath, const char* settingsPath, const char* filterPath)
    : m_professionCode(TextOrEmpty(professionCode)),
      m_type(type),
      m_registryPath(TextOrEmpty(registryPath)),
      m_listRegistryPath(TextOrEmpty(listRegistryPath)),
      m_filePath(TextOrEmpty(filePath)),
      m_settingsPath(TextOrEmpty(settingsPath)),
      m_filterPath(TextOrEmpty(filterPath)) {}

CQvDatItemsEvaluate::~CQvDatItemsEvaluate() = default;
