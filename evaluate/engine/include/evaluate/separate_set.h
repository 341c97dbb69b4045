// Settings that an evaluation remembers separately for each evaluation type and profession code, so that the
// settings of a building-services evaluation and of a room evaluation do not overwrite each other in the
// last-settings file.
//
// Ownership: a CQvDatIESeparateSetArray owns its sets; copies of an array hold copies of the sets.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "evaluate/export.h"

class CQvDatItemsEvaluate;

class QV_EXPORT CQvDatIESeparateSet {
 public:
  static const int m_settingFileVersion;  // 6

  CQvDatIESeparateSet() = default;
  CQvDatIESeparateSet(const CQvDatIESeparateSet&) = default;
  CQvDatIESeparateSet& operator=(const CQvDatIESeparateSet&) = default;

  // Takes the evaluation's type and profession code, the first table's title and masked template path (types
  // other than 0 and 12 with a table), its manager's name and mode, the three drawing numbers, the flag and the
  // letter case. Null does nothing.
  void setFrom(const CQvDatItemsEvaluate* evaluate);
  // The reverse (type and profession code stay the evaluation's). Null does nothing.
  void setTo(CQvDatItemsEvaluate* evaluate) const;

  [[nodiscard]] bool SaveLastToFile(std::ostream& out) const;
  bool LoadLastFromFile(std::istream& in);

  int m_type = 0;
  std::string m_professionCode;
  std::string m_title;
  std::string m_managerName;
  double m_dwgNumberA = 1.0;
  double m_dwgNumberB = 30.0;
  double m_dwgNumberC = 30.0;
  std::string m_templateMask;
  int m_managerMode = 1;
  bool m_dwgFlag = false;
  int m_charCaseType = 0;
};

class QV_EXPORT CQvDatIESeparateSetArray {
 public:
  static const int m_settingFileVersion;  // 1

  CQvDatIESeparateSetArray() = default;
  CQvDatIESeparateSetArray(const CQvDatIESeparateSetArray& other);
  CQvDatIESeparateSetArray& operator=(const CQvDatIESeparateSetArray& other);
  ~CQvDatIESeparateSetArray();

  // The first set of the evaluation's type and exactly its profession code, created from the evaluation and
  // appended when there is none; null for null. The array keeps the set.
  CQvDatIESeparateSet* getSet(const CQvDatItemsEvaluate* evaluate);
  void setFrom(const CQvDatItemsEvaluate* evaluate);
  void setTo(CQvDatItemsEvaluate* evaluate);

  [[nodiscard]] bool SaveLastToFile(std::ostream& out) const;
  // Replaces the sets by those of the file: the count, then the sets that are there, at most that many.
  bool LoadLastFromFile(std::istream& in);

  std::vector<std::unique_ptr<CQvDatIESeparateSet>> m_sets;
};
