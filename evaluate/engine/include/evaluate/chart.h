// CQvDatChart: a chart record that a table module attaches to a table. The engine stores, copies and compares it
// (by its first text only) and never draws it.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "evaluate/export.h"

class QV_EXPORT CQvDatChart {
 public:
  CQvDatChart() = default;
  CQvDatChart(const char* str1, const char* str2, const char* str3, const char* str4, double val1, double val2,
              double val3);

  // The chart's record in the evaluation file (see items_evaluate.h for the stream rules).
  static const int m_objFileVersion;  // 1
  [[nodiscard]] bool SaveObj(std::ostream& out) const;
  bool LoadObj(std::istream& in);

  // True when the first texts are equal byte for byte; the other fields are not compared.
  bool operator==(const CQvDatChart& other) const { return m_str1 == other.m_str1; }

  std::string m_str1;
  std::string m_str2;
  std::string m_str3;
  std::string m_str4;
  double m_val1 = 0.0;
  double m_val2 = 0.0;
  double m_val3 = 0.0;
};
