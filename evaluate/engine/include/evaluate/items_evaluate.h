// CQvDatItemsEvaluate: one evaluation of the items of a drawing.
//
// This header holds the library-wide statics that the table modules set and the engine reads, and the members of
// the evaluation that the table engine reads (its type and its decimal separator). The rest of the evaluation (its
// tables, options, manager and pipeline) is not part of the engine library yet.
//
// The statics are process-wide. The table module writes them before it opens the dialogs and must not change them
// while a dialog of the library is open: the preview worker reads them meanwhile.
#pragma once

#include <string>

#include "evaluate/export.h"
#include "evaluate/table_type.h"
#include "mfc/arrays.h"

class QV_EXPORT CQvDatItemsEvaluate {
 public:
  using QvItemsEvaluateType = QvDatTableType::QvItemsEvaluateType;

  // The type and six texts: profession code, registry path, list registry path, template root, settings folder,
  // filter folder. A null text counts as empty.
  CQvDatItemsEvaluate(QvItemsEvaluateType type, const char* professionCode, const char* registryPath,
                      const char* listRegistryPath, const char* filePath, const char* settingsPath,
                      const char* filterPath);
  virtual ~CQvDatItemsEvaluate();
  CQvDatItemsEvaluate(const CQvDatItemsEvaluate&) = default;
  CQvDatItemsEvaluate& operator=(const CQvDatItemsEvaluate&) = default;

  std::string m_professionCode;
  QvItemsEvaluateType m_type;
  std::string m_registryPath;
  std::string m_listRegistryPath;
  std::string m_filePath;
  std::string m_settingsPath;
  std::string m_filterPath;
  char m_decimalSeparator = '.';  // decimal separator of number texts

  // Drawing-unit factor: two real cell values are equal when they differ by at most m_dwgUnits x 0.001 x 1e-6.
  static int m_dwgUnits;
  // Rounding step of the rectangular and circular duct share; 0 or less: none.
  static double m_QorVztRoundingT;
  // Ascending standard sizes to which rectangular duct sizes are raised.
  static CUIntArray m_tabQorVztFilterArray;
};
